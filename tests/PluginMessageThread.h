#pragma once

// A message thread as the plug-in's wrappers run theirs (jucebend/QuietMessageLoop.h): the
// loop under test in place of JUCE's, on a thread of its own made JUCE's message thread.
#include "jucebend/QuietMessageLoop.h"

#include <atomic>
#include <memory>
#include <string>

#include <sys/syscall.h>
#include <unistd.h>

class PluginMessageThread : public juce::Thread
{
public:
    explicit PluginMessageThread (jucebend::QuietMessageLoop& l) : juce::Thread ("message thread under test"), loop (l) {}

    /** Has the loop hear of JUCE's descriptors and starts the thread; true once it runs. While
        no other thread uses JUCE. */
    bool begin (int timeoutMs = 5000)
    {
        loop.attach();
        return startThread() && started.wait (timeoutMs);
    }

    /** Stops the thread and lets the loop go; the calling thread is JUCE's message thread
        again. True when the thread ended within `timeoutMs`. */
    bool end (int timeoutMs = 5000)
    {
        // A message besides the request, so that the thread ends even where the request
        // alone does not wake it.
        signalThreadShouldExit();
        juce::MessageManager::callAsync ([] {});
        const bool ended = waitForThreadToExit (timeoutMs);
        stopThread (timeoutMs);
        loop.detach();
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        return ended;
    }

    void run() override
    {
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        id = (long) syscall (SYS_gettid);
        started.signal();
        while (! threadShouldExit())
            if (! loop.dispatchNext (*this))
                juce::Thread::sleep (1); // what JUCE's loop does when nothing was there
    }

    /** Runs `call` on the thread and waits until it has returned, `timeoutMs` at most;
        false when it had not by then. */
    template <typename Call>
    static bool call (Call call, int timeoutMs = 5000)
    {
        // Owned by the message too: a call that comes after the wait gave up finds both.
        auto done = std::make_shared<juce::WaitableEvent>();
        juce::MessageManager::callAsync ([call = std::move (call), done]() mutable { call(); done->signal(); });
        return done->wait (timeoutMs);
    }

    /** Polls `condition` on the calling thread, which is not JUCE's message thread while
        this one runs, for `timeoutMs` at most; returns it. */
    template <typename Condition>
    static bool waitUntil (Condition&& condition, int timeoutMs = 5000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (! condition() && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (1);
        return condition();
    }

    /** A file of /proc about the thread. */
    std::string procFile (const char* name) const
    {
        return "/proc/self/task/" + std::to_string (id.load()) + "/" + name;
    }

    juce::WaitableEvent started;

private:
    jucebend::QuietMessageLoop& loop;
    std::atomic<long> id { 0 };
};
