#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Something that hands out the processing lock of its frame; views find it by walking up
    the component tree and take it around every change they make to model objects. */
class LockSource
{
public:
    virtual ~LockSource() = default;

    virtual juce::CriticalSection& getLock() = 0;

    /** The lock of the nearest LockSource above the component (the component itself is not
        asked); a process-wide lock when there is none or the component is null. */
    static juce::CriticalSection& findProcessLock (juce::Component* component);

    /** The lock shared by everything with no lock source above it; lives until exit. */
    static juce::CriticalSection& getProcessWideLock();
};
