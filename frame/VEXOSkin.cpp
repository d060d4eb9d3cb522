/*
 * Binds skin controls to parameters. VEXOSkinComp holds its parameter by weak reference: when
 * bound, value reads and writes go to the parameter's normalised value, and parameter changes come
 * back as change messages; when unbound, it falls back to SkinComp. VEXOSkin makes these controls,
 * and bindParameters attaches them by matching each parameter's name to a control id.
 */
#include "frame/VEXOSkin.h"

#include "model/Parameter.h"

VEXOSkinComp::VEXOSkinComp (Skin* owner) : SkinComp (owner) {}

VEXOSkinComp::~VEXOSkinComp()
{
    // The weak reference reads null once the parameter is gone, so the listener is removed only
    // from a parameter that still exists.
    if (auto* p = parameter.get())
        p->removeParameterListener (this);
    parameter = nullptr;
}

void VEXOSkinComp::setParameter (Parameter* newParameter)
{
    // A control follows one parameter at a time.
    if (auto* old = parameter.get(); old != nullptr && old != newParameter)
        old->removeParameterListener (this);

    parameter = newParameter;
    if (newParameter == nullptr)
        return;

    newParameter->addParameterListener (this);
    // The control passes its own help and title to the parameter first, and only then takes the
    // parameter's display name as its title; a parameter with an empty display name leaves the
    // control's title unchanged.
    newParameter->setHelpText (getHelp());
    if (getTitle().isNotEmpty())
        newParameter->setLabel (getTitle());

    if (const auto name = newParameter->getDisplayName(); name.isNotEmpty())
        setTitle (name);
}

Parameter* VEXOSkinComp::getParameter() const
{
    return parameter.get();
}

double VEXOSkinComp::getDefaultValue() const
{
    if (auto* p = parameter.get())
        return p->getDefaultNormalisedValue();
    return getValue();
}

void VEXOSkinComp::setValue (double newValue)
{
    // The parameter is written before the base value, and a change message goes out whether or not
    // the control is bound.
    if (auto* p = parameter.get())
        p->setNormalisedValue (nullptr, true, newValue);

    SkinComp::setValue (newValue);
    sendChangeMessage();
}

double VEXOSkinComp::getValue() const
{
    if (auto* p = parameter.get())
        return p->getNormalisedValue();
    return SkinComp::getValue();
}

juce::String VEXOSkinComp::getReadoutText() const
{
    auto* p = parameter.get();
    return p != nullptr ? p->getTextForValue() : juce::String();
}

void VEXOSkinComp::parameterChanged (Parameter*, VEXOHistory*)
{
    sendChangeMessage();
}

VEXOSkin::VEXOSkin()
{
    showReadouts = false;
}

VEXOSkin::~VEXOSkin() = default;

std::unique_ptr<SkinComp> VEXOSkin::createComp()
{
    return std::make_unique<VEXOSkinComp> (this);
}

void VEXOSkin::bindParameters (const juce::Array<Parameter*>& parameters)
{
    // The loop runs from the last parameter to the first, and a later setParameter replaces the
    // earlier binding, so when two parameters share a name the earlier one in the array ends up
    // bound.
    for (int i = parameters.size(); --i >= 0;)
        if (auto* p = parameters.getUnchecked (i))
            if (auto* comp = dynamic_cast<VEXOSkinComp*> (findComp (p->getName())))
                comp->setParameter (p);
}
