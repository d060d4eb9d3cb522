#pragma once

// What the plug-in needs of JUCE's events module that JUCE keeps to itself. The module is
// compiled here (JuceEvents.cpp, in place of JUCE's own copy of juce_events.cpp), so that
// these can reach its private classes.
#include "jucebend/JuceVersion.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <vector>

namespace juce
{
    // JUCE's run loop on Linux: dispatches what is ready on its descriptors
    // (juce_linux_Messaging.cpp). The plug-in wrappers' message threads loop on it.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace jucebend
{
    /** JUCE's note of the thread that holds its message manager lock, which
        MessageManager::currentThreadHasLockedMessageManager() reads: a lock of another kind
        (frame/MessageThreadLock) writes it to count as JUCE's. */
    juce::Atomic<juce::Thread::ThreadID>& threadWithLock (juce::MessageManager&) noexcept;

    /** The descriptors JUCE's run loop serves, and its notice of changes to them (JUCE's
        LinuxEventLoopInternal). JUCE keeps its listeners without a lock: add and remove one
        while no other thread uses JUCE. */
    namespace runLoop
    {
        struct Listener
        {
            virtual ~Listener() = default;
            virtual void descriptorsChanged() = 0;
        };

        std::vector<int> descriptors();
        void addListener (Listener&);
        void removeListener (Listener&);
    }

    /** JUCE's timer thread ("JUCE Timer"). JUCE starts it for the first timer and keeps it
        until JUCE shuts down, waking ten times a second with no timer running. */
    namespace timerThread
    {
        /** Stops and deletes the thread if no timer runs; JUCE makes a new one for the next
            timer started. JUCE's message thread, between two messages (no timer callback
            on the stack). */
        void retireIfIdle();

        /** Asks the thread to stop and waits for it until `deadline` at most (for JUCE's
            timer lock too); false when it had not stopped then. It stays JUCE's timer
            thread, stopped: timers started or stopped later are noted in its list and never
            called. For a process that exits. */
        bool stopForGood (std::chrono::steady_clock::time_point deadline);

        /** Whether the thread exists (started or about to be). Any thread. */
        bool exists();
    }
}
