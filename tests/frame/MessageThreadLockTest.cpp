// The lock that holds the message thread still while a host's thread works on an instance
// (frame/MessageThreadLock.h), with a message thread that picks each message up as it
// arrives, as the plug-in's does. Run under ThreadSanitizer as well: JUCE's own lock in its
// place fails there (the DISABLED_ instantiation at the end).
#include "MessagePump.h"

#include "frame/MessageThreadLock.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <array>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
    constexpr int eventLimitMs = 5000;

    /** Keeps the calling thread on one core. */
    bool runOnCore (int core)
    {
        cpu_set_t cores;
        CPU_ZERO (&cores);
        CPU_SET (core, &cores);
        return pthread_setaffinity_np (pthread_self(), sizeof (cores), &cores) == 0;
    }

    /** The first core the calling thread may run on. */
    int firstCore()
    {
        cpu_set_t cores;
        CPU_ZERO (&cores);
        if (sched_getaffinity (0, sizeof (cores), &cores) == 0)
            for (int core = 0; core < CPU_SETSIZE; ++core)
                if (CPU_ISSET (core, &cores))
                    return core;
        return 0;
    }

    /** JUCE's message loop that waits in poll(): it wakes at once for each message. It runs
        on one core, which the hosts' threads of a test may share. */
    class PromptMessageThread : public juce::Thread
    {
    public:
        explicit PromptMessageThread (int c) : juce::Thread ("prompt message thread"), core (c) {}

        void run() override
        {
            onItsCore = runOnCore (core);
            juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
            started.signal();
            while (! threadShouldExit())
                juce::dispatchNextMessageOnSystemQueue (false);
        }

        const int core;
        std::atomic<bool> onItsCore { false };
        juce::WaitableEvent started;
    };

    /** JUCE's own lock, the one MessageThreadLock stands in for: for comparison only. */
    struct JucesLock
    {
        juce::MessageManagerLock lock;
        bool lockWasGained() const noexcept { return lock.lockWasGained(); }
    };

    template <typename Lock>
    class MessageThreadLocking : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (messageThread.startThread());
            ASSERT_TRUE (messageThread.started.wait (eventLimitMs));
        }

        void TearDown() override
        {
            messageThread.signalThreadShouldExit();
            juce::MessageManager::callAsync ([] {}); // its loop waits for a message
            EXPECT_TRUE (messageThread.waitForThreadToExit (eventLimitMs));
            juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        }

        PromptMessageThread messageThread { firstCore() };
    };

    /** A copy of what an object holds, read byte by byte. */
    template <typename Object>
    std::array<unsigned char, sizeof (Object)> bytesOf (const Object& object)
    {
        std::array<unsigned char, sizeof (Object)> bytes;
        std::memcpy (bytes.data(), static_cast<const void*> (&object), sizeof (Object));
        return bytes;
    }

    TYPED_TEST_SUITE_P (MessageThreadLocking);
}

TYPED_TEST_P (MessageThreadLocking, HoldsTheMessageThreadStillAndCountsAsJucesLock)
{
    std::thread ([]
    {
        juce::WaitableEvent delivered;
        {
            const TypeParam lock;
            EXPECT_TRUE (lock.lockWasGained());
            EXPECT_TRUE (juce::MessageManager::existsAndIsLockedByCurrentThread());
            juce::MessageManager::callAsync ([&delivered] { delivered.signal(); });
            // Nothing to wait for: the message must not come while the lock is held.
            EXPECT_FALSE (delivered.wait (100));
        }
        EXPECT_FALSE (juce::MessageManager::existsAndIsLockedByCurrentThread());
        EXPECT_TRUE (delivered.wait (eventLimitMs));
    }).join();
}

TYPED_TEST_P (MessageThreadLocking, TakenAndReleasedAtOnceManyTimesOnHostThreads)
{
    // As instances are made, restored and removed on several hosts' threads at once, here
    // on the message thread's core: the message thread takes each lock's message as it
    // comes, and each holder, alone, counts as holding JUCE's lock until it lets go (the
    // next holder's mark must outlive the last one's release).
    //
    // Once a holder has the lock, the message thread must be done with the holder's lock
    // object, which the holder may destroy at once. JUCE's lock lets the holder go on
    // before it has signalled the holder's event there whenever the message thread takes
    // the message before the holder starts to wait, which happens now and then, more often
    // with the threads on one core. The holder reads its lock while it holds it:
    // ThreadSanitizer reports the message thread's write as a race with that read,
    // whichever thread ran first (a plain build sees the write only when it falls between
    // the holder's two readings).
    ASSERT_TRUE (this->messageThread.onItsCore);
    const int core = this->messageThread.core;
    std::vector<std::thread> hosts;
    std::atomic<int> gained { 0 }, written { 0 }, onCore { 0 };
    for (int t = 0; t < 4; ++t)
        hosts.emplace_back ([&, core]
        {
            onCore += runOnCore (core) ? 1 : 0;
            for (int i = 0; i < 2000; ++i)
            {
                const TypeParam lock;
                const auto held = bytesOf (lock);
                if (lock.lockWasGained() && juce::MessageManager::existsAndIsLockedByCurrentThread())
                    ++gained;
                if (bytesOf (lock) != held)
                    ++written;
            }
        });
    for (auto& host : hosts)
        host.join();
    EXPECT_EQ (onCore.load(), 4);
    EXPECT_EQ (gained.load(), 8000);
    EXPECT_EQ (written.load(), 0) << "the message thread wrote into a lock its holder had";
}

REGISTER_TYPED_TEST_SUITE_P (MessageThreadLocking, HoldsTheMessageThreadStillAndCountsAsJucesLock,
                             TakenAndReleasedAtOnceManyTimesOnHostThreads);
INSTANTIATE_TYPED_TEST_SUITE_P (OwnLock, MessageThreadLocking, MessageThreadLock);
// JUCE's lock in its place, to see what ours mends: under ThreadSanitizer (scripts/test
// --sanitize thread) the second test reports a race for it. Run with
// --gtest_also_run_disabled_tests --gtest_filter='DISABLED_JucesLock*'.
INSTANTIATE_TYPED_TEST_SUITE_P (DISABLED_JucesLock, MessageThreadLocking, JucesLock);
