#pragma once

#include "toolkit/NamableObjectLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

class List;
class ListItem;

/** The plain row of a list item: its editable name and a delete button. A click selects
    the item in its list (shift adds, command toggles); a selected row is tinted. */
class AudioItemCompLight : public juce::Component,
                           public juce::ChangeListener,
                           public juce::Button::Listener
{
public:
    explicit AudioItemCompLight (ListItem* item);
    ~AudioItemCompLight() override;

    ListItem* getItem() const;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    /** Delete: moves the item to the trash inside the transaction "remove" (nothing
        without an undo history above the row). */
    void buttonClicked (juce::Button*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { repaint(); }

protected:
    NamableObjectLabel nameLabel;
    juce::TextButton deleteButton { "delete" };

private:
    juce::WeakReference<ListItem> item;
    juce::WeakReference<List> list;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioItemCompLight)
};
