/*
 * Default conversions: the value with two decimals and the display name, each an empty string for
 * a null parameter.
 */
#include "model/ParameterTextConverter.h"

#include "model/Parameter.h"

juce::String ParameterTextConverter::convertToText (Parameter* parameter)
{
    return parameter != nullptr ? juce::String (parameter->getValue(), 2) : juce::String();
}

juce::String ParameterTextConverter::convertToName (Parameter* parameter)
{
    return parameter != nullptr ? parameter->getDisplayName() : juce::String();
}

ParameterTextConverter::~ParameterTextConverter() = default;

ParameterTextReader::~ParameterTextReader() = default;
