#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MultiFXChainElement;
class ToolbarSlider;

/** A grid of square controls, one for every parameter of an effect element, centred as a
    block in the view. The cell is a third of the shorter side, at most three size units;
    the columns that fit are filled in parameter order, and a last, incomplete row starts
    under the first column. Every change message of the element rebuilds the controls. */
class MultiFXEditor : public juce::Component,
                      public juce::ChangeListener
{
public:
    explicit MultiFXEditor (MultiFXChainElement* element);
    ~MultiFXEditor() override;

    /** The side of a cell for a view of this size: min(width / 3, height / 3, 72). */
    static int getCellSize (int width, int height);

    void resized() override;
    /** Rebuilds the controls from the element's parameters and lays them out. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    const juce::OwnedArray<ToolbarSlider>& getControls() const noexcept { return controls; }

private:
    juce::OwnedArray<ToolbarSlider> controls;
    juce::WeakReference<MultiFXChainElement> element;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiFXEditor)
};
