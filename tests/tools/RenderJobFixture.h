#pragma once

// A render over the probe effect, in a folder of its own: the fixture of the command-line
// host's tests.
#include "ProbeProcessor.h"
#include "RenderJob.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

/** A temporary folder and the probe effect behind the command-line host. */
class RenderJobTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("etork-render-test-" + juce::Uuid().toString());
        ASSERT_TRUE (folder.createDirectory());
        hooks.create = [this]
        {
            ++created;
            return std::make_unique<ProbeProcessor>();
        };
        hooks.readReduction = [] (juce::AudioProcessor& p, double) { return static_cast<ProbeProcessor&> (p).takePeakReduction(); };
    }

    void TearDown() override { folder.deleteRecursively(); }

    RenderSettings settingsFor (const juce::String& input, const juce::String& output)
    {
        RenderSettings s;
        if (input.isNotEmpty())
            s.input = folder.getChildFile (input);
        s.output = folder.getChildFile (output);
        s.demoSeconds = 0.5;
        return s;
    }

    /** Writes a mono 32-bit float WAV holding one impulse. */
    juce::File writeImpulse (const juce::String& name, int length, int at, float height)
    {
        juce::AudioBuffer<float> b (1, length);
        b.clear();
        b.setSample (0, at, height);
        const auto file = folder.getChildFile (name);
        EXPECT_TRUE (AudioFiles::write (file, b, 44100.0).isEmpty());
        return file;
    }

    static AudioFiles::Audio readBack (const juce::File& file)
    {
        AudioFiles::Audio audio;
        EXPECT_TRUE (AudioFiles::read (file, audio).isEmpty()) << file.getFullPathName();
        return audio;
    }

    juce::File folder;
    PluginHooks hooks;
    int created = 0;
};

/** Every name below a folder, with a file's bytes or a link's text. */
inline std::map<std::string, std::string> treeOf (const juce::File& folder)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> tree;
    const fs::path root (folder.getFullPathName().toStdString());
    for (const auto& entry : fs::recursive_directory_iterator (root))
    {
        const auto name = entry.path().lexically_relative (root).string();
        if (entry.is_symlink())
            tree[name] = "-> " + fs::read_symlink (entry.path()).string();
        else if (entry.is_regular_file())
            tree[name] = juce::File (entry.path().string()).loadFileAsString().toStdString();
        else
            tree[name] = "folder";
    }
    return tree;
}
