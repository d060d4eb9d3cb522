#pragma once

#include "model/ModulationInfo.h"
#include "model/ModulationNode.h"
#include "model/XmlAble.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

class ParameterSlider;
class VEXOHistory;

/** The modulation side of every parameter: whether modulations would add to the value or
    scale it, a 32-bit copy of the value, the per-block buffer of ModulationNode, and the
    "modulations" child element written into every saved parameter. */
class ModulationTarget : public ModulationNode,
                         public ModulationInfo,
                         public virtual XmlAble
{
public:
    ModulationTarget();
    ~ModulationTarget() override;

    XMLABLE_CLASS ("ModulationTarget")

    /** Appends the "modulations" child: one element per connection, the last first. */
    void writeXml (juce::XmlElement& element, int mode) override;
    /** Drops every connection; a "modulations" child replaces the pending copy. */
    void readXml (const juce::XmlElement& element, int mode, VEXOHistory* history) override;

    /** True only when a holder exists and accepts the pair. */
    virtual bool canConnect (ModulationSource* source);
    /** Empty array: the flag itself; else any (requireAll false) or all (true) may connect. */
    virtual bool canConnectAll (const juce::Array<ModulationSource*>& sources, bool requireAll);

    /** Additive targets have the neutral value 0, scaling ones 1. */
    void setAdditive (bool shouldAdd) noexcept { additive = zeroBased = shouldAdd; }
    bool isAdditive() const noexcept { return additive; }
    bool isZeroBased() const noexcept { return zeroBased; }
    /** 0 for zero-based targets, 1 for the others. */
    float getNeutralValue() const noexcept { return zeroBased ? 0.0f : 1.0f; }
    float getDepthDivisor() const noexcept { return depthDivisor; }

    /** The value as a float (the linear gain for decibel parameters). */
    float getBaseValue() const noexcept { return baseValue.load (std::memory_order_relaxed); }
    void setBaseValue (float v) noexcept { baseValue.store (v, std::memory_order_relaxed); }

    /** Sets the node's active flag and that of each connection. */
    void setActive (bool shouldBeActive);

    void removeAllModulations (VEXOHistory* history);
    /** A new connection from the source, or null when no holder accepts it. */
    ModulationConnection* addModulation (ModulationSource* source, bool flag, VEXOHistory* history);
    /** addModulation for each source, last first; the connections made. */
    juce::Array<ModulationConnection*> addModulations (const juce::Array<ModulationSource*>& sources,
                                                       bool flag, VEXOHistory* history);

    const juce::Array<ModulationConnection*>& getTargetConnections() const noexcept { return targetConnections; }
    /** The copy of the last "modulations" element read, or null. */
    const juce::XmlElement* getPendingModulations() const noexcept { return pendingModulations.get(); }

    /** Menu ids of existing sources start here, ids of sources to create at 1000, so they
        never meet a parameter's option items. */
    static constexpr int firstSourceItemId = 100;
    static constexpr int firstFactoryItemId = 1000;

    /** Adds the modulation sections to a control's menu; nothing without sources. */
    void addModulationMenu (juce::PopupMenu& menu, int menuIndex);
    /** Acts on results of 100 and above only. */
    void handleModulationMenu (int result, ParameterSlider* slider, int menuIndex);

private:
    std::atomic<float> baseValue { 0.0f };
    bool additive = true;
    bool zeroBased = true;
    float depthDivisor = 1.0f;
    juce::Array<ModulationConnection*> targetConnections;
    juce::OwnedArray<ModulationConnection> ownedConnections;
    std::unique_ptr<juce::XmlElement> pendingModulations;

    JUCE_DECLARE_NON_COPYABLE (ModulationTarget)
};
