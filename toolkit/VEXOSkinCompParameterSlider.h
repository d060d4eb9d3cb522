#pragma once

#include "frame/VEXOSkin.h"
#include "toolkit/ParameterSlider.h"

/** The input of a bound skin control: a fully transparent parameter slider over the
    control area, so the strip beneath shows while drags, wheel turns and double clicks
    change the parameter with the slider's undo steps. Hidden for picture-only controls. */
class VEXOSkinCompParameterSlider : public ParameterSlider
{
public:
    VEXOSkinCompParameterSlider (VEXOSkinComp& control, Parameter* parameter, const juce::String& text, bool alwaysShowValue);

    void paint (juce::Graphics&) override {}
    void paintOverChildren (juce::Graphics&) override {}

    /** The skin's readouts switch; off once the skin is gone. */
    bool opensPopup() override;

private:
    juce::WeakReference<Skin> skin;
};
