#pragma once

#include "frame/VEXOSkin.h"
#include "toolkit/ParameterSlider.h"

/** The input of a bound skin control: a fully transparent parameter slider over the
    control area, so the strip beneath shows while drags, wheel turns and double clicks
    change the parameter with the slider's undo steps. Hidden for picture-only controls.

    A control of a choice of more than two options that is taller than wide is a list of
    its options, one row each from the first at the top (the default skin's curves): a click
    on a row chooses that option. */
class VEXOSkinCompParameterSlider : public ParameterSlider
{
public:
    VEXOSkinCompParameterSlider (VEXOSkinComp& control, Parameter* parameter, const juce::String& text, bool alwaysShowValue);

    void paint (juce::Graphics&) override {}
    void paintOverChildren (juce::Graphics&) override {}

    /** The skin's readouts switch; off once the skin is gone. */
    bool opensPopup() override;

protected:
    /** The option of the row under the click on a list of options; -1 elsewhere. */
    int getOptionAt (const juce::MouseEvent& e) override;

private:
    juce::WeakReference<Skin> skin;
};
