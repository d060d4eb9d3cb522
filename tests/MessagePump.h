#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
    // JUCE's Linux message loop step (juce_linux_Messaging.cpp); the runner has no modal loops.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

/** Test helpers for code that talks through JUCE's message queue (change messages, timers,
    async updates). Change messages coalesce, so tests ask whether one arrived, not how many. */
namespace MessagePump
{
    /** Dispatches messages on this (the message) thread for about `milliseconds`. */
    inline void run (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

        while (juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    /** Dispatches messages until `condition` holds or `timeoutMs` passes; returns it. */
    template <typename Condition>
    bool runUntil (Condition condition, int timeoutMs = 2000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (! condition() && juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);

        return condition();
    }
}

/** Listens to one broadcaster and notes whether a change message arrived. Use
    broadcaster.dispatchPendingMessages() (or MessagePump) to deliver what is pending. */
class ChangeWatcher : public juce::ChangeListener
{
public:
    /** Starts listening after whatever was already pending has been delivered elsewhere. */
    explicit ChangeWatcher (juce::ChangeBroadcaster& b) : broadcaster (b)
    {
        broadcaster.dispatchPendingMessages();
        broadcaster.addChangeListener (this);
    }
    ~ChangeWatcher() override { broadcaster.removeChangeListener (this); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override { arrived = true; }

    /** Delivers whatever is pending, then says whether a message arrived since the last reset. */
    bool messageArrived()
    {
        broadcaster.dispatchPendingMessages();
        return arrived;
    }

    /** Delivers and forgets whatever is pending. */
    void reset()
    {
        broadcaster.dispatchPendingMessages();
        arrived = false;
    }

private:
    juce::ChangeBroadcaster& broadcaster;
    bool arrived = false;
};
