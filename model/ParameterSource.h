#pragma once

#include <juce_events/juce_events.h>

class Parameter;

/** An object that offers parameters by index (a parameter list, the product). */
class ParameterSource : public virtual juce::ChangeBroadcaster
{
public:
    ~ParameterSource() override = default;

    virtual int getNumParameters() = 0;
    /** The parameter at the index, or null when the index is out of range. */
    virtual Parameter* getParameter (int index) = 0;
};
