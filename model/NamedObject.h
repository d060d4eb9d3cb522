#pragma once

#include <juce_events/juce_events.h>

/** Anything with a name text that views can show (factories, items, tagged items).
    Held elsewhere through juce::WeakReference<NamedObject>. */
class NamedObject : public virtual juce::ChangeBroadcaster
{
public:
    ~NamedObject() override = default;

    virtual juce::String getName() const = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (NamedObject)
};
