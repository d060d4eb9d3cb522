// The first instance of a host process: a host that loads one instance per process (as LV2
// hosts do) meets only this one, and its settings must have their texts from the start.
#include "PluginFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    constexpr const char* freshProcessVariable = "ETORK_FRESH_PROCESS";

    /** The texts as the shipped text table holds them. */
    juce::var shippedTextTable()
    {
        const auto file = juce::File (ETORK_SHIPPED_DATA_DIR).getChildFile ("e-tork/translation.json");
        return juce::JSON::parse (file.loadFileAsString());
    }

    // Started by the test below in a process of its own: the instance it makes is the first
    // of its process.
    TEST (FirstInstanceOfAProcess, itsSettingsHaveTheirHelpTexts)
    {
        if (juce::SystemStats::getEnvironmentVariable (freshProcessVariable, {}).isEmpty())
            GTEST_SKIP() << "runs only in a fresh process, which the test inAFreshProcess starts";

        TemporaryDataFolders folders;
        const ScopedShippedDataFolder shipped (juce::File (ETORK_SHIPPED_DATA_DIR));
        PluginInstance plugin (false);

        const auto table = shippedTextTable();
        const auto power = table["default"]["14"].toString();
        const auto compensate = table["shared"]["compensateLatencyBypass"].toString();
        ASSERT_TRUE (power.isNotEmpty());
        ASSERT_TRUE (compensate.isNotEmpty());

        EXPECT_EQ (plugin.frame().getPower().getHelpText(), power);
        EXPECT_EQ (plugin.frame().getCompensate().getHelpText(), compensate);
        EXPECT_EQ (plugin.element().getDryParameter().getHelpText(), table["shared"]["dryThrough"].toString());
    }

    TEST (FirstInstanceOfAProcess, inAFreshProcess)
    {
        const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
        setenv (freshProcessVariable, "1", 1);
        juce::ChildProcess child;
        const bool started = child.start (juce::StringArray { self.getFullPathName(),
                                                              "--gtest_filter=FirstInstanceOfAProcess.itsSettingsHaveTheirHelpTexts" });
        unsetenv (freshProcessVariable);
        ASSERT_TRUE (started);

        const auto output = child.readAllProcessOutput();
        ASSERT_TRUE (child.waitForProcessToFinish (60000));
        EXPECT_EQ (child.getExitCode(), 0u) << output;
        EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test")) << output;
    }
}
