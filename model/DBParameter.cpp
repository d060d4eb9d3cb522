/*
 * Keeps a decibel value and its linear gain in step: each value change stores 10^(dB/20) for the
 * audio thread and as the base value, text shows two decimals and "dB", and text is read back
 * through its leading number.
 */
#include "model/DBParameter.h"

#include "model/NumberText.h"

#include <cmath>

DBParameter::DBParameter (const juce::String& name, double minimumDb, double maximumDb, double defaultDb)
    : SimpleParameter (name, minimumDb, maximumDb, defaultDb)
{
    hasDisplay = true;
    displayValue = 0.0;          // the bar is drawn from 0 dB
    iconName = "volume";
    setValue (nullptr, {}, true, getDefaultValue());
    valueChanged (getValue());   // the base constructor could not reach our override
    setAdditive (false);
}

DBParameter::~DBParameter() = default;

juce::String DBParameter::convertToText (Parameter* parameter)
{
    return juce::String (parameter->getValue(), 2) + "dB";
}

void DBParameter::valueChanged (double v)
{
    SimpleParameter::valueChanged (v);
    // For -6 dB the factor is 10^(-0.3), about 0.501; 0 dB gives exactly 1.
    const double g = std::pow (10.0, v * 0.05);
    gain.store (g, std::memory_order_relaxed);
    setBaseValue ((float) g);
}

double DBParameter::getValueForText (Parameter*, const juce::String& text)
{
    return leadingNumber (text);
}
