#include "ExitHold.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace
{
    std::atomic<const char*> heldPoint { nullptr };
    std::atomic<bool> waitForTheCall { false };
    std::atomic<bool> held { false }, released { false }, wentOn { false }, returned { false }, objectsLeft { false };
    // Holds until the exit begins, or another point is reached: every thread that reaches the
    // point is held, each in a slot of its own.
    std::atomic<bool> holdEveryThread { false };
    std::atomic<const char*> releasePoint { "exit: begun" };
    constexpr int slots = 16;
    std::atomic<std::thread::id> heldThreads[slots];
    std::atomic<int> slotsTaken { 0 }, threadsHeld { 0 }, stepsAfterTheExitBegan { 0 };

    bool wasHeld (std::thread::id thread)
    {
        for (int i = 0, n = threadsHeld.load(); i < n; ++i)
            if (heldThreads[i].load() == thread)
                return true;
        return false;
    }

    void holdUntilReleased()
    {
        while (! released)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    template <typename Condition>
    bool waitUpTo20s (Condition&& happened)
    {
        for (int ms = 0; ms < 20000; ++ms, std::this_thread::sleep_for (std::chrono::milliseconds (1)))
            if (happened())
                return true;
        return false;
    }

    void release()
    {
        released = true;
        if (! held)
            return;
        std::fputs (waitUpTo20s ([] { return wentOn.load(); }) ? "the held thread went on\n" : "the held thread stayed\n",
                    stderr);
        if (waitForTheCall && waitUpTo20s ([] { return returned.load(); }))
            std::fputs ("the held call returned\n", stderr);
    }
}

// Found by the plug-in in this program, which exports it (tests/hosts/CMakeLists.txt).
extern "C" __attribute__ ((visibility ("default"))) void etork_test_point (const char* where)
{
    if (std::strncmp (where, "exit: ", 6) == 0)
        std::fprintf (stderr, "%s\n", where);
    if (std::strcmp (where, "exit: static objects left") == 0)
        objectsLeft = true;
    if (holdEveryThread)
    {
        if (std::strcmp (where, releasePoint.load()) == 0 || std::strcmp (where, "exit: begun") == 0)
            released = true;
        // The exit has waited for every thread of the plug-in, or given up on them.
        if (threadsHeld > 0 && (std::strcmp (where, "exit: every thread stopped") == 0 || std::strcmp (where, "exit: static objects left") == 0))
            std::fprintf (stderr, "the held threads took %d steps after the exit began\n", stepsAfterTheExitBegan.load());
    }

    const char* point = heldPoint.load();
    if (point == nullptr || std::strcmp (where, point) != 0)
        return;

    if (holdEveryThread)
    {
        if (released)
        {
            if (wasHeld (std::this_thread::get_id()))
                ++stepsAfterTheExitBegan;
            return;
        }
        const int slot = slotsTaken++;
        if (slot >= slots)
            std::abort(); // more threads than a check of this program makes
        heldThreads[slot] = std::this_thread::get_id();
        ++threadsHeld;
        holdUntilReleased();
        return;
    }

    if (held.exchange (true))
        return;
    holdUntilReleased();
    wentOn = true;
}

void exithold::holdAt (const char* point, bool aCallReturns)
{
    waitForTheCall = aCallReturns;
    heldPoint = point;
    std::atexit (release);
}

void exithold::holdUntilTheExitBegins (const char* point)
{
    holdUntil (point, "exit: begun");
}

void exithold::holdUntil (const char* point, const char* until)
{
    // The threads of an earlier hold have left: the editor they worked for has gone.
    heldPoint = nullptr;
    released = false;
    slotsTaken = 0;
    threadsHeld = 0;
    stepsAfterTheExitBegan = 0;
    releasePoint = until;
    holdEveryThread = true;
    heldPoint = point;
}

bool exithold::holding()
{
    return held.load() || threadsHeld.load() > 0;
}

int exithold::threadsHeldUntilTheExitBegins()
{
    return threadsHeld.load();
}

void exithold::callReturned()
{
    returned = true;
}

bool exithold::staticObjectsLeft()
{
    return objectsLeft.load();
}
