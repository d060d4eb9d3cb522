#pragma once

// A host that exits while another of its threads is inside the plug-in: exit() destroys the
// library's static objects (JUCE's string pool among them) while that thread goes on using
// them. LV2 and VST3 let a host quit while an autosave or a session load runs.
#include <atomic>
#include <chrono>
#include <thread>

namespace etork
{
    /** Held for the length of each call a host makes into the plug-in on its own threads
        (instances made, set up, saved, restored and deleted; editors made), the audio
        thread's run() and process() aside: those neither wait nor count.

        Before the first of the library's static objects is destroyed, whether the process
        exits or the library is unloaded, refuseFromNowOn() runs (WrapperRuntime.h): calls
        coming later return at once, and the calls inside are waited for. A call must then
        return at once with a harmless result (nothing made, nothing stored or changed).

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
            if (! entered)
                inside.fetch_sub (1);
        }

        ~HostCall()
        {
            if (entered)
                inside.fetch_sub (1);
        }

        HostCall (const HostCall&) = delete;
        HostCall& operator= (const HostCall&) = delete;

        /** False once the process exits (or the library is unloaded): return at once. */
        explicit operator bool() const noexcept { return entered; }

        /** Refuses every later call and waits until the calls inside have left, or for
            `bound` at most: an exit is never held up longer than that, even by a call that
            waits on the exiting thread. Only its first call waits; later ones return at once. */
        static void refuseFromNowOn (std::chrono::milliseconds bound = std::chrono::seconds (3)) noexcept
        {
            if (refusing.exchange (true))
                return;
            const auto end = std::chrono::steady_clock::now() + bound;
            while (inside.load() > 0 && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

    private:
        bool entered;

        // Constant-initialised and never destroyed: no static object of the library may
        // outlive them.
        static inline std::atomic<int> inside { 0 };
        static inline std::atomic<bool> refusing { false };
    };
}
