/*
 * Stores a fraction in a SimpleParameter and converts it to and from percent text: times 100 for
 * display, divided by 100 when typed.
 */
#include "model/PercentageParameter.h"

#include "model/NumberText.h"

// SimpleParameter takes the range before the default, so the arguments are reordered here.
PercentageParameter::PercentageParameter (const juce::String& name, double def, double min, double max)
    : SimpleParameter (name, min, max, def)
{
    hasDisplay = true;
    displayValue = 0.0;
    setStepSize (juce::ModifierKeys(), 10.0);   // a wheel notch moves a tenth of the range
}

PercentageParameter::~PercentageParameter() = default;

juce::String PercentageParameter::convertToText (Parameter* parameter)
{
    return juce::String (parameter->getValue() * 100.0, 2) + "%";
}

double PercentageParameter::getValueForText (Parameter*, const juce::String& text)
{
    // "12.5%" loses its sign, reads as 12.5, and gives 0.125.
    return leadingNumber (text.removeCharacters ("%")) * 0.01;
}
