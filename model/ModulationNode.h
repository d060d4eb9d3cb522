#pragma once

#include "model/IdObject.h"
#include "model/IconSource.h"
#include "model/ModulationConnection.h"
#include "model/SimpleNamableObject.h"

#include <juce_events/juce_events.h>

/** The named, identified base of modulation targets. It holds the per-sample buffer of
    one block, which the effect element sizes and fills with the target's neutral value. */
class ModulationNode : public virtual juce::ChangeBroadcaster,
                       public virtual SimpleNamableObject,
                       public virtual IdObject,
                       public virtual IconSource
{
public:
    explicit ModulationNode (NamableObject* owner = nullptr);
    ~ModulationNode() override;

    /** The owner's name when the node has an owner, else its own name. */
    virtual juce::String getNodeName() const;

    virtual bool isTarget() const { return targetFlag; }
    virtual bool isActive() const { return active; }

    juce::Array<ModulationConnection*> getConnections() const { return connections; }
    bool isAnyConnectionHighlighted() const;
    void setConnectionsHighlighted (bool shouldBeHighlighted);

    /** Makes the buffer hold numSamples values. Storage grows (contents dropped) only when
        a block is longer than any before; it never shrinks. */
    void resizeBuffer (int numSamples);
    /** Sets every sample of the present buffer to the value. */
    void fillBuffer (double value) noexcept;

    double* getBuffer() const noexcept { return samples; }
    int getBufferLength() const noexcept { return length; }
    int getBufferCapacity() const noexcept { return capacity; }
    float getBufferLastIndex() const noexcept { return lastIndex; }

protected:
    juce::Array<ModulationConnection*> connections;
    bool active = false;
    bool targetFlag = false;

private:
    float lastIndex = -1.0f;
    int length = 0;
    double* samples = nullptr;
    int capacity = 0;
    juce::HeapBlock<double> storage;
    juce::WeakReference<NamableObject> owner;
    juce::CriticalSection lock;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ModulationNode)
    JUCE_DECLARE_NON_COPYABLE (ModulationNode)
};
