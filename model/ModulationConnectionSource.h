#pragma once

#include "model/ModulationConnection.h"

#include <juce_events/juce_events.h>

/** An object that offers modulation sources to targets. */
class ModulationSourceProvider : public virtual juce::ChangeBroadcaster
{
public:
    ~ModulationSourceProvider() override = default;
};

/** The object that keeps the modulation connections of its targets (every effect element).
    It also decides which source may drive which target. */
class ModulationConnectionSource : public ModulationSourceProvider
{
public:
    ~ModulationConnectionSource() override = default;

    /** The distinct sources of all connections, in order of first appearance. */
    virtual juce::Array<ModulationSource*> getModulationSources();

    /** Every connection of every target this object keeps, each once. */
    virtual juce::Array<ModulationConnection*> getAllModulationConnections() = 0;

    /** Whether the source may drive the target; nothing is accepted by default. */
    virtual bool acceptsConnection (ModulationSource*, ModulationTarget*) { return false; }

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (ModulationConnectionSource)
};
