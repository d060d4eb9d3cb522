#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MultiFXChainElement;
class ToolbarSlider;

/** The default editor of an effect element: one row of square controls for the element's
    main parameters (the clipper's "threshold", "knee" and "makeup"), side by side from the
    left edge with no gap.

    On its own it is as high as a control (28 pixels) and as wide as its controls; every
    change message of the element rebuilds the controls and sets that size again, so an
    owner that gives it more room lays it out again (the editor window does). Given more
    room, the controls stay squares of the view's height, made smaller only where the row
    would not fit the width. */
class MultiFXGUI : public juce::Component,
                   public juce::ChangeListener
{
public:
    explicit MultiFXGUI (MultiFXChainElement* element);
    ~MultiFXGUI() override;

    /** The side of a control when the view has its own size: 1.2 size units. */
    static int getControlSide();

    void resized() override;
    /** Rebuilds the controls from the element's main parameters and sizes the view. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    const juce::OwnedArray<ToolbarSlider>& getControls() const noexcept { return controls; }

private:
    juce::OwnedArray<ToolbarSlider> controls;
    juce::WeakReference<MultiFXChainElement> element;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiFXGUI)
};
