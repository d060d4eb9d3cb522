#include "MessageThreadLock.h"

#include <condition_variable>
#include <mutex>

namespace
{
    // JUCE keeps the thread that holds its lock in a private member, which
    // currentThreadHasLockedMessageManager() reads. C++ lets an explicit template
    // instantiation name private members, and this one hands it out here.
    template <typename Tag, typename Tag::Type member>
    struct Expose
    {
        friend typename Tag::Type memberOf (Tag) { return member; }
    };

    struct ThreadWithLock
    {
        using Type = juce::Atomic<juce::Thread::ThreadID> juce::MessageManager::*;
        friend Type memberOf (ThreadWithLock);
    };

    template struct Expose<ThreadWithLock, &juce::MessageManager::threadWithLock>;
}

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
    if (! posted)
    {
        gained = false;
        return;
    }

    std::unique_lock<std::mutex> hold (shared->lock);
    shared->changed.wait (hold, [&shared] { return shared->held; });
    manager->*memberOf (ThreadWithLock{}) = juce::Thread::getCurrentThreadId();
    handshake = std::move (shared);
}

MessageThreadLock::~MessageThreadLock()
{
    if (handshake == nullptr)
        return;
    if (auto* manager = juce::MessageManager::getInstanceWithoutCreating())
        manager->*memberOf (ThreadWithLock{}) = {};
    const std::lock_guard<std::mutex> hold (handshake->lock);
    handshake->released = true;
    handshake->changed.notify_all();
}
