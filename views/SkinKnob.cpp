#include "views/SkinKnob.h"

#include "frame/SkinComp.h"

#include <cmath>

namespace
{
    constexpr float wheelShare = 0.2f;   // of a plain slider's wheel step

    // A value set to state k / n reads back as k × n up to rounding, just below k at
    // times: such a value still counts as state k, or the switch would stick there.
    constexpr double stateTolerance = 1.0e-6;
}

SkinKnob::SkinKnob (SkinComp& c)
    : juce::Slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox), control (&c)
{
    c.addChangeListener (this);
    setRange (0.0, 1.0);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 32, 32);
    setSliderSnapsToMousePosition (false);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    addListener (this);
    setOpaque (false);

    // The holder adds the knob hidden and the control may not change for a long time:
    // the knob takes the control's state now rather than wait for its next change.
    changeListenerCallback (nullptr);
}

SkinKnob::~SkinKnob()
{
    removeListener (this);
    if (auto* c = control.get())
        c->removeChangeListener (this);
}

double SkinKnob::nextSwitchValue (double value, int numFrames)
{
    if (numFrames <= 0)
        return 0.0;

    const auto n = (double) numFrames;
    const auto state = (int) std::floor (value * n + stateTolerance);
    return (double) ((state + 1) % (numFrames + 1)) / n;
}

void SkinKnob::mouseUp (const juce::MouseEvent& event)
{
    if (auto* c = control.get())
    {
        if (event.mods.isCtrlDown())
            c->setValue (c->getDefaultValue());
        else if (c->getType() == 2)
            c->setValue (nextSwitchValue (c->getValue(), c->getNumFrames()));
    }

    juce::Slider::mouseUp (event);
}

void SkinKnob::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    auto slower = wheel;
    slower.deltaX *= wheelShare;
    slower.deltaY *= wheelShare;
    juce::Slider::mouseWheelMove (event, slower);
}

void SkinKnob::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (auto* c = control.get())
    {
        setVisible (c->getType() == 1 || c->getType() == 2);
        setValue (c->getValue(), juce::dontSendNotification);
        setMouseDragSensitivity (c->getSensitivity());
    }
}

void SkinKnob::sliderValueChanged (juce::Slider*)
{
    if (auto* c = control.get())
        c->setValue (getValue());
}
