#pragma once

#include "model/SimpleParameter.h"

/** A two-state switch from 0 to 1 with the options "off" and "on"; every stored value is
    rounded to 0 or 1. */
class OnOffParameter : public SimpleParameter
{
public:
    OnOffParameter (const juce::String& name, bool on);
    ~OnOffParameter() override;

    bool isOn() const noexcept { return getValue() > 0.0; }
};
