/*
 * Keeps a list item's row in step with the item and its list's selection. The constructor
 * registers for changes of both, and mouseDown and mouseUp share deferSelection, so a press on an
 * already selected row is only settled on release. changeListenerCallback refreshes the delete
 * button and repaints whenever either one broadcasts. The item and the list are held weakly, so
 * each method first checks that they still exist.
 */
#include "toolkit/AudioItemCompLight.h"

#include "model/List.h"
#include "model/ListItem.h"
#include "model/VEXOHistory.h"
#include "toolkit/ParameterSlider.h"
#include "toolkit/TarnyLook.h"

#include <algorithm>

AudioItemCompLight::AudioItemCompLight (ListItem* listItem)
    : nameLabel (listItem), item (listItem)
{
    // A null item still builds a usable row, with no listener, no list and an inactive delete
    // button.
    if (listItem != nullptr)
    {
        listItem->addChangeListener (this);
        list = listItem->getList();
    }

    setWantsKeyboardFocus (true);

    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setWantsKeyboardFocus (false);
    nameLabel.addMouseListener (this, true);
    addAndMakeVisible (nameLabel);
    deleteButton.addListener (this);
    addAndMakeVisible (deleteButton);

    // The selection is followed too, so the tint and the focus change when another row is clicked.
    if (auto* l = list.get())
        l->getSelection().addChangeListener (this);
    deleteButton.setActive (listItem != nullptr && listItem->getList() != nullptr);
}

AudioItemCompLight::~AudioItemCompLight()
{
    if (auto* i = item.get())
        i->removeChangeListener (this);
    if (auto* l = list.get())
        l->getSelection().removeChangeListener (this);
    nameLabel.removeMouseListener (this);
    deleteButton.removeListener (this);
}

ListItem* AudioItemCompLight::getItem() const
{
    return item.get();
}

ListReadInterface::Selection* AudioItemCompLight::getSelection() const
{
    // While the item lives, only its current list counts: an item that has left every list gives
    // null here, not the list it had at construction.
    if (auto* i = item.get())
    {
        auto* l = i->getList();
        return l != nullptr ? &l->getSelection() : nullptr;
    }
    if (auto* l = list.get())
        return &l->getSelection();
    return nullptr;
}

bool AudioItemCompLight::takesClicks() const
{
    bool self = false, children = false;
    // Only the self flag matters: a row set to ignore clicks also ignores selection, even if its
    // children take clicks.
    getInterceptsMouseClicks (self, children);
    return self;
}

bool AudioItemCompLight::beganOnSlider (const juce::MouseEvent& event) const
{
    // Walks from the component the press started on up to the row, so a slider nested at any depth
    // counts.
    for (auto* c = event.originalComponent; c != nullptr && c != this; c = c->getParentComponent())
        if (dynamic_cast<const ParameterSlider*> (c) != nullptr)
            return true;
    return false;
}

//==============================================================================
void AudioItemCompLight::mouseDown (const juce::MouseEvent& e)
{
    if (! takesClicks())
        return;

    if (beganOnSlider (e))
    {
        deferSelection = true;
        return;
    }

    auto* i = item.get();
    auto* selection = i != nullptr && i->getList() != nullptr ? getSelection() : nullptr;
    if (selection == nullptr)
        return;

    // Deferring lets a drag of several selected rows carry all of them; mouseUp settles the
    // selection only if the pointer never moved.
    if (selection->isSelected (i))
    {
        // A popup click (right button; ctrl on macOS) keeps the selection it was made on.
        deferSelection = ! e.mods.isPopupMenu();
        return;
    }

    selection->addToSelectionBasedOnModifiers (i, e.mods);
    deferSelection = false;
}

void AudioItemCompLight::mouseUp (const juce::MouseEvent& e)
{
    if (! takesClicks())
        return;

    auto* i = item.get();
    auto* l = i != nullptr ? i->getList() : nullptr;
    // Any movement since the press is a drag, which leaves the selection as mouseDown set it.
    if ((beganOnSlider (e) && e.mods.isCommandDown()) || l == nullptr || e.getDistanceFromDragStart() != 0)
        return;

    auto& selection = l->getSelection();

    // The last two selected items bound the shift range: with them at indices 7 and 3, indices 3
    // to 7 each pass through selectItem in ascending order.
    if (! deferSelection && selection.getNumSelected() > 1 && e.mods.isShiftDown())
    {
        const auto& selected = selection.getItemArray();
        const int a = selected.getUnchecked (selected.size() - 2)->getIndex();
        const int b = selected.getUnchecked (selected.size() - 1)->getIndex();
        for (int index = std::min (a, b); index <= std::max (a, b); ++index)
            if (auto* inRange = l->getItem (index))
                selectItem (inRange, e.mods);
    }

    if (deferSelection)
        selection.addToSelectionBasedOnModifiers (i, e.mods);

    // Moving the clicked item to the end of the selection makes it the anchor that paintSelection
    // tints more strongly.
    if (selection.isSelected (i) && selection.getItemArray().getLast() != i)
    {
        selection.deselect (i);
        selection.addToSelection (i);
    }
}

void AudioItemCompLight::selectItem (ListItem* toSelect, juce::ModifierKeys mods)
{
    auto* selection = getSelection();
    if (toSelect == nullptr || selection == nullptr)
        return;

    if (selection->isSelected (toSelect))
        selection->deselect (toSelect);
    selection->addToSelectionBasedOnModifiers (toSelect, mods);
}

//==============================================================================
void AudioItemCompLight::paint (juce::Graphics& g)
{
    paintSelection (g);
}

void AudioItemCompLight::paintSelection (juce::Graphics& g)
{
    auto* i = item.get();
    auto* selection = i != nullptr ? getSelection() : nullptr;
    if (selection == nullptr || ! selection->isSelected (i))
        return;

    const bool anchor = selection->getItemArray().getLast() == i;
    g.setColour (TarnyLook::accentColour.withAlpha (anchor ? 0.5f : 0.25f));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), TarnyLook::getCornerSize());
}

void AudioItemCompLight::resized()
{
    const int w = getWidth(), h = getHeight();
    // The delete button is a square as tall as the row, at its right edge: with w 200 and h 24 the
    // name spans 0 to 176 and the button 176 to 200.
    nameLabel.setBounds (0, 0, juce::jmax (0, w - h), h);
    deleteButton.setBounds (w - h, 0, juce::jmax (0, h), h);
}

void AudioItemCompLight::buttonClicked (juce::Button* button)
{
    if (button != &deleteButton)
        return;
    // An item outside any list belongs to whoever made it: the trash must not take it over.
    if (auto* i = item.get(); i != nullptr && i->getList() != nullptr)
        if (auto* history = VEXOHistory::beginTransactionFor ("remove", this))
            i->removeToTrash (history);
}

void AudioItemCompLight::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* i = item.get();
    deleteButton.setActive (i != nullptr && i->getList() != nullptr);
    auto* selection = i != nullptr ? getSelection() : nullptr;
    // Focus is taken only for selection broadcasts, not for changes of the item itself, and only
    // while the row is on screen.
    if (getWantsKeyboardFocus() && selection != nullptr && source == selection
        && selection->isSelected (i) && isShowing())
        grabKeyboardFocus();
    repaint();
}
