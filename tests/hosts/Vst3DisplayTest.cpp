// A VST3 component and controller without an editor never connect to an X display, also
// restoring a state that stores the skin's scale. Their lives run in a child of this
// program, straight through the plug-in's factory (this host's own JUCE opens no window),
// with DISPLAY naming a display that only counts connections.
#include "DisplayProbe.h"
#include "Vst3Module.h"

#include <gtest/gtest.h>

#include <climits>
#include <unistd.h>

TEST (Vst3Display, AComponentWithoutAnEditorNeverConnectsToTheDisplay)
{
    char self[PATH_MAX] = {};
    ASSERT_GT (readlink ("/proc/self/exe", self, sizeof (self) - 1), 0);
    const auto result = displayprobe::run ({ self, "--config=" + HostCheckConfig::get().file.getFullPathName().toStdString(),
                                             "--with-display", "--gtest_also_run_disabled_tests",
                                             "--gtest_filter=Vst3Display.DISABLED_ComponentsLiveWithoutAnEditor" },
                                           std::chrono::seconds (120));
    ASSERT_TRUE (result.started);
    EXPECT_EQ (result.exitCode, 0) << "the components' lives went wrong (see the child's output above)";
    EXPECT_EQ (result.connections, 0);
}

/** Run by the test above, as a child. */
TEST (Vst3Display, DISABLED_ComponentsLiveWithoutAnEditor)
{
    Vst3Module module;
    ASSERT_NE (module.factory, nullptr) << "cannot enter " << module.binary.getFullPathName();
    Steinberg::TUID componentId;
    ASSERT_TRUE (module.findComponent (componentId));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (liveAComponentsLife (*module.factory, componentId), "");
    // Larger than the room any screen leaves the skin (this child has none): kept as stored.
    EXPECT_EQ (restoreAStoredScale (*module.factory, componentId, "2.25"), "");
}
