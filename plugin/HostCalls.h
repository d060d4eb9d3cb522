#pragma once

// A host that exits while another of its threads is inside the plug-in: exit() destroys the
// library's static objects (JUCE's string pool among them) while that thread goes on using
// them. LV2 and VST3 let a host quit while an autosave or a session load runs.
// docs/host-calls.md lists every call and what happens to it at exit.
#include <atomic>
#include <chrono>
#include <thread>

#include <pthread.h>

namespace etork
{
    /** Held for the length of each call a host makes into the plug-in (every one that
        Vst3HostCalls.h and Lv2HostCalls.h list as held), the audio thread's run() and
        process() aside: those neither wait nor count.

        Before the first of the library's static objects is destroyed, whether the process
        exits or the library is unloaded, refuseFromNowOn() runs (WrapperRuntime.h): calls
        coming later return at once, and the calls inside on other threads are waited for. A
        call must then return at once with a harmless result (nothing made, nothing stored
        or changed).

        Costs two atomic operations and never waits: hosts may call on any thread. */
    class HostCall
    {
    public:
        HostCall() noexcept
        {
            // Counted first and the mark read after it, while refuseFromNowOn() marks and
            // then counts (both in one total order): either this call sees the mark, or it
            // is seen inside and waited for.
            inside.fetch_add (1);
            entered = ! refusing.load();
            if (entered)
                ++ownCalls;
            else
                inside.fetch_sub (1);
        }

        ~HostCall()
        {
            if (entered)
            {
                --ownCalls;
                inside.fetch_sub (1);
            }
        }

        HostCall (const HostCall&) = delete;
        HostCall& operator= (const HostCall&) = delete;

        /** False once the process exits (or the library is unloaded): return at once. */
        explicit operator bool() const noexcept { return entered; }

        /** Refuses every later call and waits until the calls of other threads have left,
            or until `deadline` at most: an exit is never held up longer than that, even by a
            call that waits on the exiting thread. The calling thread's own calls are not
            waited for: a host may exit from inside one (from a callback the plug-in calls).
            False when a call of another thread was still inside at the deadline. */
        static bool refuseFromNowOn (std::chrono::steady_clock::time_point deadline) noexcept
        {
            refusing.store (true);
            for (;;)
            {
                if (inside.load() <= ownCalls)
                    return true;
                if (std::chrono::steady_clock::now() >= deadline)
                    return false;
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
        }

        /** Whether this process was forked from another while the library was loaded: its
            threads stayed behind with the parent. */
        static bool inForkedProcess() noexcept { return forked.load(); }

    private:
        bool entered;

        // Constant-initialised and never destroyed: no static object of the library may
        // outlive them.
        static inline std::atomic<int> inside { 0 };
        static inline std::atomic<bool> refusing { false };
        static inline std::atomic<bool> forked { false };
        static inline thread_local int ownCalls = 0;

        /** A forked process has only the thread that forked, and of the calls in progress
            only that thread's: the others stay behind in the parent. */
        static void startAfterFork() noexcept
        {
            inside.store (ownCalls);
            forked.store (true);
        }

        static inline const int forkHandler = pthread_atfork (nullptr, nullptr, startAfterFork);
    };

    /** `call()` as a host call; `refused()` once the process exits. */
    template <typename Call, typename Refused>
    auto hold (Call&& call, Refused&& refused)
    {
        const HostCall hostCall;
        return hostCall ? call() : refused();
    }
}
