#pragma once

#include "frame/MessageThreadLock.h"

#include <memory>

/** Holds JUCE's message thread still while a plug-in instance is built, restored or taken
    down on a host's thread.

    The plug-in wrappers run a message thread of their own inside the plug-in, where the
    meter's timer and every change message are delivered, while hosts create, restore and
    delete instances on whatever thread they like. An object that a timer or a change
    message may reach must not be created, changed or destroyed while the message thread
    is inside it: holding the message thread's lock (MessageThreadLock) parks that thread
    between two messages. On the message thread itself, and while the lock is held already, holding
    costs nothing. The audio thread never holds it. */
class MessageThreadExclusion
{
public:
    /** Takes the lock until release() or destruction; nothing when this holds it already. */
    void hold()
    {
        if (lock == nullptr)
            lock = std::make_unique<MessageThreadLock>();
    }

    void release() noexcept { lock.reset(); }

private:
    std::unique_ptr<MessageThreadLock> lock;
};
