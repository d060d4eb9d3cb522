/*
 * Implements a parameter with its own range and default, its own text reading, and drag and wheel
 * step sizes per modifier combination. Drag entries are saved as stepsize elements right after the
 * parameter's own element and read back from that run. Wheel entries are set only through
 * setStepSize and are not written to xml.
 */
#include "model/SimpleParameter.h"

#include "model/Identifiers.h"
#include "model/NumberText.h"

#include <cmath>

SimpleParameter::SimpleParameter (const juce::String& name, double min, double max, double def)
    : Parameter (name), defaultValue (def), minimum (min), maximum (max)
{
    setTextReader (this);
    setValue (nullptr, {}, true, getDefaultValue());
}

SimpleParameter::~SimpleParameter() = default;

juce::String SimpleParameter::getIconName() const
{
    return iconName.isNotEmpty() ? iconName : Parameter::getIconName();
}

void SimpleParameter::writeToXml (juce::XmlElement& parent, int mode, const juce::String& suffix)
{
    Parameter::writeToXml (parent, mode, suffix);

    // Hash order is unspecified, so the stepsize elements may come out in any order, and reading
    // does not depend on it.
    for (juce::HashMap<int, double>::Iterator i (dragSteps); i.next();)
    {
        auto* entry = parent.createNewChildElement (ids::stepsize);
        entry->setAttribute (ids::flags, i.getKey());
        entry->setAttribute (ids::value, numberToText (i.getValue()));
    }
}

void SimpleParameter::readFromXml (const juce::XmlElement& element, int mode, VEXOHistory* history,
                                   const juce::String& suffix)
{
    Parameter::readFromXml (element, mode, history, suffix);

    // The entries of a parameter are the run of "stepsize" elements right after its own
    // element; reading every "stepsize" of the parent would hand each parameter the steps
    // of all the others.
    auto* own = findParameterXml (element, suffix);
    if (own == nullptr)
        return;

    for (auto* e = own->getNextElement(); e != nullptr && e->getTagName() == ids::stepsize; e = e->getNextElement())
    {
        const int flags = e->getIntAttribute (ids::flags, 0);
        const double steps = doubleAttribute (*e, ids::value, 0.0);
        // Non-finite and non-positive counts are ignored. A later element with the same flags
        // overwrites an earlier one.
        if (std::isfinite (steps) && steps > 0.0)
            dragSteps.set (flags, steps);
    }
}

void SimpleParameter::valueChanged (double v)
{
    if (integer)
    {
        // Rounds with the current rounding mode, half to even by default, so 2.5 becomes 2. The
        // rounded value is then written back with storeValue.
        v = std::nearbyint (v);
        storeValue (v);
    }
    setBaseValue ((float) v);
}

double SimpleParameter::getStepSize (const juce::ModifierKeys& modifiers, bool forWheel)
{
    const int flags = modifiers.getRawFlags();
    auto& map = forWheel ? wheelSteps : dragSteps;

    // An entry for exactly these flags gives 1 / steps and is not scaled by keys: 50 steps gives
    // 0.02.
    const double exact = map.contains (flags) ? map[flags] : 0.0;
    if (exact != 0.0)
        return 1.0 / exact;

    // Fallbacks for range 0..1: a drag step is 1/500 = 0.002 per pixel, a wheel step is 1/(1 ×
    // 100) = 0.01, and shift makes them 0.0002 and 0.001. For range 0..10 a wheel step is 0.1.
    double d = 500.0;
    if (forWheel)
    {
        // The wheel entry for no keys becomes the base for every other combination, which keys
        // then make ten times finer.
        const double plain = wheelSteps.contains (0) ? wheelSteps[0] : 0.0;
        if (plain != 0.0)
            d = plain;
        else
            d = getRange() > 2.0 ? getRange() : getRange() * 100.0;
    }

    constexpr int keyFlags = juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier
                           | juce::ModifierKeys::altModifier | 8 /* command on macOS */;
    if ((flags & keyFlags) != 0)
        d *= 10.0;

    // An empty (or inverted) range has no steps to take.
    if (! (d > 0.0) || ! std::isfinite (d))
        return 0.0;
    return 1.0 / d;
}

double SimpleParameter::getValueForText (Parameter* parameter, const juce::String& text)
{
    auto* p = parameter != nullptr ? parameter : this;
    if (p->getNumOptions() == 0)
        return leadingNumber (text);

    double result = p->getValue();
    // The last option whose name matches wins, and with no match the present value is kept.
    for (auto* o : p->getOptions())
        if (text.equalsIgnoreCase (o->getName()))
            result = o->getValue();
    return result;
}

void SimpleParameter::setStepSize (const juce::ModifierKeys& modifiers, double steps)
{
    wheelSteps.set (modifiers.getRawFlags(), steps);
}
