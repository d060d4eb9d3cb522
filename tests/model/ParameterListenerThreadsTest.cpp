#include "model/ParameterListener.h"
#include "model/SimpleParameter.h"

#include <juce_core/juce_core.h>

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

/** Remembers whether a value past the range was ever stored by a setValue that clamps. */
struct WatchedParameter : SimpleParameter
{
    WatchedParameter() : SimpleParameter ("knee", 0.0, 1.0, 0.5) {}
    void valueChanged (double v) override
    {
        SimpleParameter::valueChanged (v);
        if (v == hostValue)
            unclampedHostValue = true;
    }
    static constexpr double hostValue = 7.0;  // past the maximum: the host's setValue stores 1
    std::atomic<bool> unclampedHostValue { false };
};

// A restore reads a stored value past the range (kept as stored) while the host sets the
// same parameter on its audio thread: the host's value is still clamped, whatever the
// restoring thread is doing at that moment.
TEST (ParameterListenerThreads, AValueSetWhileAnotherThreadReadsAStateIsStillClamped)
{
    WatchedParameter parameter;
    const auto stored = juce::parseXML ("<parameter name=\"knee\" value=\"5\"/>");
    ASSERT_NE (stored, nullptr);

    std::atomic<bool> done { false };
    std::thread restoring ([&]
    {
        for (int i = 0; i < 20000; ++i)
        {
            parameter.readFromXml (*stored, 0, nullptr, {});
            parameter.setValue (nullptr, {}, false, 0.25); // so the next read stores again
        }
        done = true;
    });

    while (! done)
    {
        parameter.setValue (nullptr, {}, false, WatchedParameter::hostValue);
        parameter.setValue (nullptr, {}, false, 0.5);
    }
    restoring.join();

    EXPECT_FALSE (parameter.unclampedHostValue.load());
    parameter.readFromXml (*stored, 0, nullptr, {});
    EXPECT_EQ (parameter.getValue(), 5.0) << "the reading thread keeps the stored value";
    EXPECT_TRUE (parameter.isClamping());
}
}
