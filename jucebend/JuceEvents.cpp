// JUCE's events module, compiled here in place of JUCE's own juce_events.cpp (a JUCE module
// source must come first in its file), followed by what JuceEvents.h hands out of it.
#include <juce_events/juce_events.cpp>

#include "jucebend/Expose.h"
#include "jucebend/JuceEvents.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace jucebend
{
    JUCEBEND_EXPOSE_MEMBER (ThreadWithLockOf, &juce::MessageManager::threadWithLock)
    JUCEBEND_EXPOSE_TYPE (TimerThreadClass, juce::Timer::TimerThread)
    JUCEBEND_EXPOSE_MEMBER (TimersOf, &juce::Timer::TimerThread::timers)
    JUCEBEND_EXPOSE_MEMBER (CallbackArrivedOf, &juce::Timer::TimerThread::callbackArrived)

    juce::Atomic<juce::Thread::ThreadID>& threadWithLock (juce::MessageManager& manager) noexcept
    {
        return manager.*memberOf (ThreadWithLockOf{});
    }

    namespace runLoop
    {
        namespace
        {
            struct Adapter final : juce::LinuxEventLoopInternal::Listener
            {
                explicit Adapter (runLoop::Listener& l) : listener (l) {}
                void fdCallbacksChanged() override { listener.descriptorsChanged(); }
                runLoop::Listener& listener;
            };

            // Never destroyed: JUCE's run loop may call a listener until it is removed, whatever
            // the order in which static objects go.
            std::map<runLoop::Listener*, std::unique_ptr<Adapter>>& adapters()
            {
                static auto* a = new std::map<runLoop::Listener*, std::unique_ptr<Adapter>>;
                return *a;
            }
        }

        std::vector<int> descriptors() { return juce::LinuxEventLoopInternal::getRegisteredFds(); }

        void addListener (Listener& listener)
        {
            auto& adapter = adapters()[&listener];
            if (adapter == nullptr)
            {
                adapter = std::make_unique<Adapter> (listener);
                juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*adapter);
            }
        }

        void removeListener (Listener& listener)
        {
            if (const auto found = adapters().find (&listener); found != adapters().end())
            {
                juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (*found->second);
                adapters().erase (found);
            }
        }
    }

    namespace timerThread
    {
        namespace
        {
            using TimerThread = TypeOf<TimerThreadClass>;
            using Lock = TimerThread::LockType::ScopedLockType;

            /** Wakes the thread from either of its waits and waits for it to leave its loop,
                until `deadline` (or for good with none). The thread takes JUCE's timer lock
                on its way: the caller must not hold it. */
            bool stop (TimerThread& timerThread, std::optional<std::chrono::steady_clock::time_point> deadline)
            {
                auto& thread = (juce::Thread&) timerThread; // a private base of JUCE's
                thread.signalThreadShouldExit();
                (timerThread.*memberOf (CallbackArrivedOf{})).signal();
                thread.notify();
                if (! deadline)
                    return thread.waitForThreadToExit (-1);
                const auto left = std::chrono::ceil<std::chrono::milliseconds> (*deadline - std::chrono::steady_clock::now());
                return thread.waitForThreadToExit ((int) std::max<std::chrono::milliseconds::rep> (0, left.count()));
            }
        }

        void retireIfIdle()
        {
            if (! juce::MessageManager::existsAndIsCurrentThread())
                return;

            TimerThread* idle = nullptr;
            {
                const Lock lock (TimerThread::lock);
                auto* current = TimerThread::instance;
                if (current == nullptr || ! (current->*memberOf (TimersOf{})).empty())
                    return;
                // From here on a timer that starts makes a thread of its own.
                idle = std::exchange (TimerThread::instance, nullptr);
            }
            stop (*idle, std::nullopt);

            // JUCE's destructor reads the instance, which other threads write under the lock.
            const Lock lock (TimerThread::lock);
            delete idle;
        }

        bool stopForGood (std::chrono::steady_clock::time_point deadline)
        {
            // A thread that holds the lock past the deadline may run timers still.
            while (! TimerThread::lock.tryEnter())
            {
                if (std::chrono::steady_clock::now() >= deadline)
                    return false;
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
            // Kept as the instance: a timer stopped later must find itself in its list (one
            // made anew would not hold it), and one started later is noted but never called.
            auto* running = TimerThread::instance;
            TimerThread::lock.exit();
            return running == nullptr || stop (*running, deadline);
        }

        bool exists()
        {
            const Lock lock (TimerThread::lock);
            return TimerThread::instance != nullptr;
        }
    }
}
