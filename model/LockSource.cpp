/*
 * Finds the lock and the slow-work hold for a component by walking its parents to the nearest
 * LockSource. When none is found it falls back to one process-wide lock, and ScopedChange takes
 * both in that order.
 */
#include "model/LockSource.h"

juce::CriticalSection& LockSource::getProcessWideLock()
{
    // A function-local static is built once on first use, thread-safely under C++11, so every
    // caller in any thread gets the same lock.
    static juce::CriticalSection lock;
    return lock;
}

LockSource* LockSource::findSource (juce::Component* component)
{
    if (component != nullptr)
        for (auto* c = component->getParentComponent(); c != nullptr; c = c->getParentComponent())
            if (auto* source = dynamic_cast<LockSource*> (c))
                return source;
    return nullptr;
}

juce::CriticalSection& LockSource::findProcessLock (juce::Component* component)
{
    if (auto* source = findSource (component))
        return source->getLock();
    return getProcessWideLock();
}

std::unique_ptr<LockSource::HeldWork> LockSource::holdSlowWorkAbove (juce::Component* component)
{
    auto* source = findSource (component);
    return source != nullptr ? source->holdSlowWork() : nullptr;
}

//==============================================================================
LockSource::ScopedChange::ScopedChange (juce::Component* component)
    : ScopedChange (findSource (component))
{
}

LockSource::ScopedChange::ScopedChange (LockSource& source)
    : ScopedChange (&source)
{
}

// Members are built in declaration order, so the hold exists before the lock is taken. They are
// destroyed in reverse, so the lock is released before the hold ends.
LockSource::ScopedChange::ScopedChange (LockSource* source)
    : held (source != nullptr ? source->holdSlowWork() : nullptr),
      lock (source != nullptr ? source->getLock() : getProcessWideLock())
{
}
