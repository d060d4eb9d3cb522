#include "frame/ProcessExit.h"

#include <atomic>

// Defined by a test host only, and found in it when it exports the name: the plug-in's
// library links against nothing of the tests.
extern "C" __attribute__ ((weak, visibility ("default"))) void etork_test_point (const char* where);

namespace
{
    // Constant-initialised and never destroyed: read while the library's static objects go.
    std::atomic<bool> begun { false };
}

void processexit::begin() noexcept
{
    begun.store (true);
}

bool processexit::hasBegun() noexcept
{
    return begun.load (std::memory_order_relaxed);
}

void processexit::testPoint (const char* where) noexcept
{
    if (etork_test_point != nullptr)
        etork_test_point (where);
}
