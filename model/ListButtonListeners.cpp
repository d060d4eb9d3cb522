/*
 * Each listener opens a named transaction on the history above the clicked button and then acts on
 * its list through a weak reference, so a click after the list is destroyed does nothing.
 */
#include "model/ListButtonListeners.h"

#include "model/List.h"
#include "model/VEXOHistory.h"

AddButtonListener::AddButtonListener (List& l) : list (&l) {}

void AddButtonListener::buttonClicked (juce::Button* button)
{
    VEXOHistory::beginTransactionFor ("add item", button);

    if (auto* l = list.get())
        l->addNewItem (VEXOHistory::findHistory (button));
}

ClearButtonListener::ClearButtonListener (List& l) : list (&l) {}

void ClearButtonListener::buttonClicked (juce::Button* button)
{
    VEXOHistory::beginTransactionFor ("clear list", button);

    if (auto* l = list.get())
        l->clear (VEXOHistory::findHistory (button));
}
