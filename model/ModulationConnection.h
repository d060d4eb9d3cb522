#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace juce { class Component; }

class ModulationTarget;

/** Something that could drive a modulation target (an LFO, an envelope, another item).
    The system offers none; the type exists so that targets and holders can speak of them. */
class ModulationSource
{
public:
    virtual ~ModulationSource() = default;

    /** Whether the source is silenced; a muted source adds nothing to its targets. */
    virtual bool isMuted() const { return false; }

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (ModulationSource)
};

/** A kind of source that a holder could create on request. */
class ModulationSourceFactory
{
public:
    virtual ~ModulationSourceFactory() = default;

    virtual juce::String getName() const = 0;
};

/** One link from a source to a target with an amount. Nothing in the system makes one,
    so only the flags the views ask about are kept. */
class ModulationConnection
{
public:
    ModulationConnection (ModulationSource* s, ModulationTarget* t, double depth)
        : source (s), target (t), amount (depth) {}
    virtual ~ModulationConnection() = default;

    ModulationSource* getSource() const noexcept { return source.get(); }
    ModulationTarget* getTarget() const noexcept { return target; }
    double getAmount() const noexcept { return amount; }

    bool isActive() const noexcept { return active; }
    void setActive (bool shouldBeActive) noexcept { active = shouldBeActive; }

    bool isHighlighted() const noexcept { return highlighted; }
    void setHighlighted (bool shouldBeHighlighted) noexcept { highlighted = shouldBeHighlighted; }

    /** The connection's row in a list of connections, owned by the caller. */
    virtual std::unique_ptr<juce::Component> createComponent();

private:
    juce::WeakReference<ModulationSource> source;
    ModulationTarget* target = nullptr;
    double amount = 0.0;
    bool active = false;
    bool highlighted = false;
};
