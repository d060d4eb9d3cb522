// An instance without an open editor never connects to an X display: a host on a machine
// whose display goes away (or that has none, where JUCE would try ":0.0") must not depend on
// it. The instance's whole life runs in a child of this program, whose DISPLAY names a
// display that only counts the connections made to it.
#include "Lv2Checks.h"
#include "../DisplayProbe.h"

#include <gtest/gtest.h>

using namespace lv2check;

TEST (Lv2Display, AnInstanceWithoutAnEditorNeverConnectsToTheDisplay)
{
    const auto result = displayprobe::run ({ Config::get().program, "--config=" + Config::get().file,
                                             "--gtest_also_run_disabled_tests",
                                             "--gtest_filter=Lv2Display.DISABLED_InstancesLiveWithoutAnEditor" },
                                           std::chrono::seconds (120));
    ASSERT_TRUE (result.started);
    EXPECT_EQ (result.exitCode, 0) << "the instances' lives went wrong (see the child's output above)";
    EXPECT_EQ (result.connections, 0);
}

/** Run by the test above, as a child. */
TEST (Lv2Display, DISABLED_InstancesLiveWithoutAnEditor)
{
    auto first = makeInstance();
    ASSERT_NE (first, nullptr);
    sendSet (*first, "threshold", -12.0f);
    for (uint32_t length : { 512u, 64u, 300u })
        first->run (length);
    const auto state = first->saveState();
    ASSERT_TRUE (state.has_value());

    auto second = makeInstance();
    ASSERT_NE (second, nullptr);
    ASSERT_EQ (second->restoreState (*state), LV2_STATE_SUCCESS);
    sendGet (*second);
    second->run (128);
    EXPECT_EQ (valuesSent (*second).byName.at ("threshold"), -12.0f);

    // Long enough for the plug-in's message thread to deliver what the instances posted.
    for (int i = 0; i < 50; ++i)
    {
        second->run (480);
        usleep (2000);
    }
    first->deactivate();
    second->deactivate();
}
