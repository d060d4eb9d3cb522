// What has no editor never connects to an X display: etork-render, whatever it is asked
// (a render must not end because an X server went away), and JUCE's helper that writes the
// LV2 description at build time (a build needs no display). Each runs as a child whose
// DISPLAY names a display that only counts the connections made to it.
#include "DisplayProbe.h"
#include "HostedPlugin.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    /** A state as a project keeps it once an editor was open: the skin's scale stored, here
        one larger than the room any screen would leave the skin. */
    constexpr const char* stateWithAStoredScale =
        "<e-tork guiw=\"900\" guih=\"556\">"
        "<presetlistbase type=\"e-tork\">"
        "<preset type=\"e-tork\" skin=\"default\" uiscale=\"2.25\" showPopups=\"1\" presetName=\"(select e-tork preset)\">"
        "<parameters name=\"parameters\"><parameter name=\"threshold\" value=\"-6\"/></parameters>"
        "</preset></presetlistbase></e-tork>";

    /** A preset exported with the product's settings, the stored scale among them. */
    constexpr const char* presetWithAStoredScale =
        "<preset type=\"e-tork\" skin=\"default\" uiscale=\"2.25\" presetName=\"mine\">"
        "<parameters name=\"parameters\"><parameter name=\"knee\" value=\"0.5\"/></parameters></preset>";

    bool writeInput (const juce::File& file)
    {
        juce::AudioBuffer<float> signal (2, 4800);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < signal.getNumSamples(); ++i)
                signal.setSample (ch, i, 0.9f * std::sin (0.05f * (float) i));
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), 48000.0,
                                                                              2, 24, {}, 0));
        return writer != nullptr && writer->writeFromAudioSampleBuffer (signal, 0, signal.getNumSamples());
    }

    struct RenderCase
    {
        const char* label;
        std::vector<std::string> options;   // {state}, {preset} and {input} name the files made here
        bool writes;                        // an audio file
    };

    void PrintTo (const RenderCase& c, std::ostream* os) { *os << c.label; }

    class RenderWithoutDisplay : public ::testing::TestWithParam<RenderCase> {};
}

TEST_P (RenderWithoutDisplay, ConnectsToNoDisplay)
{
    const auto& config = HostCheckConfig::get();
    const auto folder = config.workFolder.getChildFile ("render-without-display").getChildFile (GetParam().label);
    folder.deleteRecursively();
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (folder.getChildFile ("state.xml").replaceWithText (stateWithAStoredScale));
    ASSERT_TRUE (folder.getChildFile ("preset.xml").replaceWithText (presetWithAStoredScale));
    ASSERT_TRUE (writeInput (folder.getChildFile ("input.wav")));

    const auto output = folder.getChildFile ("output.wav");
    std::vector<std::string> arguments { config.renderTool.getFullPathName().toStdString() };
    for (const auto& option : GetParam().options)
    {
        const std::string name = option == "{state}" ? "state.xml" : option == "{preset}" ? "preset.xml" : option == "{input}" ? "input.wav" : "";
        arguments.push_back (name.empty() ? option : folder.getChildFile (name).getFullPathName().toStdString());
    }
    arguments.insert (arguments.end(), { "-o", output.getFullPathName().toStdString() });

    const auto result = displayprobe::run (arguments, std::chrono::seconds (120));
    ASSERT_TRUE (result.started);
    EXPECT_EQ (result.exitCode, 0);
    EXPECT_EQ (result.connections, 0);
    EXPECT_EQ (output.existsAsFile(), GetParam().writes);
}

INSTANTIATE_TEST_SUITE_P (
    Options, RenderWithoutDisplay,
    ::testing::Values (RenderCase { "demoSignal", { "--seconds", "0.2" }, true },
                       RenderCase { "stateWithAStoredScale", { "--state", "{state}", "--seconds", "0.2" }, true },
                       RenderCase { "presetFileWithAStoredScale", { "--preset", "{preset}", "{input}" }, true },
                       RenderCase { "factoryPresetByName", { "--preset", "drum bus", "--seconds", "0.2" }, true },
                       RenderCase { "settingsByName", { "--set", "threshold=-6", "--set", "realtime.ratio=x2", "-b", "64",
                                                        "{input}" }, true },
                       RenderCase { "offlineUncompensated", { "--offline", "--no-compensate", "--rate", "44100",
                                                              "--channels", "1", "--seconds", "0.2" }, true },
                       RenderCase { "describe", { "--describe", "--state", "{state}" }, false },
                       RenderCase { "describeAsJson", { "--describe", "--json" }, false },
                       RenderCase { "help", { "--help" }, false }),
    [] (const auto& info) { return std::string (info.param.label); });

TEST (Lv2DescriptionWithoutDisplay, JucesHelperWritesItWithoutConnecting)
{
    // As the build runs it: JUCE's helper with the library just linked, beside which the
    // shipped skins lie (the description makes an editor, which shows one).
    const auto& config = HostCheckConfig::get();
    const auto bundle = config.prefix.getChildFile ("lib/lv2").getChildFile (config.name + ".lv2");
    const auto libraries = bundle.findChildFiles (juce::File::findFiles, false, "*.so");
    ASSERT_EQ (libraries.size(), 1) << bundle.getFullPathName();
    const auto folder = config.workFolder.getChildFile ("description-without-display");
    folder.deleteRecursively();
    ASSERT_TRUE (folder.createDirectory());
    const auto library = folder.getChildFile (libraries[0].getFileName());
    ASSERT_TRUE (libraries[0].copyFileTo (library));
    ASSERT_TRUE (bundle.getChildFile ("resources").createSymbolicLink (folder.getChildFile ("resources"), true));

    const auto result = displayprobe::run ({ ETORK_JUCE_LV2_HELPER, library.getFullPathName().toStdString() },
                                           std::chrono::seconds (120));
    ASSERT_TRUE (result.started);
    EXPECT_EQ (result.exitCode, 0);
    EXPECT_EQ (result.connections, 0);
    for (auto* name : { "manifest.ttl", "dsp.ttl", "ui.ttl" })
        EXPECT_GT (folder.getChildFile (name).getSize(), 0) << name;
    EXPECT_TRUE (folder.getChildFile ("ui.ttl").loadFileAsString().contains ("ui:resize ,")) << "the editor can be resized";
}
