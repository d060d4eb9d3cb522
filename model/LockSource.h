#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Something that hands out the processing lock of its frame; views find it by walking up
    the component tree and take it around every change they make to model objects. */
class LockSource
{
public:
    virtual ~LockSource() = default;

    virtual juce::CriticalSection& getLock() = 0;

    /** Kept alive around a change made under getLock(), this holds back the slow work the
        change sets off (designing filters), which then runs when it goes, after the lock. */
    struct HeldWork
    {
        virtual ~HeldWork() = default;
    };

    /** Null where a change sets off no slow work. */
    virtual std::unique_ptr<HeldWork> holdSlowWork() { return nullptr; }

    /** The nearest LockSource above the component (not the component itself), or null. */
    static LockSource* findSource (juce::Component* component);

    /** The hold on slow work of the nearest LockSource above the component (not the
        component itself); null when there is none or it holds nothing. */
    static std::unique_ptr<HeldWork> holdSlowWorkAbove (juce::Component* component);

    /** The lock of the nearest LockSource above the component (the component itself is not
        asked); a process-wide lock when there is none or the component is null. */
    static juce::CriticalSection& findProcessLock (juce::Component* component);

    /** The lock shared by everything with no lock source above it; lives until exit. */
    static juce::CriticalSection& getProcessWideLock();

    /** What a view holds while it changes model objects: the lock of the nearest source
        above it, taken after the source's hold on slow work and released before it, so
        that an audio block never waits for that work. */
    class ScopedChange
    {
    public:
        /** The nearest source above the component (the process-wide lock when none). */
        explicit ScopedChange (juce::Component* component);
        explicit ScopedChange (LockSource& source);

    private:
        explicit ScopedChange (LockSource* source);

        std::unique_ptr<HeldWork> held;
        juce::ScopedLock lock;

        JUCE_DECLARE_NON_COPYABLE (ScopedChange)
    };
};
