#include "model/LockSource.h"

juce::CriticalSection& LockSource::getProcessWideLock()
{
    static juce::CriticalSection lock;
    return lock;
}

juce::CriticalSection& LockSource::findProcessLock (juce::Component* component)
{
    if (component != nullptr)
        for (auto* c = component->getParentComponent(); c != nullptr; c = c->getParentComponent())
            if (auto* source = dynamic_cast<LockSource*> (c))
                return source->getLock();

    return getProcessWideLock();
}
