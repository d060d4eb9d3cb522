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
    /** Hands JUCE's windows the X events its display connection has already read but not
        dispatched (jucebend::x11::readHeldEvents, as the plug-in's loops do); true when
        there were some. A hosted plug-in reads its own connection's. */
    bool dispatchHeldWindowEvents();

    /** Dispatches what is pending, waits until the X server has handled every request JUCE
        has sent, then dispatches the events those caused (a focus change, say) and what they
        posted. Without a display it only dispatches what is pending. */
    void syncWithDisplay();

    /** One step of the message loop; false when nothing was waiting. */
    inline bool dispatchNext()
    {
        // JUCE's own loop takes X events in only when its connection's socket is readable,
        // and a call that waited for the server's reply leaves the events that came before
        // it in Xlib's queue: a button release read that way would wait there until the next
        // event arrives, which after a test's last click never does.
        const bool dispatched = juce::dispatchNextMessageOnSystemQueue (true);
        return dispatchHeldWindowEvents() || dispatched;
    }

    /** Dispatches messages on this (the message) thread for about `milliseconds`. */
    inline void run (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

        while (juce::Time::getMillisecondCounter() < end)
            if (! dispatchNext())
                juce::Thread::sleep (1);
    }

    /** Dispatches messages until `condition` holds or `timeoutMs` passes; returns it. */
    template <typename Condition>
    bool runUntil (Condition condition, int timeoutMs = 2000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (! condition() && juce::Time::getMillisecondCounter() < end)
            if (! dispatchNext())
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

    /** Whether the message loop has delivered a message since the last reset; delivers
        nothing itself (wait with MessagePump::runUntil). */
    bool hasArrived() const noexcept { return arrived; }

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
