#pragma once

#include "model/SimpleNamableObject.h"

class Parameter;
class ParameterOption;

/** An object that acts when a choice is picked from a parameter's menu. */
class ParameterOptionHandler
{
public:
    virtual ~ParameterOptionHandler() = default;
    /** True when it has handled the choice, so that the value is not set. */
    virtual bool handleOption (Parameter* parameter, ParameterOption* option) = 0;
};

/** One named choice of a parameter: the text shown (its name) and the value it stands
    for. Options are recognised by their value, or by a non-zero key. */
class ParameterOption : public SimpleNamableObject
{
public:
    ParameterOption (const juce::String& name, ParameterOptionHandler* handler,
                     juce::uint64 key, double value);
    ~ParameterOption() override = default;

    double getValue() const noexcept { return value; }
    juce::uint64 getKey() const noexcept { return key; }
    juce::String getIconName() const { return iconName; }
    void setIconName (const juce::String& name) { iconName = name; }
    ParameterOptionHandler* getHandler() const noexcept { return handler; }

private:
    double value;
    juce::String iconName;
    juce::uint64 key;
    ParameterOptionHandler* handler;

    JUCE_DECLARE_NON_COPYABLE (ParameterOption)
};
