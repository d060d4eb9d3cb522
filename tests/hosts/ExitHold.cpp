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

    const char* point = heldPoint.load();
    if (point == nullptr || std::strcmp (where, point) != 0 || held.exchange (true))
        return;
    while (! released)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    wentOn = true;
}

void exithold::holdAt (const char* point, bool aCallReturns)
{
    waitForTheCall = aCallReturns;
    heldPoint = point;
    std::atexit (release);
}

bool exithold::holding()
{
    return held.load();
}

void exithold::callReturned()
{
    returned = true;
}

bool exithold::staticObjectsLeft()
{
    return objectsLeft.load();
}
