// etork-render over the plug-in itself: presets and saved states as a user hands them in.
#include "RenderJob.h"
#include "frame/PluginFixture.h"
#include "DemoSignal.h"
#include "HostParameters.h"

#include <gtest/gtest.h>

// Each fixture instance gets from this function the hooks it passes to every runRender call.
PluginHooks makePluginHooks();

namespace
{
    // Every path a test names goes through file(), so all inputs and outputs of a test sit under
    // its own folders root.
    class EtorkRender : public ::testing::Test
    {
    protected:
        juce::File file (const juce::String& name) const { return folders.root().getChildFile (name); }

        // Only the output and the length are set. Every other field keeps its RenderSettings
        // default, which SettingsChangeWhatIsPlayed relies on when it rebuilds the input from
        // demoRate, demoChannels and demoSeconds.
        RenderSettings settings (const juce::String& output) const
        {
            RenderSettings s;
            s.output = file (output);
            // Half a second of the demo signal keeps each of the many renders short.
            s.demoSeconds = 0.5;
            return s;
        }

        /** The render stops with exit code 1, saying `why`, and writes nothing. */
        void expectRefused (const RenderSettings& s, const juce::String& why) const
        {
            // A refused input file must end with exit code 1, which sets it apart from the exit
            // code 2 that EtorkRenderRefused expects for an assignment it does not know.
            const auto result = runRender (s, hooks);
            EXPECT_EQ (result.exitCode, 1);
            EXPECT_TRUE (result.error.contains (why)) << result.error;
            // Refusal must happen before any output is written, so the output path must still be
            // absent.
            EXPECT_FALSE (s.output.exists());
        }

        // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
        // returning void. On a failed read, whatever samples audio holds are returned and the
        // comparison that follows fails.
        static juce::AudioBuffer<float> read (const juce::File& f)
        {
            AudioFiles::Audio audio;
            EXPECT_TRUE (AudioFiles::read (f, audio).isEmpty());
            return audio.samples;
        }

        // Compares exact float values. Channel and sample counts are checked first, so getSample
        // is never asked for an index that b lacks.
        static bool same (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
        {
            // Differing shapes give false straight away.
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

// Gives the same settings three ways: by name, through a preset file and through a saved host
// state. The preset and saved-state renders must match the by-name render bit for bit, and a
// render with no settings must not.
TEST_F (EtorkRender, PresetAndSavedStateRenderLikeTheSameSettingsGivenByName)
{
    auto byName = settings ("by-name.wav");
    byName.assignments = { "type=glassy", "threshold=-9", "knee=50" };
    const auto reference = runRender (byName, hooks);
    ASSERT_EQ (reference.exitCode, 0) << reference.error;
    // The by-name render must report a peak reduction above 3.0. Otherwise the plain render could
    // match it, and the comparisons below would prove nothing.
    ASSERT_TRUE (reference.peakReduction.has_value());
    EXPECT_GT (*reference.peakReduction, 3.0);

    {
        // Scoped so that only the two XML files written here carry the settings into the later
        // renders.
        PluginInstance source;
        // Applies the same assignments the by-name render was given, each through HostParameters,
        // and each must give no error.
        for (auto& a : byName.assignments)
            ASSERT_TRUE (HostParameters (*source.processor).setFromAssignment (a).isEmpty());
        // Builds a preset from source after the assignments were applied.
        auto preset = source.product().createPreset (source.product().getPresetList(), 1);
        ASSERT_TRUE (preset->writeTo (file ("glassy.xml")));
        // The whole frame state, as a host would save it, which is what the state field takes.
        ASSERT_TRUE (source.frame().createStateXml()->writeTo (file ("saved-state.xml")));
    }

    auto fromPreset = settings ("preset.wav");
    fromPreset.preset = file ("glassy.xml");
    auto fromState = settings ("state.wav");
    fromState.state = file ("saved-state.xml");
    auto plain = settings ("plain.wav");

    // All three renders must succeed before any output is compared. ASSERT stops the test at the
    // first failure.
    for (auto* s : { &fromPreset, &fromState, &plain })
    {
        const auto result = runRender (*s, hooks);
        ASSERT_EQ (result.exitCode, 0) << result.error;
    }

    EXPECT_TRUE (same (read (fromPreset.output), read (byName.output)));
    EXPECT_TRUE (same (read (fromState.output), read (byName.output)));
    // plain has no assignments, so it differing from byName shows that the assignments do change
    // the sound.
    EXPECT_FALSE (same (read (plain.output), read (byName.output)));
}

// A root element named after the product, filled by save, is refused with exit code 1 when given
// as a saved state. The same file given as a preset must sound like the by-name render.
TEST_F (EtorkRender, AStateExportedFromTheEditorIsAppliedAsAPresetAndRefusedAsASavedState)
{
    auto byName = settings ("by-name.wav");
    byName.assignments = { "type=glassy", "threshold=-9", "knee=50" };
    // This render's output is the reference for the comparison at the end.
    ASSERT_EQ (runRender (byName, hooks).exitCode, 0);

    {
        // As the editor's "export state to a file" writes it.
        PluginInstance source;
        for (auto& a : byName.assignments)
            ASSERT_TRUE (HostParameters (*source.processor).setFromAssignment (a).isEmpty());
        // Builds the file the way the editor's export does: a root element named after the
        // product, filled by save.
        juce::XmlElement root (source.product().getName());
        source.product().save (root, 0);
        ASSERT_TRUE (root.writeTo (file ("exported.xml")));
    }

    auto asState = settings ("state.wav");
    asState.state = file ("exported.xml");
    // The error must point the user to --preset instead.
    expectRefused (asState, "it is a state exported from the editor, which --preset applies");

    auto asPreset = settings ("preset.wav");
    asPreset.preset = file ("exported.xml");
    const auto applied = runRender (asPreset, hooks);
    ASSERT_EQ (applied.exitCode, 0) << applied.error;
    EXPECT_TRUE (same (read (asPreset.output), read (byName.output)));
}

// A preset whose type attribute names another product is refused with exit code 1 before anything
// is written.
TEST_F (EtorkRender, RefusesAPresetOfAnotherProduct)
{
    file ("other.xml").replaceWithText ("<preset type=\"other-fx\" version=\"1\"/>");
    auto s = settings ("out.wav");
    s.preset = file ("other.xml");
    expectRefused (s, "not an e-tork preset");
}

namespace
{
    // Root mean square over every channel and sample together. jmax keeps an empty buffer from
    // dividing by zero, so it gives 0.
    double rms (const juce::AudioBuffer<float>& b)
    {
        double sum = 0.0;
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
                sum += (double) b.getSample (ch, i) * b.getSample (ch, i);
        return std::sqrt (sum / juce::jmax (1, b.getNumChannels() * b.getNumSamples()));
    }

    // a is taken by value, so the caller's buffer stays untouched. b needs at least a's channels
    // and samples.
    juce::AudioBuffer<float> difference (juce::AudioBuffer<float> a, const juce::AudioBuffer<float>& b)
    {
        // addFrom with gain -1 subtracts b's channel from a's channel.
        for (int ch = 0; ch < a.getNumChannels(); ++ch)
            a.addFrom (ch, 0, b, ch, 0, a.getNumSamples(), -1.0f);
        return a;
    }
}

// Takes every shipped preset's presetName and renders each one by that name alone. Each pair of
// outputs must then differ.
TEST_F (EtorkRender, FactoryPresetsAreFoundByTheirMenuNamesAndSoundDifferent)
{
    // Held for the whole test, so that each render below uses the shipped data folder given here.
    const ScopedShippedDataFolder shipped { juce::File (ETORK_SHIPPED_DATA_DIR) };
    juce::StringArray names;
    // Searches only the folder itself, not its subfolders, and takes only *.xml files.
    for (const auto& f : juce::File (ETORK_SHIPPED_DATA_DIR).getChildFile ("e-tork/presets").findChildFiles (juce::File::findFiles, false, "*.xml"))
        names.add (juce::XmlDocument::parse (f)->getStringAttribute ("presetName"));
    // The init preset must be among the names found.
    ASSERT_TRUE (names.contains ("init"));

    // outputs is filled in the order of names, so the same index names the preset in the failure
    // messages below.
    std::vector<juce::AudioBuffer<float>> outputs;
    for (const auto& name : names)
    {
        auto s = settings (name + ".wav");
        // Uppercasing the name also checks that the menu name is matched whatever its case.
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

// A preset that is neither a file nor a menu name fails with exit code 1. The error quotes the
// name given and lists the presets, and drum bus is one of them.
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

namespace
{
    /** Settings given by name, as --describe lists them afterwards. */
    struct SettingsCase
    {
        // Used as the test's name, through the generator lambda at the end of the table.
        const char* name;
        // Given as on the command line, in name=value form.
        juce::StringArray assignments;
        // Copied into RenderSettings::offline. Offline settings only show in the latency when this
        // is true.
        bool offline;
        // Latency in samples, as the JSON description must report it.
        int latency;
        juce::StringArray shown;   // "name=text" as --describe --json shows them after
    };

    void PrintTo (const SettingsCase& c, std::ostream* os) { *os << c.name; }

    // The plain fixture plus one SettingsCase per instantiation.
    class EtorkRenderSettings : public EtorkRender, public ::testing::WithParamInterface<SettingsCase>
    {
    };
}

// Asks only for a JSON description. The test checks the latency, then that the host parameters
// stay at 8 whatever the settings, then that each wanted name=text pair is among the settings.
TEST_P (EtorkRenderSettings, ReachTheElementByTheNamesDescribeLists)
{
    auto s = settings ("unused.wav");
    s.assignments = GetParam().assignments;
    s.offline = GetParam().offline;
    // With describeOnly, nothing is rendered; only result.description is read, so the output name
    // does not matter.
    s.describeOnly = true;
    s.json = true;
    const auto result = runRender (s, hooks);
    ASSERT_EQ (result.exitCode, 0) << result.error;

    const auto description = juce::JSON::parse (result.description);
    EXPECT_EQ ((int) description["latency"], GetParam().latency);
    // Stays 8 in every case, so setting assignments add no host parameter.
    EXPECT_EQ (description["parameters"].size(), 8) << "settings are no host parameters";

    juce::StringArray shown;
    // Each setting entry becomes a name=text pair, in the form the table lists it.
    for (const auto& entry : *description["settings"].getArray())
        shown.add (entry["name"].toString() + "=" + entry["text"].toString());
    for (auto& wanted : GetParam().shown)
        EXPECT_TRUE (shown.contains (wanted)) << wanted << " not in " << shown.joinIntoString (" ");
}

// Values are matched regardless of case: X8 shows as x8 and ON shows as on. A bare dry=25 shows as
// 25.00%. offlineSettingsWaitForOfflineRendering asks for an x8 offline ratio without offline
// rendering and still has latency 0.
INSTANTIATE_TEST_SUITE_P (
    Table, EtorkRenderSettings,
    ::testing::Values (
        SettingsCase { "defaults", {}, false, 0,
                       { "mono=off", "dry=0.00%", "wet=100.00%", "realtime.ratio=x1", "realtime.type=linearphase",
                         "realtime.minRate=20000.00", "offline.sync=on", "offline.ratio=x1" } },
        SettingsCase { "eightTimesHalfBand", { "realtime.ratio=x8", "realtime.type=polyphase" }, false, 0,
                       { "realtime.ratio=x8", "realtime.type=polyphase" } },
        SettingsCase { "eightTimesLinearPhase", { "realtime.ratio=X8", "realtime.type=linearphase" }, false, 48,
                       { "realtime.ratio=x8", "realtime.type=linearphase" } },
        SettingsCase { "minimumRateRaisesTheRatio", { "realtime.minRate=96000", "realtime.type=linearphase" }, false, 48,
                       { "realtime.minRate=96000.00" } },
        SettingsCase { "offlineFollowsRealtime", { "realtime.ratio=x4" }, true, 48, { "offline.sync=on" } },
        SettingsCase { "offlineOnItsOwn", { "realtime.ratio=x4", "offline.sync=off", "offline.ratio=x2", "offline.type=polyphase" },
                       true, 0, { "offline.sync=off", "offline.ratio=x2", "offline.type=polyphase" } },
        SettingsCase { "offlineMinimumRateRaisesTheOfflineRatio",
                       { "offline.sync=off", "offline.type=linearphase", "offline.minRate=96000" }, true, 48,
                       { "offline.minRate=96000.00", "offline.ratio=x1", "realtime.minRate=20000.00" } },
        SettingsCase { "offlineSettingsWaitForOfflineRendering", { "offline.sync=off", "offline.ratio=x8" }, false, 0,
                       { "offline.ratio=x8" } },
        SettingsCase { "mixAndMono", { "mono=ON", "dry=25", "wet=75.00%" }, false, 0, { "mono=on", "dry=25.00%", "wet=75.00%" } }),
    [] (const auto& info) { return std::string (info.param.name); });

// Renders the same description as text and as JSON. Each JSON entry, rebuilt as a line, must
// appear in the text.
TEST_F (EtorkRender, DescribeShowsTheSameParametersAndSettingsAsText)
{
    auto s = settings ("unused.wav");
    s.assignments = { "threshold=-6", "realtime.ratio=x8", "wet=75" };
    s.describeOnly = true;
    const auto asText = runRender (s, hooks);
    ASSERT_EQ (asText.exitCode, 0) << asText.error;
    // The same settings again, so both descriptions describe one state.
    s.json = true;
    const auto asJson = runRender (s, hooks);
    ASSERT_EQ (asJson.exitCode, 0) << asJson.error;
    const auto description = juce::JSON::parse (asJson.description);

    const auto text = asText.description;
    // 48 is the latency the settings table gives for an x8 realtime ratio with the linearphase
    // filter type, the default in that table's defaults row.
    EXPECT_TRUE (text.contains ("latency: 48 samples")) << text;
    EXPECT_TRUE (text.contains ("8 parameters:")) << text;
    // Ten settings, the same ten that the unknownName error lists.
    EXPECT_TRUE (text.contains ("10 settings")) << text;

    // Each entry on a line of its own: its index ("-" for a setting), name, current text,
    // then its choices or its range (compared word by word: the columns are padded).
    auto words = [] (const juce::String& line)
    {
        // Splitting on spaces and dropping the empty tokens collapses column padding. For example,
        // "0   threshold    -6.00dB" becomes "0 threshold -6.00dB".
        auto tokens = juce::StringArray::fromTokens (line, " ", {});
        tokens.removeEmptyStrings();
        return tokens.joinIntoString (" ");
    };
    juce::StringArray lines;
    for (auto& line : juce::StringArray::fromLines (text))
        lines.add (words (line));

    for (const juce::String list : { "parameters", "settings" })
    {
        // Both lists must exist in the JSON description, or the loop below would have nothing to
        // check.
        const auto* entries = description[list.toRawUTF8()].getArray();
        ASSERT_NE (entries, nullptr) << list;
        for (int i = 0; i < entries->size(); ++i)
        {
            const auto& entry = entries->getReference (i);
            // When an entry has no steps, the first and last of its texts are the two ends of its
            // range.
            const auto* texts = entry["texts"].getArray();
            juce::StringArray steps;
            for (const auto& step : *entry["steps"].getArray())
                steps.add (step.toString());
            // For example, wet has no steps and gives "0.00% to 100.00%", while mono gives "off,
            // on".
            const auto offered = steps.isEmpty() ? texts->getFirst().toString() + " to " + texts->getLast().toString()
                                                 : steps.joinIntoString (", ");
            // A parameter is shown with its index in the JSON array, and a setting with "-".
            const auto line = words ((list == "parameters" ? juce::String (i) : juce::String ("-")) + " "
                                     + entry["name"].toString() + " " + entry["text"].toString() + " (" + offered + ")");
            EXPECT_TRUE (lines.contains (line)) << line << " not in\n" << text;
        }
    }
}

namespace
{
    // errorPart only has to appear somewhere in the error, so a case may give part of a longer
    // message.
    struct RefusedCase
    {
        const char* name;
        const char* assignment;
        const char* errorPart;
    };

    void PrintTo (const RefusedCase& c, std::ostream* os) { *os << c.name; }

    // The plain fixture plus one RefusedCase per instantiation.
    class EtorkRenderRefused : public EtorkRender, public ::testing::WithParamInterface<RefusedCase>
    {
    };
}

// A bad assignment must end with exit code 2, write nothing, and name what would have been
// accepted.
TEST_P (EtorkRenderRefused, ASettingNameOrValueItDoesNotKnow)
{
    auto s = settings ("out.wav");
    s.assignments = { GetParam().assignment };
    const auto result = runRender (s, hooks);
    EXPECT_EQ (result.exitCode, 2);
    EXPECT_TRUE (result.error.contains (GetParam().errorPart)) << result.error;
    EXPECT_FALSE (s.output.exists());
}

// ratioAsANumber shows that a bare 3 is not read as a ratio. The unit cases show that a value with
// another unit, or with a word after it, is refused, and that the message still gives the accepted
// range.
INSTANTIATE_TEST_SUITE_P (
    Table, EtorkRenderRefused,
    ::testing::Values (
        RefusedCase { "unknownName", "oversampling=x8",
                      "the settings are: mono, dry, wet, realtime.ratio, realtime.type, realtime.minRate, offline.sync, "
                      "offline.ratio, offline.type, offline.minRate" },
        RefusedCase { "realtimeHasNoSync", "realtime.sync=off", "the settings are: mono" },
        RefusedCase { "ratioNotOffered", "realtime.ratio=x3", "choose one of: x1, x2, x4, x8, x16, x32, x64" },
        RefusedCase { "ratioAsANumber", "realtime.ratio=3", "choose one of: x1, x2" },
        RefusedCase { "filterType", "offline.type=iir", "choose one of: polyphase, linearphase" },
        RefusedCase { "monoValue", "mono=yes", "choose one of: off, on" },
        RefusedCase { "minimumRateTooLow", "realtime.minRate=8000", "outside the range of realtime.minRate (20000.00 to 1000000.00)" },
        RefusedCase { "minimumRateNotANumber", "offline.minRate=fast",
                      "unknown value \"fast\" for offline.minRate; give a value from 20000.00 to 1000000.00" },
        RefusedCase { "wetAboveFull", "wet=150%", "outside the range of wet (0.00% to 100.00%)" },
        RefusedCase { "thresholdWithAWord", "threshold=-6banana", "unknown value \"-6banana\" for threshold; give a value from -24.00dB to 0.00dB" },
        RefusedCase { "thresholdInHertz", "threshold=-6hz", "give a value from -24.00dB to 0.00dB" },
        RefusedCase { "kneeInDecibels", "knee=50db", "unknown value \"50db\" for knee; give a value from 0.00% to 100.00%" },
        RefusedCase { "minimumRateInHertz", "realtime.minRate=48000hz", "give a value from 20000.00 to 1000000.00" }),
    [] (const auto& info) { return std::string (info.param.name); });

// Renders the demo signal with glassy compression at -12 under several settings. Oversampling
// types must change the output, a fully dry mix must give back the input exactly, and mono must
// give two equal channels.
TEST_F (EtorkRender, SettingsChangeWhatIsPlayed)
{
    // Uses EXPECT rather than ASSERT because the lambda returns a buffer.
    auto render = [this] (const juce::String& name, juce::StringArray assignments)
    {
        auto s = settings (name + ".wav");
        s.assignments = assignments;
        // The compression settings come after each case's own assignments, so every render goes
        // through the same compression.
        s.assignments.addArray ({ "type=glassy", "threshold=-12" });
        const auto result = runRender (s, hooks);
        EXPECT_EQ (result.exitCode, 0) << result.error;
        return read (s.output);
    };

    const auto plain = render ("plain", {});
    const auto halfBand = render ("halfband", { "realtime.ratio=x8", "realtime.type=polyphase" });
    const auto linear = render ("linear", { "realtime.ratio=x8", "realtime.type=linearphase" });
    EXPECT_FALSE (same (halfBand, plain));
    EXPECT_FALSE (same (linear, plain));
    // Polyphase and linearphase at the same x8 ratio must also differ from each other, not only
    // from the plain render.
    EXPECT_FALSE (same (linear, halfBand));

    // The dry signal alone is the input; mono plays the left input on both outputs.
    const auto defaults = settings ("unused.wav");
    // With the wet signal at 0%, the output must be the dry input alone.
    const auto dryOnly = render ("dry", { "dry=100%", "wet=0%" });
    // The input is rebuilt from the default demoRate, demoChannels and demoSeconds that settings()
    // leaves untouched, so both sides use the same signal.
    EXPECT_TRUE (same (dryOnly, makeDemoSignal (defaults.demoRate, defaults.demoChannels, defaults.demoSeconds)));

    const auto mono = render ("mono", { "mono=on" });
    ASSERT_EQ (mono.getNumChannels(), 2);
    // Exact equality: the right output must be a copy of the left.
    EXPECT_TRUE (std::equal (mono.getReadPointer (0), mono.getReadPointer (0) + mono.getNumSamples(), mono.getReadPointer (1)));
    // mono still goes through the compression, so its output must differ from the plain stereo
    // render.
    EXPECT_FALSE (same (mono, plain));
}
