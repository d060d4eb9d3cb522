/*
 * Sets the 0-to-1 range, starts at 1 when on, and adds options "off" (0) and "on" (1).
 */
#include "model/OnOffParameter.h"

OnOffParameter::OnOffParameter (const juce::String& name, bool on)
    : SimpleParameter (name, 0.0, 1.0, on ? 1.0 : 0.0)
{
    addOption (new ParameterOption ("off", nullptr, 0, 0.0));
    addOption (new ParameterOption ("on", nullptr, 0, 1.0));
}

OnOffParameter::~OnOffParameter() = default;
