// The VST3 build's own message thread, in a host that opens no editor (components and
// controllers made straight through the plug-in's factory): its threads sleep while an
// instance has nothing to do, wake at once for a host's call that waits for the message
// thread (a program chosen on the host's thread), and end with the last instance.
#include "ThreadWakeUps.h"
#include "Vst3Module.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace Steinberg;

namespace
{
    // As in the LV2 checks (lilv/Lv2MessageThreadTest.cpp): nothing to wait for while idle,
    // so a fixed short window, with a limit far below JUCE's own loop (hundreds in it).
    constexpr auto idleWindow = std::chrono::milliseconds (500);
    constexpr long mostIdleWakeUps = 10;
    constexpr auto callLimit = std::chrono::seconds (20);

    std::optional<Vst::ParameterInfo> programParameter (Vst::IEditController& controller)
    {
        for (int32 i = 0; i < controller.getParameterCount(); ++i)
            if (Vst::ParameterInfo info {}; controller.getParameterInfo (i, info) == kResultOk
                                            && (info.flags & Vst::ParameterInfo::kIsProgramChange) != 0)
                return info;
        return std::nullopt;
    }

    /** The controller's values of every parameter but the program. */
    std::vector<Vst::ParamValue> valuesOf (Vst::IEditController& controller)
    {
        std::vector<Vst::ParamValue> values;
        for (int32 i = 0; i < controller.getParameterCount(); ++i)
            if (Vst::ParameterInfo info {}; controller.getParameterInfo (i, info) == kResultOk
                                            && (info.flags & Vst::ParameterInfo::kIsProgramChange) == 0)
                values.push_back (controller.getParamNormalized (info.id));
        return values;
    }

    class Vst3MessageThread : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            before = threadwakeups::beforeThePlugin();
            module.emplace();
            ASSERT_NE (module->factory, nullptr) << "cannot enter " << module->binary.getFullPathName();
            ASSERT_TRUE (module->findComponent (componentId));
        }

        /** A component's life (liveAComponentsLife) on a thread of its own: making and
            removing one waits for the plug-in's message thread. */
        std::string live (const std::function<std::string (Vst::IEditController&)>& whileConnected)
        {
            std::string problem;
            threadwakeups::returnsWithin ("a component's life", callLimit,
                                          [&] { problem = liveAComponentsLife (*module->factory, componentId, whileConnected); });
            return problem;
        }

        threadwakeups::Counts before; // the threads there were before the plug-in came
        std::optional<Vst3Module> module;
        TUID componentId {};
    };
}

TEST_F (Vst3MessageThread, ThePluginsThreadsSleepWhileAnInstanceIsIdle)
{
    int threads = 0;
    long wakeUps = -1;
    EXPECT_EQ (live ([&] (Vst::IEditController&)
    {
        threads = threadwakeups::countNew (before);
        wakeUps = threadwakeups::wakeUpsOfNew (before, idleWindow);
        return std::string();
    }), "");
    ASSERT_GT (threads, 0) << "the plug-in runs no message thread of its own";
    EXPECT_LE (wakeUps, mostIdleWakeUps);
}

TEST_F (Vst3MessageThread, AProgramChosenOnTheHostsThreadIsAppliedAtOnceAndTheThreadsSleepAgain)
{
    long wakeUps = -1;
    EXPECT_EQ (live ([&] (Vst::IEditController& controller) -> std::string
    {
        const auto program = programParameter (controller);
        if (! program || program->stepCount < 1)
            return "no program parameter";

        // The plug-in applies a program on its message thread and holds the host's call
        // until it is done.
        threadwakeups::returnsWithin ("choosing program 0", callLimit, [&] { controller.setParamNormalized (program->id, 0.0); });
        const auto first = valuesOf (controller);
        threadwakeups::returnsWithin ("choosing program 1", callLimit,
                                      [&] { controller.setParamNormalized (program->id, 1.0 / program->stepCount); });
        if (valuesOf (controller) == first)
            return "the programs were not applied";

        wakeUps = threadwakeups::wakeUpsOfNew (before, idleWindow);
        return {};
    }), "");
    EXPECT_LE (wakeUps, mostIdleWakeUps);
}

TEST_F (Vst3MessageThread, ThePluginsThreadsEndWithTheLastInstance)
{
    int threads = 0;
    EXPECT_EQ (live ([&] (Vst::IEditController&)
    {
        threads = threadwakeups::countNew (before);
        return std::string();
    }), "");
    EXPECT_GT (threads, 0) << "the plug-in runs no message thread of its own";
    EXPECT_TRUE (threadwakeups::newOnesEnd (before, callLimit)) << threadwakeups::countNew (before) << " left";
}
