#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class SkinComp;

/** The invisible input of an unbound skin control: a rotary slider over the control area
    that drives the control's value. Shown only for continuous controls (type 1) and
    switches (type 2); a click on a switch steps to its next state and wraps, and a click
    with ctrl resets the control to its default. */
class SkinKnob : public juce::Slider,
                 private juce::ChangeListener
{
public:
    explicit SkinKnob (SkinComp& control);
    ~SkinKnob() override;

    void mouseUp (const juce::MouseEvent& event) override;
    void valueChanged() override;

    /** The value a click on a switch of `numFrames` frames moves to from `value`. */
    static double nextSwitchValue (double value, int numFrames);

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void takeValueFromControl();

    juce::WeakReference<SkinComp> control;
};
