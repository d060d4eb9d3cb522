#include "model/ParameterListener.h"
#include "model/SimpleParameter.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

namespace
{
struct CountingListener : ParameterListener
{
    void parameterChanged (Parameter*, VEXOHistory*) override { calls.fetch_add (1, std::memory_order_relaxed); }
    std::atomic<int> calls { 0 };
};

// A host sets values on its audio thread while an editor on the message thread adds and
// removes controls: every change must reach a listener that stays registered throughout,
// whatever the others do to the listener array meanwhile.
TEST (ParameterListenerThreads, HostChangesReachEveryListenerWhileOthersComeAndGo)
{
    SimpleParameter parameter ("threshold", -24.0, 0.0, 0.0);
    CountingListener permanent;
    parameter.addParameterListener (&permanent);

    constexpr int changes = 20000;
    std::atomic<bool> done { false };
    std::thread host ([&]
    {
        for (int i = 1; i <= changes; ++i)
            parameter.setValue (nullptr, {}, false, (i % 2 == 0) ? -12.0 : -6.0);
        done = true;
    });

    std::array<CountingListener, 64> transient;
    while (! done)
    {
        for (auto& l : transient)
            parameter.addParameterListener (&l);
        for (auto& l : transient)
            parameter.removeParameterListener (&l);
    }
    host.join();

    EXPECT_EQ (permanent.calls.load(), changes);
    EXPECT_EQ (parameter.getNumParameterListeners(), 1);
}
}
