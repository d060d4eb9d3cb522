#pragma once

#include "model/ListReadInterface.h"
#include "toolkit/IconButton.h"
#include "toolkit/NamableObjectLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

class List;
class ListItem;

/** The plain row of a list item: its editable name and a delete button.

    A click selects the item in its list: alone, added with shift (a range from the last
    selected item), toggled with command. A press on an item that is already selected
    leaves the change to the release, so that a click on one of several selected rows
    selects it alone while a drag can still carry them all. A selected row is tinted in
    the accent colour, more strongly for the last selected item (the anchor). */
class AudioItemCompLight : public juce::Component,
                           public juce::ChangeListener,
                           public juce::Button::Listener
{
public:
    explicit AudioItemCompLight (ListItem* item);
    ~AudioItemCompLight() override;

    ListItem* getItem() const;

    /** The selection of the item's list (of the list it had at construction once the item
        is gone); null when neither exists. */
    ListReadInterface::Selection* getSelection() const;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override {}
    bool keyPressed (const juce::KeyPress&) override { return false; }
    void resized() override;
    /** Delete: moves the item to the trash inside the transaction "remove" (nothing
        without an undo history above the row, or for an item in no list, which the trash
        must not take from its owner; the button is inactive then). */
    void buttonClicked (juce::Button*) override;
    /** Takes the keyboard focus when the selection comes to hold the item; repaints. The
        delete button is active while the item is in a list. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** Selects the item with the modifiers, deselecting it first so that a command click
        never deselects it and it becomes the anchor. */
    virtual void selectItem (ListItem* item, juce::ModifierKeys mods);

    NamableObjectLabel& getNameLabel() noexcept { return nameLabel; }
    IconButton& getDeleteButton() noexcept { return deleteButton; }

protected:
    /** Whether the press of the event began on a parameter slider inside the row. */
    bool beganOnSlider (const juce::MouseEvent& event) const;
    /** Fills the row as a rounded box in the accent colour while its item is selected. */
    void paintSelection (juce::Graphics& g);

    NamableObjectLabel nameLabel;
    IconButton deleteButton { "delete" };

private:
    bool takesClicks() const;

    juce::WeakReference<ListItem> item;
    juce::WeakReference<ListReadInterface> list;
    bool deferSelection = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioItemCompLight)
};
