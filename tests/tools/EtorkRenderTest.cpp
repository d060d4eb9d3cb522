// etork-render over the plug-in itself: presets and saved states as a user hands them in.
#include "RenderJob.h"
#include "frame/PluginFixture.h"
#include "HostParameters.h"

#include <gtest/gtest.h>

PluginHooks makePluginHooks();

namespace
{
    class EtorkRender : public ::testing::Test
    {
    protected:
        juce::File file (const juce::String& name) const { return folders.root().getChildFile (name); }

        RenderSettings settings (const juce::String& output) const
        {
            RenderSettings s;
            s.output = file (output);
            s.demoSeconds = 0.5;
            return s;
        }

        static juce::AudioBuffer<float> read (const juce::File& f)
        {
            AudioFiles::Audio audio;
            EXPECT_TRUE (AudioFiles::read (f, audio).isEmpty());
            return audio.samples;
        }

        static bool same (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
        {
            if (a.getNumSamples() != b.getNumSamples() || a.getNumChannels() != b.getNumChannels())
                return false;
            for (int ch = 0; ch < a.getNumChannels(); ++ch)
                for (int i = 0; i < a.getNumSamples(); ++i)
                    if (a.getSample (ch, i) != b.getSample (ch, i))
                        return false;
            return true;
        }

        TemporaryDataFolders folders;
        PluginHooks hooks = makePluginHooks();
    };
}

TEST_F (EtorkRender, PresetAndSavedStateRenderLikeTheSameSettingsGivenByName)
{
    auto byName = settings ("by-name.wav");
    byName.assignments = { "type=glassy", "threshold=-9", "knee=50" };
    const auto reference = runRender (byName, hooks);
    ASSERT_EQ (reference.exitCode, 0) << reference.error;
    ASSERT_TRUE (reference.peakReduction.has_value());
    EXPECT_GT (*reference.peakReduction, 3.0);

    {
        PluginInstance source;
        for (auto& a : byName.assignments)
            ASSERT_TRUE (HostParameters (*source.processor).setFromAssignment (a).isEmpty());
        auto preset = source.product().createPreset (source.product().getPresetList(), 1);
        ASSERT_TRUE (preset->writeTo (file ("glassy.xml")));
        ASSERT_TRUE (source.frame().createStateXml()->writeTo (file ("saved-state.xml")));
    }

    auto fromPreset = settings ("preset.wav");
    fromPreset.preset = file ("glassy.xml");
    auto fromState = settings ("state.wav");
    fromState.state = file ("saved-state.xml");
    auto plain = settings ("plain.wav");

    for (auto* s : { &fromPreset, &fromState, &plain })
    {
        const auto result = runRender (*s, hooks);
        ASSERT_EQ (result.exitCode, 0) << result.error;
    }

    EXPECT_TRUE (same (read (fromPreset.output), read (byName.output)));
    EXPECT_TRUE (same (read (fromState.output), read (byName.output)));
    EXPECT_FALSE (same (read (plain.output), read (byName.output)));
}

TEST_F (EtorkRender, RefusesAPresetOfAnotherProduct)
{
    file ("other.xml").replaceWithText ("<preset type=\"other-fx\" version=\"1\"/>");
    auto s = settings ("out.wav");
    s.preset = file ("other.xml");
    const auto result = runRender (s, hooks);
    EXPECT_EQ (result.exitCode, 1);
    EXPECT_TRUE (result.error.contains ("not an e-tork preset")) << result.error;
    EXPECT_FALSE (s.output.exists());
}

namespace
{
    double rms (const juce::AudioBuffer<float>& b)
    {
        double sum = 0.0;
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
                sum += (double) b.getSample (ch, i) * b.getSample (ch, i);
        return std::sqrt (sum / juce::jmax (1, b.getNumChannels() * b.getNumSamples()));
    }

    juce::AudioBuffer<float> difference (juce::AudioBuffer<float> a, const juce::AudioBuffer<float>& b)
    {
        for (int ch = 0; ch < a.getNumChannels(); ++ch)
            a.addFrom (ch, 0, b, ch, 0, a.getNumSamples(), -1.0f);
        return a;
    }
}

TEST_F (EtorkRender, FactoryPresetsAreFoundByTheirMenuNamesAndSoundDifferent)
{
    const ScopedShippedDataFolder shipped { juce::File (ETORK_SHIPPED_DATA_DIR) };
    juce::StringArray names;
    for (const auto& f : juce::File (ETORK_SHIPPED_DATA_DIR).getChildFile ("e-tork/presets").findChildFiles (juce::File::findFiles, false, "*.xml"))
        names.add (juce::XmlDocument::parse (f)->getStringAttribute ("presetName"));
    ASSERT_TRUE (names.contains ("init"));

    std::vector<juce::AudioBuffer<float>> outputs;
    for (const auto& name : names)
    {
        auto s = settings (name + ".wav");
        s.preset = file (name.toUpperCase()); // no such file: the menu's preset of that name
        const auto result = runRender (s, hooks);
        ASSERT_EQ (result.exitCode, 0) << name << ": " << result.error;
        outputs.push_back (read (s.output));
    }

    // Every two presets differ by more than -40 dB of the signal.
    for (size_t i = 0; i < outputs.size(); ++i)
        for (size_t j = i + 1; j < outputs.size(); ++j)
            EXPECT_GT (rms (difference (outputs[i], outputs[j])), 0.01 * rms (outputs[i]))
                << names[(int) i] << " and " << names[(int) j];
}

TEST_F (EtorkRender, APresetNameNoPresetHasListsThePresets)
{
    const ScopedShippedDataFolder shipped { juce::File (ETORK_SHIPPED_DATA_DIR) };
    auto s = settings ("out.wav");
    s.preset = file ("no such preset");
    const auto result = runRender (s, hooks);
    EXPECT_EQ (result.exitCode, 1);
    EXPECT_TRUE (result.error.contains ("no preset named \"no such preset\"")) << result.error;
    EXPECT_TRUE (result.error.contains ("drum bus")) << result.error;
    EXPECT_FALSE (s.output.exists());
}
