// The loop of the plug-in's message thread (jucebend/QuietMessageLoop.h), run as JUCE's plug-in
// wrappers run theirs, on a thread of its own made JUCE's message thread: asleep while
// nothing happens, awake at once for each kind of work. The loop waits without a timeout of
// its own, so a wake-up it misses is never made up for: each wait below is for the event,
// with a limit far above any wake-up's cost only so that a missed one fails instead of
// hanging.
#include "PluginMessageThread.h"
#include "ThreadNames.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
    constexpr int eventLimitMs = 5000;

    /** The thread under test, as the system sees it. */
    class MessageThread : public PluginMessageThread
    {
    public:
        using PluginMessageThread::PluginMessageThread;

        /** Its voluntary context switches so far: each one a wake-up after sleeping. */
        long wakeUps() const
        {
            std::ifstream status (procFile ("status"));
            for (std::string line; std::getline (status, line);)
                if (line.rfind ("voluntary_ctxt_switches:", 0) == 0)
                    return std::stol (line.substr (24));
            return -1;
        }

        /** Whether it sleeps in the kernel now (its loop's wait, once it is idle). */
        bool asleep() const
        {
            std::ifstream stat (procFile ("stat"));
            const std::string line { std::istreambuf_iterator<char> (stat), std::istreambuf_iterator<char>() };
            const auto name = line.rfind (')');
            return name != std::string::npos && line.compare (name, 3, ") S") == 0;
        }
    };

    /** Signals `counted` at its `calls`-th call. */
    struct CountingTimer : juce::Timer
    {
        explicit CountingTimer (int callsToCount) : calls (callsToCount) {}

        void timerCallback() override
        {
            if (--calls == 0)
                counted.signal();
        }

        std::atomic<int> calls;
        juce::WaitableEvent counted;
    };

    class QuietMessageLoop : public ::testing::Test
    {
    protected:
        void SetUp() override { ASSERT_TRUE (thread.begin (eventLimitMs)); }
        void TearDown() override { EXPECT_TRUE (thread.end (eventLimitMs)); }

        /** Waits until the thread has handled everything posted so far and sleeps. */
        bool idle()
        {
            if (! PluginMessageThread::call ([] {}, eventLimitMs))
                return false;
            for (int ms = 0; ms < eventLimitMs; ++ms, juce::Thread::sleep (1))
                if (thread.asleep())
                    return true;
            return false;
        }

        jucebend::QuietMessageLoop loop;
        MessageThread thread { loop };
    };
}

TEST_F (QuietMessageLoop, AnIdleThreadDoesNotWake)
{
    ASSERT_TRUE (idle());

    // Nothing to wait for here: the point is that nothing happens, so the window is fixed,
    // short, and its limit far from JUCE's loop, which wakes every millisecond or so
    // (hundreds of times in this window, even on a loaded machine).
    const long before = thread.wakeUps();
    juce::Thread::sleep (300);
    EXPECT_LE (thread.wakeUps() - before, 5);
}

TEST_F (QuietMessageLoop, APostedMessageIsHandledOnTheThread)
{
    std::atomic<bool> onTheThread { false };
    juce::WaitableEvent handled;
    juce::MessageManager::callAsync ([&]
    {
        onTheThread = juce::MessageManager::getInstance()->isThisTheMessageThread()
                      && juce::Thread::getCurrentThread() == &thread;
        handled.signal();
    });
    ASSERT_TRUE (handled.wait (eventLimitMs));
    EXPECT_TRUE (onTheThread);
}

TEST_F (QuietMessageLoop, TimersRunOnTheThread)
{
    // JUCE's timer thread posts each round of timers to the message thread.
    CountingTimer timer (3);
    juce::MessageManager::callAsync ([&timer] { timer.startTimer (10); });
    EXPECT_TRUE (timer.counted.wait (eventLimitMs));
    juce::WaitableEvent stopped;
    juce::MessageManager::callAsync ([&] { timer.stopTimer(); stopped.signal(); });
    ASSERT_TRUE (stopped.wait (eventLimitMs));
}

TEST_F (QuietMessageLoop, JucesTimerThreadGoesWithTheLastTimerAndComesBackWithTheNext)
{
    for (int round = 0; round < 2; ++round)
    {
        CountingTimer timer (2);
        juce::MessageManager::callAsync ([&timer] { timer.startTimer (10); });
        ASSERT_TRUE (timer.counted.wait (eventLimitMs)) << "round " << round;
        EXPECT_EQ (countThreadsNamed ("JUCE Timer"), 1) << "round " << round;

        juce::MessageManager::callAsync ([&timer] { timer.stopTimer(); });
        // With no timer left, JUCE's thread would wake ten times a second.
        ASSERT_TRUE (idle());
        EXPECT_FALSE (jucebend::timerThread::exists()) << "round " << round;
        // Joined already; the system lists a thread a little longer.
        int left = countThreadsNamed ("JUCE Timer");
        for (int ms = 0; left > 0 && ms < eventLimitMs; ++ms, juce::Thread::sleep (1))
            left = countThreadsNamed ("JUCE Timer");
        EXPECT_EQ (left, 0) << "round " << round;
    }
}

TEST_F (QuietMessageLoop, ADescriptorRegisteredWhileItSleepsIsServed)
{
    // As the X display's connection is registered by another thread when an editor opens.
    ASSERT_TRUE (idle());
    int ends[2];
    ASSERT_EQ (pipe (ends), 0);
    juce::WaitableEvent served;
    juce::LinuxEventLoop::registerFdCallback (ends[0], [&served] (int fd)
    {
        char byte;
        [[maybe_unused]] const auto n = read (fd, &byte, 1);
        served.signal();
    });
    ASSERT_EQ (write (ends[1], "x", 1), 1);
    EXPECT_TRUE (served.wait (eventLimitMs));

    juce::LinuxEventLoop::unregisterFdCallback (ends[0]);
    close (ends[0]);
    close (ends[1]);
}

TEST_F (QuietMessageLoop, AskingTheThreadToExitEndsItsLoop)
{
    ASSERT_TRUE (idle());
    // As the wrappers stop it: the request alone, no message posted with it.
    thread.signalThreadShouldExit();
    EXPECT_TRUE (thread.waitForThreadToExit (eventLimitMs));
}
