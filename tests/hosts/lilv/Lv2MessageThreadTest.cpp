// The plug-in's own message thread, in an LV2 host with no editor open: its threads sleep
// while the instance has nothing to do, wake at once for a host's call that waits for the
// message thread (a program chosen on the host's thread), and end with the last instance.
#include "Lv2Checks.h"
#include "../ThreadWakeUps.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace lv2check;

namespace
{
    // Nothing to wait for while idle: the point is that nothing happens, so the window is
    // fixed and short, and the limit (a message or two that creation posts) far below what
    // JUCE's own loop does in it: a wake-up every millisecond or so, hundreds in the window
    // even on a loaded machine.
    constexpr auto idleWindow = std::chrono::milliseconds (500);
    constexpr long mostIdleWakeUps = 10;
    constexpr auto callLimit = std::chrono::seconds (20);

    /** Chooses one of the plug-in's programs as a host does with one of its LV2 presets. */
    LV2_State_Status chooseProgram (lv2host::Instance& instance, int32_t program)
    {
        lv2host::State state;
        auto& value = state[Config::get().uri + ":Program"];
        value.type = instance.urids().map (LV2_ATOM__Int);
        value.bytes.resize (sizeof (program));
        std::memcpy (value.bytes.data(), &program, sizeof (program));
        return instance.restoreState (state);
    }

    /** A new instance, run for a block. Making one holds the plug-in's message thread still,
        which waits for that thread. */
    std::unique_ptr<lv2host::Instance> makeRunningInstance()
    {
        std::unique_ptr<lv2host::Instance> instance;
        threadwakeups::returnsWithin ("making an instance", callLimit, [&] { instance = makeInstance(); });
        if (instance != nullptr)
            instance->run (512);
        return instance;
    }

    /** The values the instance tells the host with its next block. */
    std::map<std::string, float> valuesAfterABlock (lv2host::Instance& instance)
    {
        sendGet (instance);
        instance.run (64);
        return valuesSent (instance).byName;
    }
}

TEST (Lv2MessageThread, ThePluginsThreadsSleepWhileAnInstanceIsIdle)
{
    const auto before = threadwakeups::beforeThePlugin();
    auto instance = makeRunningInstance();
    ASSERT_NE (instance, nullptr);
    ASSERT_GT (threadwakeups::countNew (before), 0) << "the plug-in runs no message thread of its own";

    EXPECT_LE (threadwakeups::wakeUpsOfNew (before, idleWindow), mostIdleWakeUps);
}

TEST (Lv2MessageThread, AProgramChosenOnTheHostsThreadIsAppliedAtOnceAndTheThreadsSleepAgain)
{
    const auto before = threadwakeups::beforeThePlugin();
    auto instance = makeRunningInstance();
    ASSERT_NE (instance, nullptr);

    // The plug-in applies a program on its message thread and holds the host's call until
    // it is done.
    LV2_State_Status first = LV2_STATE_ERR_UNKNOWN, second = LV2_STATE_ERR_UNKNOWN;
    threadwakeups::returnsWithin ("choosing program 0", callLimit, [&] { first = chooseProgram (*instance, 0); });
    const auto firstValues = valuesAfterABlock (*instance);
    threadwakeups::returnsWithin ("choosing program 1", callLimit, [&] { second = chooseProgram (*instance, 1); });
    const auto secondValues = valuesAfterABlock (*instance);
    EXPECT_EQ (first, LV2_STATE_SUCCESS);
    EXPECT_EQ (second, LV2_STATE_SUCCESS);
    EXPECT_NE (firstValues, secondValues) << "the programs were not applied";

    EXPECT_LE (threadwakeups::wakeUpsOfNew (before, idleWindow), mostIdleWakeUps);
}

TEST (Lv2MessageThread, ThePluginsThreadsEndWithTheLastInstance)
{
    const auto before = threadwakeups::beforeThePlugin();
    auto first = makeRunningInstance();
    auto second = makeRunningInstance();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    threadwakeups::returnsWithin ("removing the first instance", callLimit, [&] { first.reset(); });
    EXPECT_GT (threadwakeups::countNew (before), 0) << "the other instance lost the message thread";
    threadwakeups::returnsWithin ("removing the last instance", callLimit, [&] { second.reset(); });
    EXPECT_TRUE (threadwakeups::newOnesEnd (before, callLimit)) << threadwakeups::countNew (before) << " left";
}
