#pragma once

// How often the threads a plug-in brought into this process wake: each thread's voluntary
// context switches (it slept and was woken), read from /proc/self/task. The plug-in's
// threads are those not there before it was loaded. (Not by name: JUCE's names are longer
// than the 15 characters Linux keeps, and its threads go by the program's name.)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <thread>

namespace threadwakeups
{
    /** Thread id → voluntary context switches so far, for every thread of this process. */
    using Counts = std::map<long, long>;

    inline Counts read()
    {
        Counts counts;
        for (const auto& entry : std::filesystem::directory_iterator ("/proc/self/task"))
        {
            std::ifstream status (entry.path() / "status");
            for (std::string line; std::getline (status, line);)
                if (line.rfind ("voluntary_ctxt_switches:", 0) == 0)
                    counts[std::stol (entry.path().filename().string())] = std::stol (line.substr (24));
        }
        return counts;
    }

    /** The threads there are before the plug-in is loaded. A thread is made and joined
        first: ThreadSanitizer's runtime starts one of its own along with a program's first
        thread, which must not pass for the plug-in's. */
    inline Counts beforeThePlugin()
    {
        std::thread ([] {}).join();
        return read();
    }

    /** The threads that are not in `before`. */
    inline int countNew (const Counts& before)
    {
        int n = 0;
        for (const auto& [id, switches] : read())
            n += before.count (id) == 0 ? 1 : 0;
        return n;
    }

    /** How often the threads that are not in `before` woke within `window`. */
    inline long wakeUpsOfNew (const Counts& before, std::chrono::milliseconds window)
    {
        const auto start = read();
        std::this_thread::sleep_for (window);
        long total = 0;
        for (const auto& [id, switches] : read())
            if (before.count (id) == 0)
                total += switches - (start.count (id) != 0 ? start.at (id) : 0);
        return total;
    }

    /** Waits until none of the threads that are not in `before` is left; false when some
        are still there after `limit`. */
    inline bool newOnesEnd (const Counts& before, std::chrono::seconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (countNew (before) > 0)
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
        return true;
    }

    /** Makes a host's call that waits for the plug-in's message thread, on a thread of its
        own, and waits for it to return. A call still waiting after `limit` ends the process
        with a message: it holds the caller's objects, which cannot be left to it, and a
        test that hangs says less. */
    inline void returnsWithin (const char* what, std::chrono::seconds limit, const std::function<void()>& call)
    {
        std::packaged_task<void()> task (call);
        auto done = task.get_future();
        std::thread caller (std::move (task));
        if (done.wait_for (limit) != std::future_status::ready)
        {
            std::fprintf (stderr, "FAILED: %s did not return within %lld s (the plug-in's message thread never woke for it)\n",
                          what, (long long) limit.count());
            std::fflush (nullptr);
            std::_Exit (1);
        }
        caller.join();
    }
}
