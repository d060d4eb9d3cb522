/*
 * Gathers the sources of all connections, skipping null connections and null sources.
 * addIfNotAlreadyThere keeps each source once, in first-seen order.
 */
#include "model/ModulationConnectionSource.h"

juce::Array<ModulationSource*> ModulationConnectionSource::getModulationSources()
{
    juce::Array<ModulationSource*> sources;
    for (auto* connection : getAllModulationConnections())
        if (connection != nullptr)
            if (auto* source = connection->getSource())
                sources.addIfNotAlreadyThere (source);
    return sources;
}
