#pragma once

#include "model/ModulationConnectionSource.h"

/** The link from a modulation target (or an effect element) to the object that offers it
    sources and keeps its connections. In this system no holder is ever set, so every
    target keeps a null holder and empty arrays. */
class ModulationInfo : public virtual juce::ChangeListener
{
public:
    ModulationInfo() = default;
    ~ModulationInfo() override;

    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    /** Takes the other's holder (listening to it) and appends its sources and factories. */
    virtual void copyFrom (const ModulationInfo& other);

    /** Stops listening to the holder, drops it, and forgets every source and factory that
        the other one lists. */
    virtual void removeFrom (const ModulationInfo& other);

    /** Forgets its own offer, then takes the other's. */
    virtual void setFrom (const ModulationInfo& other);

    /** Called after copyFrom; the effect element passes its offer on to its targets. */
    virtual void infoChanged() {}

    ModulationConnectionSource* getHolder() const noexcept { return holder.get(); }
    void setHolder (ModulationConnectionSource* newHolder);

    const juce::Array<ModulationSource*>& getSources() const noexcept { return sources; }
    const juce::Array<ModulationSourceFactory*>& getSourceFactories() const noexcept { return sourceFactories; }

protected:
    juce::WeakReference<ModulationConnectionSource> holder;
    juce::Array<ModulationSource*> sources;
    juce::Array<ModulationSourceFactory*> sourceFactories;
};
