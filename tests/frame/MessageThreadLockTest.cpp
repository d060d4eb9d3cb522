// The lock that holds the message thread still while a host's thread works on an instance
// (frame/MessageThreadLock.h), with a message thread that picks each message up as it
// arrives, as the plug-in's does.
#include "MessagePump.h"

#include "frame/MessageThreadLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
    constexpr int eventLimitMs = 5000;

    /** JUCE's message loop that waits in poll(): it wakes at once for each message. */
    class PromptMessageThread : public juce::Thread
    {
    public:
        PromptMessageThread() : juce::Thread ("prompt message thread") {}

        void run() override
        {
            juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
            started.signal();
            while (! threadShouldExit())
                juce::dispatchNextMessageOnSystemQueue (false);
        }

        juce::WaitableEvent started;
    };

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

        PromptMessageThread messageThread;
    };
}

TEST_F (MessageThreadLocking, HoldsTheMessageThreadStillAndCountsAsJucesLock)
{
    std::thread ([]
    {
        juce::WaitableEvent delivered;
        {
            const MessageThreadLock lock;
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

TEST_F (MessageThreadLocking, TakenAndReleasedAtOnceManyTimesOnHostThreads)
{
    // As instances are made, restored and removed on several hosts' threads at once: the
    // message thread takes each lock's message as it comes, and each holder, alone, counts
    // as holding JUCE's lock until it lets go (the next holder's mark must outlive the last
    // one's release).
    std::vector<std::thread> hosts;
    std::atomic<int> gained { 0 };
    for (int t = 0; t < 4; ++t)
        hosts.emplace_back ([&gained]
        {
            for (int i = 0; i < 2000; ++i)
            {
                const MessageThreadLock lock;
                if (lock.lockWasGained() && juce::MessageManager::existsAndIsLockedByCurrentThread())
                    ++gained;
            }
        });
    for (auto& host : hosts)
        host.join();
    EXPECT_EQ (gained.load(), 8000);
}
