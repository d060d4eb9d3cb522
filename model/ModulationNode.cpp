/*
 * Gives a modulation node its display name and connection highlighting. It also manages a reusable
 * sample buffer whose storage only ever grows.
 */
#include "model/ModulationNode.h"

ModulationNode::ModulationNode (NamableObject* ownerToShow)
    : owner (ownerToShow)
{
}

ModulationNode::~ModulationNode()
{
    // Clearing the master reference first makes weak references to this node read null for the
    // rest of its destruction.
    masterReference.clear();
}

juce::String ModulationNode::getNodeName() const
{
    if (auto* o = owner.get())
        return o->getName();
    return getName();
}

bool ModulationNode::isAnyConnectionHighlighted() const
{
    for (auto* c : connections)
        if (c != nullptr && c->isHighlighted())
            return true;
    return false;
}

void ModulationNode::setConnectionsHighlighted (bool shouldBeHighlighted)
{
    for (int i = connections.size(); --i >= 0;)
        if (auto* c = connections.getUnchecked (i))
            c->setHighlighted (shouldBeHighlighted);
}

void ModulationNode::resizeBuffer (int numSamples)
{
    // Negative counts clamp to 0. With capacity 512, a 256 block keeps the storage and sets length
    // 256 and lastIndex 255; a 1024 block reallocates and drops the old values.
    numSamples = juce::jmax (0, numSamples);
    if (capacity < numSamples)
    {
        storage.free();
        storage.allocate ((size_t) numSamples, false);
        capacity = numSamples;
    }
    samples = storage.get();
    length = juce::jmin (numSamples, capacity);
    lastIndex = (float) (length - 1);
}

void ModulationNode::fillBuffer (double value) noexcept
{
    for (int i = 0; i < length; ++i)
        samples[i] = value;
}
