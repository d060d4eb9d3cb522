#pragma once

// The moment a process that hosts the plug-in begins to exit (or unloads its library), as
// the editor's long work sees it: building a skin's views, painting and decoding pictures
// check hasBegun() between their steps and stop, so that an exit waits for one step of
// theirs at most rather than for the whole (docs/host-calls.md, "The guard").
#include <chrono>
#include <thread>

namespace processexit
{
    /** From now on the editor's work stops between steps. Any thread; once. */
    void begin() noexcept;

    /** Whether the process has begun to exit. Any thread; costs one atomic load. */
    bool hasBegun() noexcept;

    /** Where a test host may hold the calling thread or hear what the exit did: calls the
        host's `etork_test_point (where)` when the host process defines one, else nothing.
        The shipped plug-in behaves the same either way: a host's function may only wait or
        take note. Points: "editor: making" and "editor: going" as an editor's
        constructor and destructor begin (inside a host's call that makes or takes down
        the editor), "decode" before each picture a decoder reads, and at exit "exit: every
        thread stopped" or "exit: static objects left", after an "exit: still inside: ..."
        for each of what still ran at the deadline (a host call, a decoder, the message
        thread, the timer thread). */
    void testPoint (const char* where) noexcept;

    /** Takes `lock` if it can be had before `deadline`; false else. */
    template <typename Lockable>
    bool lockBefore (Lockable& lock, std::chrono::steady_clock::time_point deadline)
    {
        while (! lock.try_lock())
        {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        return true;
    }
}
