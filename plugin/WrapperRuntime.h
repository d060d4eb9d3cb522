#pragma once

// The definitions of PluginRuntime and dispatchNextMessageOrSleep (WrapperLayer.h), and what
// the plug-in does before its static objects are destroyed (jucebend/AtExit.h). Included once
// per plug-in binary, by each format's entry after JUCE's wrapper source: they need JUCE's
// plug-in message thread, which that source defines.
#include "plugin/WrapperLayer.h"
#include "plugin/HostCalls.h"
#include "plugin/OwnXErrors.h"
#include "frame/ProcessExit.h"
#include "frame/SkinImages.h"
#include "jucebend/AtExit.h"
#include "jucebend/BeforeSleep.h"
#include "jucebend/QuietMessageLoop.h"
#include "jucebend/XEventQueue.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

namespace etork
{
    namespace runtime
    {
        inline thread_local bool describing = false;

        /** The loop of the plug-in's message thread. Never destroyed, like the state below:
            the thread may outlive everything else in a host that exits with instances alive. */
        inline jucebend::QuietMessageLoop& messageLoop()
        {
            static auto* loop = new jucebend::QuietMessageLoop;
            return *loop;
        }

        /** JUCE and the message thread, up while the runtime has users. */
        struct Running
        {
            juce::ScopedJuceInitialiser_GUI juce;
            std::optional<juce::SharedResourcePointer<juce::MessageThread>> messageThread; // stopped before JUCE

            Running()
            {
                if (describing)
                    return;
                // While no other thread uses JUCE (see QuietMessageLoop::attach).
                messageLoop().attach();
                messageThread.emplace();
            }

            ~Running()
            {
                if (! messageThread)
                    return;
                messageThread.reset();
                messageLoop().detach();
            }
        };

        struct State
        {
            std::mutex lock;
            int users = 0;
            std::optional<Running> running;
        };

        /** Never destroyed: a host may exit with instances alive, whose threads must not
            meet a JUCE shut down by a static destructor. */
        inline State& state()
        {
            static auto* s = new State;
            return *s;
        }

        /** Asks the message thread to leave its loop and waits for it until `deadline`:
            once the process exits it must run none of JUCE's code. Not when the calling
            thread holds the message thread still, which then waits for it for good. Host
            calls are refused by then: no runtime starts or stops meanwhile. False when the
            thread may still run at the deadline. */
        inline bool stopMessageThread (std::chrono::steady_clock::time_point deadline)
        {
            juce::MessageThread* thread = nullptr;
            {
                auto& s = state();
                std::unique_lock<std::mutex> hold (s.lock, std::defer_lock);
                if (! processexit::lockBefore (hold, deadline))
                    return false;
                if (! s.running || ! s.running->messageThread)
                    return true;
                thread = &s.running->messageThread->get();
            }
            auto* manager = juce::MessageManager::getInstanceWithoutCreating();
            if (thread == juce::Thread::getCurrentThread()
                || (manager != nullptr && manager->currentThreadHasLockedMessageManager()))
                return true;
            thread->signalThreadShouldExit();
            const auto left = std::chrono::ceil<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now());
            return thread->waitForThreadToExit ((int) std::max<std::chrono::milliseconds::rep> (0, left.count()));
        }
    }

    inline PluginRuntime::PluginRuntime()
    {
        auto& s = runtime::state();
        const std::lock_guard<std::mutex> guard (s.lock);
        if (s.users++ == 0)
            s.running.emplace();
    }

    inline PluginRuntime::~PluginRuntime()
    {
        auto& s = runtime::state();
        const std::lock_guard<std::mutex> guard (s.lock);
        if (--s.users == 0)
            s.running.reset();
    }

    inline PluginRuntime::Describing::Describing() noexcept { runtime::describing = true; }
    inline PluginRuntime::Describing::~Describing() { runtime::describing = false; }
}

/** The editor's work is told to stop between its steps; host calls are refused and the
    ones inside waited for; then the plug-in's own threads are stopped and waited for (the
    skin's decoders, the message thread, JUCE's timer thread), all within three seconds.
    When every one is done, nothing of the plug-in runs from then on but what the exiting
    thread itself calls, and the static objects go. When one is still inside at the
    deadline, they are all left in place, and the process takes them with it: none is
    destroyed under a thread that runs. docs/host-calls.md says what each call does then. */
bool jucebend::beforeStaticObjectsGo() noexcept
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (3);
    processexit::begin();
    bool everyoneLeft = true;
    const auto left = [&everyoneLeft] (bool done, const char* stillInside)
    {
        if (! done)
            processexit::testPoint (stillInside);
        everyoneLeft = everyoneLeft && done;
    };
    left (etork::HostCall::refuseFromNowOn (deadline), "exit: still inside: a host call");

    // A forked process has none of the threads: they stayed with the parent.
    if (! etork::HostCall::inForkedProcess())
    {
        left (SkinImages::stopEveryDecoder (deadline), "exit: still inside: a decoder");
        left (etork::runtime::stopMessageThread (deadline), "exit: still inside: the message thread");
        left (jucebend::timerThread::stopForGood (deadline), "exit: still inside: the timer thread");
    }

    // The host's handler goes back either way: at an unload the code of ours goes.
    OwnXErrors::giveBack();
    if (! everyoneLeft)
    {
        processexit::testPoint ("exit: static objects left");
        return false;
    }

    // What is left of JUCE runs on the exiting thread, which becomes its message thread: a
    // destructor that holds the message thread still then waits for none.
    if (auto* manager = juce::MessageManager::getInstanceWithoutCreating())
        manager->setCurrentThreadAsMessageThread();
    processexit::testPoint ("exit: every thread stopped");
    return true;
}

bool juce::dispatchNextMessageOrSleep (bool returnIfNoPendingMessages)
{
    // Told apart by the calling thread: the wrapper's own message thread, or a host's.
    auto* thread = dynamic_cast<MessageThread*> (Thread::getCurrentThread());
    if (thread != nullptr && returnIfNoPendingMessages)
        return etork::runtime::messageLoop().dispatchNext (*thread);
    // The host's thread (an LV2 UI's idle) looks at the X connection's descriptor only, and
    // returns to the host once nothing is left.
    if (dispatchNextMessageOnSystemQueue (returnIfNoPendingMessages) || jucebend::x11::readHeldEvents())
        return true;
    jucebend::beforeMessageThreadSleeps(); // the host's thread has emptied the queue
    return false;
}
