#include "views/SkinKnob.h"

#include "frame/SkinComp.h"

SkinKnob::SkinKnob (SkinComp& c)
    : juce::Slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox), control (&c)
{
    setRange (0.0, 1.0);
    setVisible (c.getType() == 1 || c.getType() == 2);
    setMouseDragSensitivity (c.getSensitivity());
    takeValueFromControl();
    c.addChangeListener (this);
}

SkinKnob::~SkinKnob()
{
    if (auto* c = control.get())
        c->removeChangeListener (this);
}

double SkinKnob::nextSwitchValue (double value, int numFrames)
{
    if (numFrames <= 0)
        return 0.0;

    const auto state = (int) (value * numFrames);
    return (double) ((state + 1) % (numFrames + 1)) / numFrames;
}

void SkinKnob::mouseUp (const juce::MouseEvent& event)
{
    juce::Slider::mouseUp (event);

    auto* c = control.get();
    if (c == nullptr)
        return;

    if (event.mods.isCtrlDown())
        c->setValue (c->getDefaultValue());
    else if (c->getType() == 2)
        c->setValue (nextSwitchValue (c->getValue(), c->getNumFrames()));
}

void SkinKnob::valueChanged()
{
    if (auto* c = control.get(); c != nullptr && c->getValue() != getValue())
        c->setValue (getValue());
}

void SkinKnob::changeListenerCallback (juce::ChangeBroadcaster*)
{
    takeValueFromControl();
}

void SkinKnob::takeValueFromControl()
{
    if (auto* c = control.get())
    {
        setMouseDragSensitivity (c->getSensitivity());
        setValue (c->getValue(), juce::dontSendNotification);
    }
}
