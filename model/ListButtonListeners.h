#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class List;

/** Adds a new item to its list when the button is clicked, as the transaction "add item" of
    the history found above the button (without undo when there is none). */
class AddButtonListener : public juce::Button::Listener
{
public:
    explicit AddButtonListener (List& list);
    void buttonClicked (juce::Button* button) override;

private:
    juce::WeakReference<List> list;
};

/** Clears its list when the button is clicked, as the transaction "clear list". */
class ClearButtonListener : public juce::Button::Listener
{
public:
    explicit ClearButtonListener (List& list);
    void buttonClicked (juce::Button* button) override;

private:
    juce::WeakReference<List> list;
};
