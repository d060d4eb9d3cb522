#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MultiFXChainElement;
class Parameter;
class ToolbarSlider;

/** The default editor of an effect element: one row of square controls for the element's
    main parameters (the clipper's "threshold", "knee" and "makeup").

    On its own it is as high as a control (28 pixels) and as wide as its controls, side by
    side from the left edge with no gap; every change message of the element rebuilds the
    controls and sets that size again, so an owner that gives it more room lays it out
    again (the editor window does). Given room for them, each control gets a column of its
    own: its name above a square of at most 216 pixels and its value below, the whole
    centred in the column and the view. A view too low for the names keeps the plain row,
    its squares narrower only where the row would not fit the width. */
class MultiFXGUI : public juce::Component,
                   public juce::ChangeListener
{
public:
    /** The largest square of a labelled control. */
    static constexpr int maxLabelledSide = 216;

    explicit MultiFXGUI (MultiFXChainElement* element);
    ~MultiFXGUI() override;

    /** The side of a control when the view has its own size: 1.2 size units. */
    static int getControlSide();
    /** The height of the name and of the value text of a labelled control. */
    static int getTextRowHeight();

    /** Whether the controls show their names and values (the view has room for them). */
    bool isLabelled() const;
    /** Where the name and the value of the control at the index are written (empty when
        the view is not labelled). */
    juce::Rectangle<int> getNameArea (int index) const;
    juce::Rectangle<int> getValueArea (int index) const;

    void paint (juce::Graphics& g) override;
    void resized() override;
    /** A change of the element rebuilds the controls from its main parameters and sizes
        the view; a change of one of those parameters writes its value anew. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    const juce::OwnedArray<ToolbarSlider>& getControls() const noexcept { return controls; }

private:
    void rebuild();
    void stopWatchingParameters();

    juce::OwnedArray<ToolbarSlider> controls;
    juce::Array<juce::WeakReference<Parameter>> watched;   // the controls' parameters, for their values
    juce::WeakReference<MultiFXChainElement> element;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiFXGUI)
};
