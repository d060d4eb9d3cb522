#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MultiFXChainElement;

/** The default editor of an effect element: one row per writable parameter. */
class MultiFXGUI : public juce::Component,
                   public juce::ChangeListener,
                   public juce::Button::Listener
{
public:
    /** compact: a flag kept for callers; the element base passes false. */
    MultiFXGUI (MultiFXChainElement& element, bool compact);
    ~MultiFXGUI() override;

    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void buttonClicked (juce::Button*) override {}

    bool isCompact() const noexcept { return compact; }
    /** Rows shown: one per writable parameter. */
    int getNumRows() const noexcept { return rows; }

private:
    void rebuild();

    juce::WeakReference<MultiFXChainElement> element;
    juce::PropertyPanel panel;
    const bool compact;
    int rows = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiFXGUI)
};
