#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class SkinComp;

/** The input of a skin control bound to no parameter: an invisible vertical slider over
    the control's area that edits the control's own value, 0 to 1. A drag moves the value
    from where it was (the control's sensitivity gives the pixels for the full range), the
    wheel moves it a fifth of what a plain slider moves, a release with ctrl resets it to
    the default, and a release on a switch (type 2) steps to its next state, wrapping from
    the last to the first. Shown only for continuous controls (type 1) and switches; the
    control's picture shows the state, the knob paints nothing. */
class SkinKnob : public juce::Slider,
                 public juce::ChangeListener,
                 public juce::Slider::Listener
{
public:
    explicit SkinKnob (SkinComp& control);
    ~SkinKnob() override;

    void mouseUp (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics&) override {}

    /** Follows the control: shown for types 1 and 2, its value and sensitivity. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    /** Writes a value the user set to the control. */
    void sliderValueChanged (juce::Slider*) override;

    /** The value a release on a switch of states 0 … numFrames moves to from `value`: the
        next state, the first after the last. A switch of one frame stays at 0. */
    static double nextSwitchValue (double value, int numFrames);

private:
    juce::WeakReference<SkinComp> control;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkinKnob)
};
