#pragma once

#include <juce_core/juce_core.h>

class Parameter;

/** Turns a parameter's value into text and gives its name to show. Every parameter is
    its own converter. */
class ParameterTextConverter
{
public:
    /** The parameter's value with 2 decimals ("0.50", "-6.00"). */
    virtual juce::String convertToText (Parameter* parameter);
    /** The parameter's display name. */
    virtual juce::String convertToName (Parameter* parameter);
    virtual ~ParameterTextConverter();

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (ParameterTextConverter)
};

/** Turns typed text into a value for a parameter. Every SimpleParameter is its own reader. */
class ParameterTextReader
{
public:
    virtual double getValueForText (Parameter* parameter, const juce::String& text) = 0;
    virtual ~ParameterTextReader();

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (ParameterTextReader)
};
