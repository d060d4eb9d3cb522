/*
 * Parks JUCE's message thread for as long as a MessageThreadLock lives. The constructor posts a
 * call that, on the message thread, marks the handshake as held and then waits to be released. The
 * constructor waits for that mark, then records the calling thread as the manager's lock holder.
 * The destructor clears that record and sets released, which lets the posted call return. Both
 * threads share the Handshake through shared pointers, so it stays alive until whichever thread
 * finishes last.
 */
#include "MessageThreadLock.h"

#include "jucebend/JuceEvents.h"

#include <condition_variable>
#include <mutex>

struct MessageThreadLock::Handshake
{
    std::mutex lock;
    std::condition_variable changed;
    bool held = false;      // the message thread waits in the posted call
    bool released = false;  // the holder is done
};

MessageThreadLock::MessageThreadLock()
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    if (manager == nullptr)
        return;
    // The lock counts as gained even when this thread already holds it; the handshake then stays
    // null, so the destructor does nothing.
    gained = true;
    if (manager->currentThreadHasLockedMessageManager())
        return;

    auto shared = std::make_shared<Handshake>();
    const bool posted = juce::MessageManager::callAsync ([shared]
    {
        std::unique_lock<std::mutex> hold (shared->lock);
        shared->held = true;
        shared->changed.notify_all();
        shared->changed.wait (hold, [&shared] { return shared->released; });
    });
    // If the call was never posted, nothing would ever set held, and the wait below would never
    // return.
    if (! posted)
    {
        gained = false;
        return;
    }

    std::unique_lock<std::mutex> hold (shared->lock);
    shared->changed.wait (hold, [&shared] { return shared->held; });
    // JUCE's own lock notes its holder so: currentThreadHasLockedMessageManager() reads it.
    jucebend::threadWithLock (*manager) = juce::Thread::getCurrentThreadId();
    handshake = std::move (shared);
}

MessageThreadLock::~MessageThreadLock()
{
    if (handshake == nullptr)
        return;
    if (auto* manager = juce::MessageManager::getInstanceWithoutCreating())
        jucebend::threadWithLock (*manager) = {};
    // Setting released under the mutex means the posted call cannot miss this notification between
    // checking its predicate and going to sleep.
    const std::lock_guard<std::mutex> hold (handshake->lock);
    handshake->released = true;
    handshake->changed.notify_all();
}
