#pragma once

#include <juce_core/juce_core.h>

class Parameter;
class VEXOHistory;

/** An object told of every value change of the parameters it listens to, synchronously
    on the thread that made the change.

    The listener remembers where it is registered and unregisters itself when it is
    destroyed, so a parameter never calls into a dead listener. */
class ParameterListener
{
public:
    ParameterListener() = default;
    /** A copy listens to nothing: registrations belong to the original. */
    ParameterListener (const ParameterListener&) {}
    ParameterListener& operator= (const ParameterListener&) { return *this; }
    virtual ~ParameterListener();

    /** The parameter's value has changed; history is the undo history of the change, or null. */
    virtual void parameterChanged (Parameter* parameter, VEXOHistory* history) = 0;

private:
    friend class Parameter;
    juce::Array<juce::WeakReference<Parameter>> registeredWith;
};
