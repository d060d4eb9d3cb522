#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <thread>

/** Test helpers that tell whether code ran under the processing lock. */
namespace LockCheck
{
    /** Whether another thread could take the lock now. The lock is re-entrant, so only
        another thread can tell whether it is held. */
    inline bool isFree (juce::CriticalSection& lock)
    {
        bool free = false;
        std::thread other ([&] { if (lock.tryEnter()) { free = true; lock.exit(); } });
        other.join();
        return free;
    }

    /** An undoable step that sets an int; counts the performs and undos that ran while the
        lock was free. */
    struct SetValue : juce::UndoableAction
    {
        SetValue (int& v, int to, juce::CriticalSection& l, int& unlockedSteps)
            : value (v), newValue (to), lock (l), unlocked (unlockedSteps) {}

        bool perform() override { return apply (newValue); }
        bool undo() override    { return apply (oldValue); }

        bool apply (int to)
        {
            if (isFree (lock))
                ++unlocked;
            value = to;
            return true;
        }

        int& value;
        int newValue, oldValue = value;
        juce::CriticalSection& lock;
        int& unlocked;
    };
}
