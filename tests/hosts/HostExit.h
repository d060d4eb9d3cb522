#pragma once

// A host that calls exit() while its other threads are inside the plug-in, as a host may quit
// while an autosave or a session load runs: the child process of a death test. Host threads
// loop one kind of call, and the main thread exits at a moment that differs from round to
// round. Each child must exit with its code, neither killed by a signal nor hanging.
#include "ExitHold.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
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

    /** Moments spread over the first 300 ms after an editor was first opened, the same in
        every run. */
    inline std::chrono::microseconds editorMoment (int round)
    {
        return std::chrono::microseconds ((round * 104729) % 300000);
    }

    /** Waits until `happened`, for 20 s at most: a child that waits longer exits with code 4,
        so that a round that hangs before its exit says so. */
    template <typename Condition>
    void waitFor (Condition&& happened)
    {
        for (int ms = 0; ! happened(); ++ms, std::this_thread::sleep_for (std::chrono::milliseconds (1)))
            if (ms > 20000)
                std::_Exit (4);
    }

    inline std::atomic<std::chrono::steady_clock::time_point> exitBegan;

    /** Exits the process with code 0, the host's objects left alive as a host that quits
        without tearing down leaves them. */
    [[noreturn]] inline void exitNow()
    {
        // An exit that hangs fails the round instead of the whole run.
        alarm (60);
        exitBegan = std::chrono::steady_clock::now();
        std::exit (0);
    }

    /** The number of this process's threads named `name` now (as Linux keeps it: 15
        characters at most). */
    inline int countThreadsNamed (const std::string& name)
    {
        int n = 0;
        for (const auto& task : std::filesystem::directory_iterator ("/proc/self/task"))
        {
            std::string comm;
            std::getline (std::ifstream (task.path() / "comm"), comm);
            n += comm == name ? 1 : 0;
        }
        return n;
    }

    /** Registered before the plug-in's library is loaded, so that it runs once the library's
        static objects are gone: none of the plug-in's own threads may run then (its message
        thread, JUCE's timer thread, the skin's decoders). They are waited for before the
        first of those objects goes; the system lists a thread that ended a moment longer.
        Exits with code 3 when one is left. Says how long the exit took until then. A
        machine slowed to a crawl may keep one past the exit's deadline: the objects then
        stay in place for it (ExitHold.h says so), and it may run. */
    inline void failIfAPluginThreadRunsAtExit()
    {
        std::fprintf (stderr, "the exit took %lld ms\n",
                      (long long) std::chrono::duration_cast<std::chrono::milliseconds> (
                          std::chrono::steady_clock::now() - exitBegan.load()).count());
        if (exithold::staticObjectsLeft())
            return;
        for (const char* name : { "JUCE Plugin Mes", "JUCE Timer", "skinloader" })
        {
            int ms = 0;
            while (countThreadsNamed (name) > 0 && ++ms < 2000)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            if (ms >= 2000)
            {
                std::fprintf (stderr, "\"%s\" still runs once the library's static objects are gone\n", name);
                std::_Exit (3);
            }
        }
    }

    /** Starts a host thread that opens an editor, leaves it open for about 20 ms and closes
        it, for ever: `openAndClose` does one round, calls `opened` once the editor is open,
        and returns false when the plug-in would not open it (the exit has begun). Exits the
        process with code 0 `delay` after the first editor opened. */
    [[noreturn]] inline void exitWhileAHostThreadOpensAndClosesAnEditor (
        const std::function<bool (const std::function<void()>& opened)>& openAndClose, std::chrono::microseconds delay)
    {
        auto* opened = new std::atomic<bool> { false };
        std::thread ([openAndClose, opened]
        {
            while (openAndClose ([opened] { *opened = true; }))
                ;
            for (;;)
                pause();
        }).detach();
        waitFor ([opened] { return opened->load(); });
        std::this_thread::sleep_for (delay);
        exitNow();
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
        exitNow();
    }

    /** A thread of the plug-in held at one of its test points (ExitHold.h) past the exit's
        deadline: in the making of the editor, in its closing (both inside a host's call), or
        a skin decoder. */
    struct Hold
    {
        const char* name;
        const char* point;
        bool inAHostCall;
        bool closesTheEditor;
    };

    inline const Hold holds[] = {
        { "editorMade", "editor: making", true, false },
        { "editorClosed", "editor: going", true, true },
        { "decoder", "decode", false, false },
    };

    inline void PrintTo (const Hold& hold, std::ostream* out)
    {
        *out << hold.name;
    }

    /** What the standard error says of an exit that left the static objects in place for a
        held thread, which then went on (and returned from its call) unharmed. */
    inline std::string pastTheDeadline (const Hold& hold)
    {
        return std::string ("exit: static objects left.*the held thread went on") + (hold.inAHostCall ? ".*the held call returned" : "");
    }

    /** Holds the plug-in's first thread that reaches `hold.point` past the exit's deadline
        (ExitHold.h): `load` loads the plug-in once the hold is set and gives what a host
        thread then does (open the editor, and close it when told); the main thread exits
        once a thread is held. */
    [[noreturn]] inline void exitWithAThreadHeld (const Hold& hold,
                                                  const std::function<std::function<void (bool close)>()>& load)
    {
        exithold::holdAt (hold.point, hold.inAHostCall);
        const auto openEditor = load();
        std::thread ([openEditor, close = hold.closesTheEditor]
        {
            openEditor (close);
            exithold::callReturned();
            for (;;)
                pause();
        }).detach();
        waitFor (exithold::holding);
        exitNow();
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
