/*
 * Keeps a target's change-listener registration in step with its weak holder reference. It merges
 * or subtracts source and factory lists between infos.
 */
#include "model/ModulationInfo.h"

ModulationInfo::~ModulationInfo()
{
    // Unregistering here keeps a holder that outlives us from calling into a dead listener.
    if (auto* h = holder.get())
        h->removeChangeListener (this);
    holder = nullptr;
    sources.clear();
    sourceFactories.clear();
}

void ModulationInfo::setHolder (ModulationConnectionSource* newHolder)
{
    // Returning on the same holder keeps the listener from being added to it twice.
    if (holder.get() == newHolder)
        return;
    if (auto* h = holder.get())
        h->removeChangeListener (this);
    holder = newHolder;
    if (newHolder != nullptr)
        newHolder->addChangeListener (this);
}

void ModulationInfo::copyFrom (const ModulationInfo& other)
{
    setHolder (other.holder.get());
    // addArray does not check for duplicates, so copying the same info twice lists each of its
    // sources twice.
    sources.addArray (other.sources);
    sourceFactories.addArray (other.sourceFactories);
    infoChanged();
}

void ModulationInfo::removeFrom (const ModulationInfo& other)
{
    // Copy first: `other` may be this object.
    const auto otherSources = other.sources;
    const auto otherFactories = other.sourceFactories;

    setHolder (nullptr);
    for (auto* s : otherSources)
        sources.removeAllInstancesOf (s);
    for (auto* f : otherFactories)
        sourceFactories.removeAllInstancesOf (f);
}

void ModulationInfo::setFrom (const ModulationInfo& other)
{
    if (&other == this)
        return;
    // Removing its own offer clears its holder and empties its own source and factory lists before
    // the other's are copied in.
    removeFrom (*this);
    copyFrom (other);
}
