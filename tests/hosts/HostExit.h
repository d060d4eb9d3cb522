#pragma once

// A host that calls exit() while its other threads are inside the plug-in, as a host may quit
// while an autosave or a session load runs: the child process of a death test. Host threads
// loop one kind of call, and the main thread exits at a moment that differs from round to
// round. Each child must exit with its code, neither killed by a signal nor hanging.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include <unistd.h>

namespace hostexit
{
    enum class Call { save, restore, instantiate };

    inline std::string nameOf (Call call)
    {
        return call == Call::save ? "save" : call == Call::restore ? "restore" : "instantiate";
    }

    constexpr int hostThreads = 3;
    constexpr int rounds = 24;
    constexpr int notSetUp = 2; // a child's exit code when its host could not load or set up the plug-in

    /** Moments spread over the first 40 ms of calling, the same in every run. */
    inline std::chrono::microseconds exitDelay (int round)
    {
        return std::chrono::microseconds ((round * 7919) % 40000);
    }

    /** Starts the host threads, each running `loop` for ever (calling `called` after each
        call it made); `delay` after each has made its first call, exits the process with
        code 0. The host's objects are left alive, as a host that quits without tearing down
        leaves them. */
    [[noreturn]] inline void exitWhileCalling (const std::function<void (const std::function<void()>& called)>& loop,
                                               std::chrono::microseconds delay)
    {
        auto* started = new std::atomic<int> { 0 };
        for (int t = 0; t < hostThreads; ++t)
            std::thread ([loop, started]
            {
                bool first = true;
                loop ([&]
                {
                    if (std::exchange (first, false))
                        ++*started;
                });
            }).detach();
        while (started->load() < hostThreads)
            std::this_thread::yield();
        std::this_thread::sleep_for (delay);

        // An exit that hangs fails the round instead of the whole run.
        alarm (60);
        std::exit (0);
    }

    /** One child per round, `child (call, exitDelay (round))`: each must exit with code 0. */
    inline void expectEveryRoundToExitCleanly (Call call, void (*child) (Call, std::chrono::microseconds))
    {
        GTEST_FLAG_SET (death_test_style, "threadsafe");
        for (int round = 0; round < rounds; ++round)
        {
            const auto delay = exitDelay (round);
            EXPECT_EXIT (child (call, delay), ::testing::ExitedWithCode (0), "")
                << nameOf (call) << ", round " << round << ", exit after " << delay.count() << " µs";
        }
    }
}
