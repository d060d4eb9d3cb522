/*
 * Checks how the frame's plugin parameter list reaches a host through HostParameter entries: named
 * IDs in list order, names, texts, ranges and defaults in the parameter's own units, discreteness,
 * clamped setting that ignores non-finite values and records no undo, gestures, and entries whose
 * parameter is gone. The fixture lists four parameters of different kinds and owns them. It also
 * checks what AudioProcessorLight answers on its own: channel names, fixed answers, a parameter
 * list it never deletes from, and state that round-trips as a JUCE binary chunk while bad chunks
 * are ignored.
 */
#include "FrameTestSupport.h"
#include "HostEar.h"
#include "TemporaryDataFolders.h"

#include "frame/AudioProcessorLight.h"
#include "frame/HostParameter.h"
#include "model/DBParameter.h"
#include "model/DocTool.h"
#include "model/OnOffParameter.h"
#include "model/ParameterGesture.h"
#include "model/ParameterOption.h"
#include "model/PercentageParameter.h"
#include "model/SimpleParameter.h"
#include "model/VEXOHistory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    /** A frame whose host list holds four parameters of different kinds, owned here. */
    struct HostBridge : ::testing::Test
    {
        void SetUp() override
        {
            // Help is loaded from the temporary common folder before any parameter is listed.
            DocTool::getInstance()->loadHelp (folders.common().getChildFile ("e-tork"));
            // Each option's value is the number of options already added, so the five names take
            // the values 0 to 4 and match the range 0 to 4 of type.
            for (auto* name : { "classic", "noisy", "clean", "cleanII", "glassy" })
                type.addOption (new ParameterOption (name, nullptr, 0, type.getNumOptions()));
            type.setValue (nullptr, {}, true, 0.0);

            // The order in which parameters are added sets the host indices: type 0, ceiling 1,
            // autoGain 2, mix 3.
            frame.addPluginParameter (&type);
            frame.addPluginParameter (&ceiling);
            frame.addPluginParameter (&autoGain);
            frame.addPluginParameter (&mix);
        }

        // Looks up a host entry by index and records a test failure when there is none.
        HostParameter& host (int index)
        {
            auto* p = frame.getHostParameter (index);
            EXPECT_NE (p, nullptr);
            return *p;
        }

        TemporaryDataFolders folders;
        SimpleParameter type { "type", 0.0, 4.0, 0.0 };
        DBParameter ceiling { "ceiling", -24.0, 0.0, -6.0 };
        OnOffParameter autoGain { "autoGain", true };
        PercentageParameter mix { "mix", 0.25, 0.0, 1.0 };
        VEXOFrame frame;   // declared last: it goes first, before the parameters it lists
    };

    TEST_F (HostBridge, theHostSeesTheListInListOrderWithNamedIds)
    {
        // Identifiers come from the list's keys (LV2 needs names, not index numbers).
        const auto& params = frame.getParameters();
        ASSERT_EQ (params.size(), 4);
        EXPECT_EQ (frame.getPluginParameters().size(), 4);
        for (int i = 0; i < params.size(); ++i)
        {
            // Each entry's parameter index equals its position in the list.
            EXPECT_EQ (params[i]->getParameterIndex(), i);
            auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (params[i]);
            ASSERT_NE (withId, nullptr);
            // The expected ID is built from the list key at that position, the index and an empty
            // third argument, so it is a name and not just a number.
            EXPECT_EQ (withId->getParameterID(), HostParameter::makeId (frame.getPluginParameters().getKey (i), i, {}));
        }
        EXPECT_EQ (host (0).getParameter(), &type);
        EXPECT_EQ (host (3).getParameter(), &mix);
    }

    //==============================================================================
    struct EntryCase
    {
        const char* label;
        int index;
        const char* name;
        const char* text;
        float defaultValue;      // normalised
        float minimum, maximum;  // the host's range, in the parameter's units
        float plainDefault;
        int choices;             // 0: continuous
        bool boolean;
        const char* valueStrings;
    };

    struct HostEntry : HostBridge, ::testing::WithParamInterface<EntryCase> {};

    TEST_P (HostEntry, nameTextRangeAndKind)
    {
        const auto& c = GetParam();
        auto& p = host (c.index);
        EXPECT_EQ (p.getName (100), c.name);
        EXPECT_EQ (p.getCurrentValueAsText(), c.text);
        // The normalised default follows the range: a ceiling of -6 in -24..0 gives (-6 + 24) / 24
        // = 0.75.
        EXPECT_FLOAT_EQ (p.getDefaultValue(), c.defaultValue);
        EXPECT_TRUE (p.isAutomatable());

        // What LV2 hosts are told: the range and default in the parameter's own units.
        EXPECT_FLOAT_EQ (p.getNormalisableRange().start, c.minimum);
        EXPECT_FLOAT_EQ (p.getNormalisableRange().end, c.maximum);
        // Converting the default out of 0..1 and back must reproduce both values exactly.
        EXPECT_FLOAT_EQ (p.convertFrom0to1 (p.getDefaultValue()), c.plainDefault);
        EXPECT_FLOAT_EQ (p.convertTo0to1 (c.plainDefault), c.defaultValue);

        EXPECT_EQ (p.isDiscrete(), c.choices > 0);
        EXPECT_EQ (p.isBoolean(), c.boolean);
        // Discrete entries report their choice count as the step count, while continuous ones
        // report JUCE's default step count.
        EXPECT_EQ (p.getNumSteps(), c.choices > 0 ? c.choices : juce::AudioProcessor::getDefaultNumParameterSteps());
        EXPECT_EQ (p.getAllValueStrings().joinIntoString (","), c.valueStrings);
    }

    // autoGain is the only boolean entry, with two steps shown as "off,on"; continuous entries
    // list no value strings.
    INSTANTIATE_TEST_SUITE_P (Frame, HostEntry, ::testing::Values (
        EntryCase { "optionsShowTheChoiceName", 0, "type", "classic", 0.0f, 0.0f, 4.0f, 0.0f, 5, false,
                    "classic,noisy,clean,cleanII,glassy" },
        EntryCase { "decibelsShowTwoDecimalsAndDb", 1, "ceiling", "-6.00dB", 0.75f, -24.0f, 0.0f, -6.0f, 0, false, "" },
        EntryCase { "aSwitchShowsOnOrOff", 2, "autoGain", "on", 1.0f, 0.0f, 1.0f, 1.0f, 2, true, "off,on" },
        EntryCase { "aFractionShowsPercent", 3, "mix", "25.00%", 0.25f, 0.0f, 1.0f, 0.25f, 0, false, "" }),
        [] (const auto& info) { return std::string (info.param.label); });

    //==============================================================================
    struct ChoiceCase
    {
        const char* label;
        std::function<void (SimpleParameter&)> makeOptions;
        int choices;
    };

    struct HostChoices : ::testing::TestWithParam<ChoiceCase> {};

    /** Options that are not the whole numbers of the range cannot be host steps: such a
        parameter stays continuous to the host. */
    TEST_P (HostChoices, areDiscreteOnlyWhenTheOptionsAreTheWholeNumbersOfTheRange)
    {
        // With a range of 1 to 3, only the options 1, 2 and 3, in any order, make the parameter
        // discrete; a gap or a fraction leaves 0 choices.
        SimpleParameter p ("p", 1.0, 3.0, 1.0);
        GetParam().makeOptions (p);
        EXPECT_EQ (HostParameter::countChoices (p), GetParam().choices);
    }

    INSTANTIATE_TEST_SUITE_P (Frame, HostChoices, ::testing::Values (
        ChoiceCase { "none", [] (SimpleParameter&) {}, 0 },
        ChoiceCase { "everyWholeNumber", [] (SimpleParameter& p)
                     { for (int v : { 3, 1, 2 }) p.addOption (new ParameterOption (juce::String (v), nullptr, 0, v)); }, 3 },
        ChoiceCase { "oneMissing", [] (SimpleParameter& p)
                     { for (int v : { 1, 3 }) p.addOption (new ParameterOption (juce::String (v), nullptr, 0, v)); }, 0 },
        ChoiceCase { "oneBetween", [] (SimpleParameter& p)
                     { for (double v : { 1.0, 1.5, 3.0 }) p.addOption (new ParameterOption (juce::String (v), nullptr, 0, v)); }, 0 }),
        [] (const auto& info) { return std::string (info.param.label); });

    TEST_F (HostBridge, automationOfAChoiceNeverLandsBetweenTwoOfThem)
    {
        const juce::StringArray names { "classic", "noisy", "clean", "cleanII", "glassy" };
        // Sweeps 401 host values evenly across 0..1 and checks each one.
        for (int i = 0; i <= 400; ++i)
        {
            const float x = (float) i / 400.0f;
            host (0).setValue (x);
            // The stored value must be a whole option: at x = 0.3, 0.3 * 4 = 1.2 lands on 1,
            // "noisy", and the host reads back 1 / 4 = 0.25.
            const int k = juce::roundToInt (type.getValue());
            ASSERT_EQ (type.getValue(), (double) k) << "at " << x;
            EXPECT_LE (std::abs (k - x * 4.0f), 0.5f) << "the nearest choice, at " << x;
            EXPECT_FLOAT_EQ (host (0).getValue(), (float) k / 4.0f);
            EXPECT_EQ (host (0).getText (x, 100), names[k]) << "at " << x;
        }
        // A host that snaps through the range lands on the same choice.
        EXPECT_FLOAT_EQ (host (0).convertFrom0to1 (0.3f), 1.0f);
        EXPECT_FLOAT_EQ (host (0).convertTo0to1 (2.6f), 0.75f);
    }

    //==============================================================================
    struct SetCase
    {
        const char* label;
        float hostValue;
        double expectedDb;   // ceiling ranges -24..0 and starts at -6
    };

    struct HostSet : HostBridge, ::testing::WithParamInterface<SetCase> {};

    TEST_P (HostSet, setsThroughTheRangeWithoutUndoAndIgnoresNonNumbers)
    {
        const auto& c = GetParam();
        // Host values map linearly onto -24..0, so 0.5 gives -24 + 0.5 * 24 = -12; values outside
        // 0..1 clamp, and NaN or infinity leaves the starting -6.
        host (1).setValue (c.hostValue);

        EXPECT_DOUBLE_EQ (ceiling.getValue(), c.expectedDb);
        EXPECT_GE (host (1).getValue(), 0.0f);
        EXPECT_LE (host (1).getValue(), 1.0f);
        // Host changes are not recorded in the history.
        EXPECT_FALSE (frame.getHistory()->canUndo());
    }

    INSTANTIATE_TEST_SUITE_P (Frame, HostSet, ::testing::Values (
        SetCase { "half", 0.5f, -12.0 },
        SetCase { "zero", 0.0f, -24.0 },
        SetCase { "one", 1.0f, 0.0 },
        SetCase { "twoIsTheTop", 2.0f, 0.0 },
        SetCase { "minusOneIsTheBottom", -1.0f, -24.0 },
        SetCase { "notANumberIsIgnored", std::numeric_limits<float>::quiet_NaN(), -6.0 },
        SetCase { "infinityIsIgnored", std::numeric_limits<float>::infinity(), -6.0 },
        SetCase { "minusInfinityIsIgnored", -std::numeric_limits<float>::infinity(), -6.0 }),
        [] (const auto& info) { return std::string (info.param.label); });

    TEST_F (HostBridge, aHostValueOnAChoiceRoundsToAnOption)
    {
        host (0).setValue (0.55f);   // 2.2 of 0..4
        EXPECT_DOUBLE_EQ (type.getValue(), 2.0);
        EXPECT_EQ (host (0).getCurrentValueAsText(), "clean");
    }

    TEST_F (HostBridge, textsOfOtherValuesFollowTheKindWithoutChangingTheParameter)
    {
        // Texts for other values are formatted in each parameter's kind, and a length limit of 3
        // cuts "-6.00dB" to "-6.".
        EXPECT_EQ (host (1).getText (0.5f, 100), "-12.00dB");
        EXPECT_EQ (host (0).getText (1.0f, 100), "glassy");
        EXPECT_EQ (host (2).getText (0.0f, 100), "off");
        EXPECT_EQ (host (3).getText (0.5f, 100), "50.00%");
        EXPECT_EQ (host (1).getText (0.75f, 3), "-6.");
        EXPECT_DOUBLE_EQ (ceiling.getValue(), -6.0);
        EXPECT_DOUBLE_EQ (type.getValue(), 0.0);
    }

    TEST_F (HostBridge, textsReadBackThroughTheParametersReader)
    {
        // Parsing ignores case for units and option names, and clamps to the range: -99 dB becomes
        // the bottom, 0.
        EXPECT_FLOAT_EQ (host (1).getValueForText ("-12db"), 0.5f);
        EXPECT_FLOAT_EQ (host (0).getValueForText ("GLASSY"), 1.0f);
        EXPECT_FLOAT_EQ (host (3).getValueForText ("75%"), 0.75f);
        EXPECT_FLOAT_EQ (host (1).getValueForText ("-99"), 0.0f);   // limited to the range
    }

    TEST_F (HostBridge, aStoredValueOutsideTheRangeReachesTheHostLimited)
    {
        juce::XmlElement parent ("state");
        auto* e = parent.createNewChildElement ("parameter");
        e->setAttribute ("name", "ceiling");
        e->setAttribute ("value", "-30");
        // The value is read from the child element whose name attribute matches the parameter.
        ceiling.readFromXml (parent, 0, nullptr, {});

        ASSERT_DOUBLE_EQ (ceiling.getValue(), -30.0);   // loads are not clamped
        // The host still sees the out-of-range load clamped to 0.
        EXPECT_FLOAT_EQ (host (1).getValue(), 0.0f);
    }

    TEST_F (HostBridge, hostNamesStayAsFirstSeenWhenDisplayNamesChange)
    {
        ceiling.setLabel ("output ceiling");
        ASSERT_EQ (ceiling.getDisplayName(), "output ceiling");
        // The host name is fixed when the entry is made, and a length limit cuts it: 4 gives
        // "ceil".
        EXPECT_EQ (host (1).getName (100), "ceiling");
        EXPECT_EQ (host (1).getName (4), "ceil");
    }

    TEST_F (HostBridge, indicesOutsideTheListAreHarmless)
    {
        // Indices outside 0..3 return no entry and are reported as not writable.
        EXPECT_EQ (frame.getHostParameter (4), nullptr);
        EXPECT_EQ (frame.getHostParameter (-1), nullptr);
        EXPECT_FALSE (frame.isParameterWritable (4));
        EXPECT_FALSE (frame.isParameterWritable (-1));

        // The index-based calls that older hosts still make.
        juce::AudioProcessor& processor = frame;
       #pragma GCC diagnostic push
       #pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        // The deprecated index calls answer through the same entries, so setParameter on index 1
        // sets ceiling to -12.
        EXPECT_EQ (processor.getNumParameters(), 4);
        EXPECT_EQ (processor.getParameterName (1), "ceiling");
        EXPECT_EQ (processor.getParameterText (1), "-6.00dB");
        processor.setParameter (1, 0.5f);
        EXPECT_DOUBLE_EQ (ceiling.getValue(), -12.0);

        for (int index : { -1, 4, 1000 })
        {
            // Out-of-range indices answer zero or empty text and must change no parameter, which
            // the checks after the loop confirm.
            processor.setParameter (index, 0.5f);
            EXPECT_EQ (processor.getParameter (index), 0.0f);
            EXPECT_TRUE (processor.getParameterName (index).isEmpty());
            EXPECT_TRUE (processor.getParameterText (index).isEmpty());
            EXPECT_EQ (processor.getParameterDefaultValue (index), 0.0f);
        }
       #pragma GCC diagnostic pop
        EXPECT_DOUBLE_EQ (ceiling.getValue(), -12.0);
        EXPECT_DOUBLE_EQ (type.getValue(), 0.0);
    }

    TEST_F (HostBridge, aReadOnlyEntryIsNotWritableNorAutomatable)
    {
        SimpleParameter reduction ("reduction", -24.0, 0.0, 0.0);
        reduction.setReadOnly (true);
        // The read-only parameter takes host index 4, while the writable ceiling stays at index 1.
        frame.addPluginParameter (&reduction);

        EXPECT_TRUE (frame.isParameterWritable (1));
        EXPECT_FALSE (frame.isParameterWritable (4));
        EXPECT_FALSE (host (4).isAutomatable());
    }

    TEST_F (HostBridge, anEntryDeletedBeforeTheHostIsDoneAnswersNothing)
    {
        auto gone = std::make_unique<SimpleParameter> ("gone", 0.0, 1.0, 0.5);
        frame.addPluginParameter (gone.get());
        auto& p = host (4);
        // The parameter is deleted while its host entry still exists.
        gone.reset();

        // After that the entry has no parameter, ignores setValue, reports 0 and empty text, and
        // is not automatable.
        EXPECT_EQ (p.getParameter(), nullptr);
        p.setValue (0.3f);
        EXPECT_EQ (p.getValue(), 0.0f);
        EXPECT_TRUE (p.getCurrentValueAsText().isEmpty());
        EXPECT_FALSE (p.isAutomatable());
    }

    TEST_F (HostBridge, anEditsGestureReachesTheHostAroundItsValues)
    {
        HostEar ear;
        // The listener is added through the AudioProcessor base, which is where host gesture and
        // value calls are heard.
        frame.juce::AudioProcessor::addListener (&ear);
        VEXOHistory history;
        {
            // This gesture lists ceiling and ends when the block closes, so the host hears begin,
            // value and end for index 1.
            ParameterGesture edit (&history, "ceiling", { &ceiling });
            ceiling.setFromDrag (-0.25, 1.0);
        }
        // This gesture names no parameter up front, yet the host still hears begin, value and end
        // for mix, index 3, once it is set inside run.
        ParameterGesture load (&history, "change preset");
        load.run ([&] { mix.setValue (&history, {}, true, 0.5); });
        load.end();
        frame.juce::AudioProcessor::removeListener (&ear);

        EXPECT_EQ (ear.heard, (std::vector<std::string> { "begin 1", "value 1", "end 1", "begin 3", "value 3", "end 3" }));
    }

    TEST_F (HostBridge, entriesAddedToTheListDirectlyReachTheHostOnceSynced)
    {
        SimpleParameter extra ("extra", 0.0, 1.0, 0.5);
        // Adding to the list directly bypasses the host list, which stays at 4 until it is synced.
        frame.getPluginParameters().addParameter (&extra);
        EXPECT_EQ (frame.getParameters().size(), 4);

        frame.syncHostParameters();
        // A second sync adds nothing more, so the extra parameter appears once as index 4.
        frame.syncHostParameters();
        ASSERT_EQ (frame.getParameters().size(), 5);
        EXPECT_EQ (host (4).getParameter(), &extra);
    }

    //==============================================================================
    TEST (ProcessorBase, anEmptyListShowsTheHostNoParameterAndEntriesAreNeverDeleted)
    {
        bool deleted = false;
        struct Watched : SimpleParameter
        {
            explicit Watched (bool& d) : SimpleParameter ("watched", 0.0, 1.0, 0.0), flag (d) {}
            ~Watched() override { flag = true; }
            bool& flag;
        } watched (deleted);

        {
            // Built with empty buses, the base starts with no host parameters and a list named
            // "pluginParameters".
            AudioProcessorLight light ({});
            EXPECT_EQ (light.getParameters().size(), 0);
            EXPECT_EQ (light.getPluginParameters().getName(), "pluginParameters");
            light.addPluginParameter (&watched);
            EXPECT_EQ (light.getParameters().size(), 1);
        }
        // Destroying the processor leaves the listed parameter alive.
        EXPECT_FALSE (deleted);
    }

    struct ChannelCase
    {
        int index;
        const char* input;
        const char* output;
    };

    struct ChannelNames : ::testing::TestWithParam<ChannelCase> {};

    TEST_P (ChannelNames, countPairsFromOneLeftThenRight)
    {
        AudioProcessorLight light ({});
        // Channel index i is in pair i / 2 + 1, left when i is even and right when it is odd:
        // index 3 gives "In 2 R".
        EXPECT_EQ (light.getInputChannelName (GetParam().index), GetParam().input);
        EXPECT_EQ (light.getOutputChannelName (GetParam().index), GetParam().output);
        EXPECT_TRUE (light.isInputChannelStereoPair (GetParam().index));
    }

    INSTANTIATE_TEST_SUITE_P (Frame, ChannelNames, ::testing::Values (
        ChannelCase { 0, "In 1 L", "Out 1 L" },
        ChannelCase { 1, "In 1 R", "Out 1 R" },
        ChannelCase { 2, "In 2 L", "Out 2 L" },
        ChannelCase { 3, "In 2 R", "Out 2 R" }),
        [] (const auto& info) { return "channel" + std::to_string (info.param.index); });

    TEST (ProcessorBase, answersTheHostsFixedQuestions)
    {
        AudioProcessorLight light ({});
        EXPECT_EQ (light.getName(), "unnamed");
        EXPECT_EQ (light.getNumPrograms(), 0);
        // With no programs, any index, including negative ones, gets a name built from the call
        // and its argument.
        EXPECT_EQ (light.getProgramName (3), "getProgramName(3)");
        EXPECT_EQ (light.getProgramName (-2), "getProgramName(-2)");
        EXPECT_EQ (light.createEditor(), nullptr);
        // The base reports having an editor even though createEditor returns none.
        EXPECT_TRUE (light.hasEditor());
        EXPECT_FALSE (light.acceptsMidi());
        EXPECT_FALSE (light.producesMidi());
        EXPECT_EQ (light.getTailLengthSeconds(), 0.0);
    }

    //==============================================================================
    /** Keeps a state of one attribute and records what it was handed. */
    struct StatefulProcessor : AudioProcessorLight
    {
        StatefulProcessor() : AudioProcessorLight ({}) {}

        std::unique_ptr<juce::XmlElement> createStateXml() override
        {
            // With no state the processor returns nothing, which the noStateLeavesTheBlockAsItWas
            // test relies on.
            if (! hasState)
                return nullptr;
            auto e = std::make_unique<juce::XmlElement> ("e-tork");
            e->setAttribute ("x", x);
            return e;
        }
        void readState (const juce::XmlElement& state) override
        {
            ++reads;
            x = state.getIntAttribute ("x", x);
        }

        bool hasState = true;
        int x = 0, reads = 0;
    };

    TEST (ProcessorBase, stateRoundTripsThroughJucesBinaryForm)
    {
        StatefulProcessor source, target;
        source.x = 42;
        juce::MemoryBlock chunk;
        source.getStateInformation (chunk);
        // The chunk is unwrapped and handed to readState exactly once.
        target.setStateInformation (chunk.getData(), (int) chunk.getSize());
        EXPECT_EQ (target.x, 42);
        EXPECT_EQ (target.reads, 1);

        juce::MemoryBlock programChunk;
        source.getCurrentProgramStateInformation (programChunk);
        // The program state is the same chunk as the full state.
        EXPECT_EQ (programChunk, chunk);
    }

    TEST (ProcessorBase, noStateLeavesTheBlockAsItWas)
    {
        StatefulProcessor source;
        source.hasState = false;
        // The block is filled beforehand so that any change to it would show.
        juce::MemoryBlock chunk ("keep", 4);
        source.getStateInformation (chunk);
        EXPECT_EQ (chunk, juce::MemoryBlock ("keep", 4));
    }

    TEST (ProcessorBase, chunksThatDoNotUnwrapChangeNothing)
    {
        StatefulProcessor source, target;
        source.x = 7;
        juce::MemoryBlock good;
        source.getStateInformation (good);

        // Half a chunk, a chunk with an altered first byte and plain XML text that was never
        // wrapped are all rejected.
        juce::MemoryBlock truncated (good.getData(), good.getSize() / 2);
        juce::MemoryBlock wrongMagic (good);
        static_cast<char*> (wrongMagic.getData())[0] ^= 0x5a;
        const char text[] = "<e-tork x=\"9\"/>";

        target.setStateInformation (truncated.getData(), (int) truncated.getSize());
        target.setStateInformation (wrongMagic.getData(), (int) wrongMagic.getSize());
        target.setStateInformation (text, (int) sizeof (text));
        // A null pointer, a negative size and a zero size are rejected as well.
        target.setStateInformation (nullptr, 100);
        target.setStateInformation (good.getData(), -1);
        target.setStateInformation (good.getData(), 0);

        // None of these inputs reached readState, and x keeps its starting 0.
        EXPECT_EQ (target.reads, 0);
        EXPECT_EQ (target.x, 0);
    }
}
