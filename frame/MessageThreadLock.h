#pragma once

#include <juce_events/juce_events.h>

#include <memory>

/** Holds JUCE's message thread still while the calling thread works, as
    juce::MessageManagerLock does, and counts as JUCE's lock: while it is held,
    MessageManager::existsAndIsLockedByCurrentThread() is true on the holding thread. On the
    message thread, and on a thread that holds the lock already, it costs nothing.

    JUCE's own lock (7.0.5) tells the waiting thread that it may go on before it signals
    that thread's event, and a thread that finds the go-ahead before it starts to wait does
    not wait: it works, releases and destroys the lock (and its event, on its stack) while
    the message thread may still be signalling that event. The sooner the message thread
    picks the lock's message up, the likelier that is, and the plug-in's message thread
    picks each message up as it arrives. Here the two threads share their handshake through
    an object that lives until both are done with it. */
class MessageThreadLock
{
public:
    /** Waits until the message thread has stopped between two messages. */
    MessageThreadLock();
    /** Lets the message thread go on. */
    ~MessageThreadLock();

    MessageThreadLock (const MessageThreadLock&) = delete;
    MessageThreadLock& operator= (const MessageThreadLock&) = delete;

    /** False only when there was no message manager to lock. */
    bool lockWasGained() const noexcept { return gained; }

private:
    struct Handshake;
    std::shared_ptr<Handshake> handshake; // null when the lock was held already
    bool gained = false;
};
