// Loads the installed LV2 and VST3 builds through JUCE's own hosting code and checks
// that a host sees what the plug-in itself reports (etork-render, in-process).
#include "HostedPlugin.h"
#include "Lv2Description.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include "BlockRenderer.h"
#include "DemoSignal.h"
#include "HostParameters.h"
#include "../MessagePump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

namespace
{
    using Format = HostedPlugin::Format;

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr double demoSeconds = 2.0;

    /** Runs the command-line host; false (with its output) when it fails. */
    bool runTool (const juce::StringArray& arguments, juce::String& output)
    {
        juce::StringArray command { HostCheckConfig::get().renderTool.getFullPathName() };
        command.addArray (arguments);
        juce::ChildProcess process;
        if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        {
            output = "cannot start " + command[0];
            return false;
        }
        output = process.readAllProcessOutput();
        return process.waitForProcessToFinish (120000) && process.getExitCode() == 0;
    }

    /** The plug-in's own description, as etork-render reads it in-process. */
    const juce::var& inProcessDescription()
    {
        static const juce::var description = []
        {
            juce::String output;
            return runTool ({ "--describe", "--json" }, output) ? juce::JSON::parse (output) : juce::var();
        }();
        return description;
    }

    juce::StringArray settingsArguments();

    /** The plug-in's description after the settings under test, read in-process. */
    const juce::var& settledDescription()
    {
        static const juce::var description = []
        {
            auto arguments = settingsArguments();
            arguments.addArray ({ "--describe", "--json" });
            juce::String output;
            return runTool (arguments, output) ? juce::JSON::parse (output) : juce::var();
        }();
        return description;
    }

    juce::StringArray settingsArguments()
    {
        juce::StringArray arguments;
        for (auto& s : HostCheckConfig::get().settings)
            arguments.add ("--set=" + s);
        return arguments;
    }

    float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
            return std::numeric_limits<float>::infinity();
        float worst = 0.0f;
        for (int ch = 0; ch < a.getNumChannels(); ++ch)
            for (int i = 0; i < a.getNumSamples(); ++i)
                worst = std::max (worst, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
        return worst;
    }

    class HostCheck : public ::testing::TestWithParam<Format>
    {
    protected:
        std::unique_ptr<juce::AudioPluginInstance> createInstance()
        {
            juce::String error;
            auto instance = HostedPlugin::create (GetParam(), sampleRate, blockSize, error);
            EXPECT_NE (instance, nullptr) << error.toStdString();
            return instance;
        }

        static juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name)
        {
            for (auto* p : HostedPlugin::pluginParameters (instance))
                if (p->getName (1024) == name)
                    return p;
            return nullptr;
        }

        static void processSilence (juce::AudioPluginInstance& instance)
        {
            juce::AudioBuffer<float> block (2, blockSize);
            block.clear();
            juce::MidiBuffer midi;
            instance.processBlock (block, midi);
        }

        /** The settings under test, as a host applies them: by value text where the format
            carries texts (VST3), else by the values the plug-in itself took for those texts
            (LV2 carries numbers only). */
        void applySettings (juce::AudioPluginInstance& instance)
        {
            if (GetParam() == Format::vst3)
            {
                HostParameters parameters (instance);
                for (auto& s : HostCheckConfig::get().settings)
                {
                    const auto error = parameters.setFromAssignment (s);
                    EXPECT_TRUE (error.isEmpty()) << error.toStdString();
                }
                return;
            }

            const auto& settled = settledDescription();
            ASSERT_TRUE (settled.isObject()) << "etork-render --describe with the settings failed";
            for (const auto& entry : *settled["parameters"].getArray())
            {
                auto* p = findParameter (instance, entry["name"].toString());
                ASSERT_NE (p, nullptr) << entry["name"].toString();
                p->setValueNotifyingHost ((float) (double) entry["value"]);
            }
        }
    };
}

TEST_P (HostCheck, DescriptionFromTheInstallLocationNamesTheProduct)
{
    juce::String error;
    const auto description = HostedPlugin::describe (GetParam(), error);
    ASSERT_NE (description, nullptr) << error.toStdString();

    EXPECT_EQ (description->name, HostCheckConfig::get().name);
    EXPECT_EQ (description->manufacturerName, "Keltravo");
    EXPECT_EQ (description->numInputChannels, 2);
    EXPECT_EQ (description->numOutputChannels, 2);
    EXPECT_FALSE (description->isInstrument);
    // Where a plug-in browser files it: the class's name with LV2, the sub-categories with VST3.
    if (GetParam() == Format::vst3)
    {
        EXPECT_EQ (description->version, "1.9.0");
        EXPECT_EQ (description->category, "Fx|Dynamics|Distortion");
    }
    else
    {
        EXPECT_EQ (description->category, "Dynamics Plugin");
    }
}

TEST_P (HostCheck, HostSeesTheParametersInHostOrder)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    juce::StringArray names;
    for (auto* p : HostedPlugin::pluginParameters (*instance))
        names.add (p->getName (1024));

    auto expected = HostCheckConfig::get().parameters;
    if (GetParam() == Format::lv2)
    {
        // LV2 addresses parameters by URI, not by index: each host orders them its own way.
        names.sort (false);
        expected.sort (false);
    }
    EXPECT_EQ (names.joinIntoString (","), expected.joinIntoString (","));
}

TEST_P (HostCheck, ParameterTextsAreThePluginsOwn)
{
    const auto& expected = inProcessDescription();
    ASSERT_TRUE (expected.isObject()) << "etork-render --describe --json failed";
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    const auto* list = expected["parameters"].getArray();
    ASSERT_EQ (HostedPlugin::pluginParameters (*instance).size(), list->size());

    for (const auto& entry : *list)
    {
        const auto name = entry["name"].toString();
        auto* p = findParameter (*instance, name);
        ASSERT_NE (p, nullptr) << name;
        EXPECT_NEAR (p->getValue(), (float) (double) entry["value"], 1.0e-6) << name;

        if (const auto* steps = entry["steps"].getArray(); steps != nullptr && ! steps->isEmpty())
        {
            // A discrete parameter offers exactly the plug-in's value texts, in every format.
            ASSERT_EQ (p->getNumSteps(), steps->size()) << name;
            for (int k = 0; k < steps->size(); ++k)
            {
                EXPECT_EQ (p->getText ((float) k / (float) (steps->size() - 1), 1024), steps->getReference (k).toString())
                    << name << " step " << k;
            }
            continue;
        }

        // LV2 carries plain numbers and no value texts: only VST3 hosts show the plug-in's own.
        if (GetParam() != Format::vst3)
            continue;

        for (int k = 0; k < entry["texts"].size(); ++k)
        {
            const float v = (float) k / (float) (entry["texts"].size() - 1);
            EXPECT_EQ (p->getText (v, 1024), entry["texts"][k].toString()) << name << " at " << v;
        }
    }
}

TEST_P (HostCheck, HostSeesEachParametersKindAndStepCount)
{
    const auto& expected = inProcessDescription();
    ASSERT_TRUE (expected.isObject());
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    int discrete = 0;
    for (const auto& entry : *expected["parameters"].getArray())
    {
        const auto name = entry["name"].toString();
        auto* p = findParameter (*instance, name);
        ASSERT_NE (p, nullptr) << name;
        const auto steps = entry["steps"].size();

        EXPECT_EQ (p->isDiscrete(), steps > 0) << name;
        EXPECT_EQ (p->getNumSteps(), steps > 0 ? steps : juce::AudioProcessor::getDefaultNumParameterSteps()) << name;
        if (GetParam() == Format::lv2)   // VST3 has no boolean kind, only a step count of 2
        {
            EXPECT_EQ (p->isBoolean(), (bool) entry["boolean"]) << name;
        }
        discrete += steps > 0 ? 1 : 0;
    }
    EXPECT_GT (discrete, 0) << "the plug-in offers no choice to check";
}

TEST_P (HostCheck, AutomationOfAChoiceNeverLandsBetweenTwoOfItsValues)
{
    // The discrete parameter with the most values; each value between two steps must play
    // exactly as the nearest step does.
    const auto& expected = inProcessDescription();
    ASSERT_TRUE (expected.isObject());
    juce::String name;
    juce::StringArray names;
    for (const auto& entry : *expected["parameters"].getArray())
        if (entry["steps"].size() > names.size())
        {
            name = entry["name"].toString();
            names.clear();
            for (const auto& step : *entry["steps"].getArray())
                names.add (step.toString());
        }
    const int steps = names.size();
    ASSERT_GT (steps, 2) << "no choice of more than two values";

    const auto input = makeDemoSignal (sampleRate, 2, 0.25);
    auto renderAt = [&] (float value, juce::String& text)
    {
        auto instance = createInstance();
        if (instance == nullptr)
            return juce::AudioBuffer<float>();
        applySettings (*instance);
        auto* p = findParameter (*instance, name);
        p->setValueNotifyingHost (value);
        processSilence (*instance);
        text = p->getCurrentValueAsText();
        BlockRenderer renderer;
        renderer.blockSize = blockSize;
        return renderer.render (*instance, input);
    };

    std::vector<juce::AudioBuffer<float>> atStep;
    for (int k = 0; k < steps; ++k)
    {
        juce::String text;
        atStep.push_back (renderAt ((float) k / (float) (steps - 1), text));
        EXPECT_EQ (text, names[k]);
        if (k > 0)
        {
            EXPECT_GT (maxDifference (atStep[(size_t) k], atStep[(size_t) k - 1]), 0.0f) << "steps " << k - 1 << " and " << k << " sound alike";
        }
    }

    for (const float value : { 0.1f, 0.3f, 0.45f, 0.55f, 0.7f, 0.9f })
    {
        const auto nearest = (size_t) juce::roundToInt (value * (float) (steps - 1));
        juce::String text;
        const auto output = renderAt (value, text);
        EXPECT_EQ (maxDifference (output, atStep[nearest]), 0.0f) << name << " at " << value;
        EXPECT_EQ (text, names[(int) nearest]) << name << " at " << value;
    }
}

TEST (Lv2Description, CarriesTheRangesDefaultsUnitsAndChoicesOfThePluginsParameters)
{
    const auto& c = HostCheckConfig::get();
    const auto& expected = inProcessDescription();
    ASSERT_TRUE (expected.isObject());

    juce::String error;
    const auto ttl = Lv2Description::read (c.prefix.getChildFile ("lib/lv2/" + c.name + ".lv2"), error);
    ASSERT_TRUE (error.isEmpty()) << error;

    const auto* list = expected["parameters"].getArray();
    EXPECT_EQ ((int) ttl.parameters.size(), list->size());
    for (const auto& entry : *list)
    {
        const auto name = entry["name"].toString();
        const auto* p = ttl.find (name);
        ASSERT_NE (p, nullptr) << name;

        // Written with six significant digits.
        auto near = [] (double a, double b) { return std::abs (a - b) <= 1.0e-5 * std::max (1.0, std::abs (b)); };
        const double low = entry["minimum"], high = entry["maximum"], byDefault = entry["plainDefault"];
        EXPECT_TRUE (near (p->minimum, low)) << name << " minimum " << p->minimum;
        EXPECT_TRUE (near (p->maximum, high)) << name << " maximum " << p->maximum;
        EXPECT_TRUE (near (p->defaultValue, byDefault)) << name << " default " << p->defaultValue;

        // The unit of the value hosts hold: decibels where the plug-in shows decibels. A
        // percentage reaches hosts as a fraction (0..1), which no LV2 unit shows as it is.
        const auto shown = entry["texts"][0].toString();
        EXPECT_EQ (p->unit, shown.endsWithIgnoreCase ("db") ? "units:db" : "") << name << " shows " << shown;

        const auto* steps = entry["steps"].getArray();
        EXPECT_EQ (p->enumeration, ! steps->isEmpty()) << name;
        EXPECT_EQ (p->toggled, (bool) entry["boolean"]) << name;
        ASSERT_EQ ((int) p->scalePoints.size(), steps->size()) << name;
        for (int k = 0; k < steps->size(); ++k)
        {
            // Each named value at its place in the parameter's own range.
            const auto& point = p->scalePoints[(size_t) k];
            EXPECT_EQ (point.label, steps->getReference (k).toString()) << name;
            EXPECT_TRUE (near (point.value, low + (high - low) * k / (steps->size() - 1)))
                << name << " " << point.label << " at " << point.value;
        }
    }
}

TEST_P (HostCheck, TheFactoryPresetsAreProgramsThatLoadAsThePresetMenuLoadsThem)
{
    // LV2 hosts take the programs from the bundle's description and load one through its
    // state (lilv); VST3 hosts ask the plug-in and set its program parameter.
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    const auto presets = HostCheckConfig::get().prefix.getChildFile (GetParam() == Format::lv2
        ? "lib/lv2/e-tork.lv2/resources/e-tork/presets" : "lib/vst3/e-tork.vst3/Contents/Resources/e-tork/presets");
    ASSERT_EQ (instance->getNumPrograms(), presets.getNumberOfChildFiles (juce::File::findFiles, "*.xml"));

    juce::StringArray names;
    for (int i = 0; i < instance->getNumPrograms(); ++i)
        names.add (instance->getProgramName (i));
    auto distinct = names;
    distinct.removeDuplicates (false);
    EXPECT_EQ (distinct.size(), names.size()) << names.joinIntoString (", ");

    for (int i = instance->getNumPrograms(); --i >= 0;)
    {
        // What the preset menu's item of that name sets, as the plug-in reports it in-process.
        const auto name = instance->getProgramName (i);
        juce::String output;
        ASSERT_TRUE (runTool ({ "--preset", name, "--describe", "--json" }, output)) << name << ": " << output;
        const auto expected = juce::JSON::parse (output);
        ASSERT_TRUE (expected.isObject()) << output;

        instance->setCurrentProgram (i);
        // LV2 hands the new values over with the next block; the VST3 wrapper tells its host
        // from the plug-in's message thread.
        juce::StringArray differences;
        const bool same = MessagePump::runUntil ([&]
        {
            processSilence (*instance);
            differences.clear();
            for (const auto& entry : *expected["parameters"].getArray())
            {
                auto* p = findParameter (*instance, entry["name"].toString());
                if (p == nullptr || std::abs (p->getValue() - (float) (double) entry["value"]) > 1.0e-6f)
                    differences.add (entry["name"].toString() + " " + (p != nullptr ? juce::String (p->getValue()) : "missing")
                                     + " instead of " + entry["value"].toString());
            }
            return differences.isEmpty();
        }, 10000);
        EXPECT_TRUE (same) << name << ": " << differences.joinIntoString ("; ");
    }
}

TEST_P (HostCheck, LatencyIsThePluginsOwn)
{
    const auto& expected = inProcessDescription();
    ASSERT_TRUE (expected.isObject());
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    processSilence (*instance); // LV2 reports latency through an output port, during a block
    EXPECT_EQ (instance->getLatencySamples(), (int) expected["latency"]);
}

TEST_P (HostCheck, StateRestoresIntoAFreshInstance)
{
    auto first = createInstance();
    ASSERT_NE (first, nullptr);
    applySettings (*first);
    processSilence (*first); // LV2 hands parameter changes over with the next block

    const auto written = HostedPlugin::pluginParameters (*first);
    bool changed = false;
    for (auto* p : written)
        changed = changed || p->getValue() != p->getDefaultValue();
    ASSERT_TRUE (changed) << "the settings under test change nothing";

    juce::MemoryBlock state;
    first->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto second = createInstance();
    ASSERT_NE (second, nullptr);
    second->setStateInformation (state.getData(), (int) state.getSize());
    processSilence (*second);

    for (auto* p : written)
    {
        const auto name = p->getName (1024);
        auto* restored = findParameter (*second, name);
        ASSERT_NE (restored, nullptr) << name;
        EXPECT_NEAR (restored->getValue(), p->getValue(), 1.0e-6) << name;
        EXPECT_EQ (restored->getCurrentValueAsText(), p->getCurrentValueAsText()) << name;
    }
}

TEST_P (HostCheck, StateSavedAgainAfterPlaybackIsTheSameBytes)
{
    // A host saves a session, reopens it, plays and saves again without a change: the
    // state must not differ, or the host marks the project as modified.
    const auto input = makeDemoSignal (sampleRate, 2, 0.5);
    auto play = [] (juce::AudioPluginInstance& instance, const juce::AudioBuffer<float>& signal)
    {
        BlockRenderer renderer;
        renderer.blockSize = blockSize;
        auto output = renderer.render (instance, signal);
        MessagePump::run (100); // the meter shows what was played
        return output;
    };
    auto stateOf = [] (juce::AudioPluginInstance& instance)
    {
        juce::MemoryBlock state;
        instance.getStateInformation (state);
        return state;
    };

    auto first = createInstance();
    ASSERT_NE (first, nullptr);
    applySettings (*first);
    const auto played = play (*first, input);
    ASSERT_GT (maxDifference (played, input), 0.01f) << "the settings under test leave the audio alone";
    const auto saved = stateOf (*first);
    ASSERT_GT (saved.getSize(), 0u);
    EXPECT_TRUE (stateOf (*first) == saved) << "saved twice in a row";

    auto second = createInstance();
    ASSERT_NE (second, nullptr);
    second->setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (maxDifference (play (*second, input), played), 0.0f) << "the restored instance plays differently";
    juce::AudioBuffer<float> silence (2, input.getNumSamples());
    silence.clear();
    play (*second, silence); // the meter falls back
    const auto savedAgain = stateOf (*second);

    EXPECT_TRUE (savedAgain == saved) << savedAgain.toString() << "\n---\n" << saved.toString();
}

TEST_P (HostCheck, HostBypassPassesTheInputUndelayed)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    applySettings (*instance);
    auto* bypass = instance->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    bypass->setValueNotifyingHost (1.0f); // as a host does before it calls the bypassed path

    const auto input = makeDemoSignal (sampleRate, 2, demoSeconds);
    BlockRenderer renderer;
    renderer.blockSize = blockSize;
    renderer.bypassed = true;
    const auto output = renderer.render (*instance, input);

    EXPECT_EQ (maxDifference (output, input), 0.0f);
}

TEST_P (HostCheck, RenderEqualsTheCommandLineHost)
{
    const auto& c = HostCheckConfig::get();
    const auto file = c.workFolder.getChildFile (HostedPlugin::formatName (GetParam()) + "-reference.wav");
    auto arguments = settingsArguments();
    arguments.addArray ({ "--seconds", juce::String (demoSeconds), "--block", juce::String (blockSize), "-o",
                          file.getFullPathName() });
    juce::String log;
    ASSERT_TRUE (runTool (arguments, log)) << log.toStdString();

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    ASSERT_NE (reader, nullptr);
    juce::AudioBuffer<float> reference ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&reference, 0, reference.getNumSamples(), 0, true, true);

    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    applySettings (*instance);

    BlockRenderer renderer;
    renderer.blockSize = blockSize;
    // LV2 reports latency only once blocks run: remove what the plug-in says in-process,
    // and check afterwards that the host was told the same.
    const auto& expected = inProcessDescription();
    ASSERT_TRUE (expected.isObject());
    renderer.latencyToRemove = (int) expected["latency"];
    const auto output = renderer.render (*instance, makeDemoSignal (sampleRate, 2, demoSeconds));
    EXPECT_EQ (instance->getLatencySamples(), renderer.latencyToRemove);

    EXPECT_GT (reference.getMagnitude (0, reference.getNumSamples()), 0.1f);
    EXPECT_EQ (maxDifference (output, reference), 0.0f);
}

// lilv keeps its world until the process ends, and LeakSanitizer stops at the VST3
// module's teardown: leaks are not this program's to check.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

void PrintTo (Format format, std::ostream* os)
{
    *os << HostedPlugin::formatName (format);
}

INSTANTIATE_TEST_SUITE_P (Formats, HostCheck, ::testing::Values (Format::lv2, Format::vst3),
                          [] (const auto& info) { return HostedPlugin::formatName (info.param).toStdString(); });

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    bool withDisplay = false;
    for (int i = 1; i < argc; ++i)
        if (juce::String (argv[i]) == "--with-display")
            withDisplay = true;
        else if (juce::String (argv[i]).startsWith ("--config="))
        {
            juce::String error;
            if (! HostCheckConfig::load (juce::File (juce::String (argv[i]).fromFirstOccurrenceOf ("=", false, false)), error))
            {
                std::cerr << error << "\n";
                return 1;
            }
        }
    HostCheckConfig::applyEnvironment (withDisplay);

    juce::ScopedJuceInitialiser_GUI juceInit;
    const auto result = RUN_ALL_TESTS();
    HostedPlugin::releaseFormats();
    return result;
}

namespace
{
    /** The texts inside a state as hosts keep it: the plug-in's XML (JUCE's binary form),
        found directly or inside the hosting formats' own wrapping (base64 in XML or Turtle). */
    juce::StringArray statesTexts (const juce::MemoryBlock& state, int depth = 0)
    {
        juce::StringArray texts;
        if (auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize()))
            texts.add (xml->toString());
        else
            texts.add (juce::String::fromUTF8 (static_cast<const char*> (state.getData()), (int) state.getSize()));

        if (depth < 3)
        {
            const std::regex encoded ("[0-9]+\\.[A-Za-z0-9+.]{16,}");
            const auto outer = texts.joinIntoString ("\n").toStdString();
            for (std::sregex_iterator m (outer.begin(), outer.end(), encoded), end; m != end; ++m)
            {
                juce::MemoryBlock inner;
                if (inner.fromBase64Encoding (m->str()))
                    texts.addArray (statesTexts (inner, depth + 1));
            }
        }
        return texts;
    }
}

TEST_P (HostCheck, TheInstalledBundleCarriesTheFactoryPresets)
{
    // A new instance's preset list starts at the factory "init" preset, which it names in
    // its state: found inside the bundle the host loaded, with nothing installed elsewhere,
    // and named by its place among the data, not by where this bundle lies.
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    juce::MemoryBlock state;
    instance->getStateInformation (state);

    const auto bundle = HostCheckConfig::get().prefix.getChildFile (GetParam() == Format::lv2 ? "lib/lv2/e-tork.lv2/resources"
                                                                                             : "lib/vst3/e-tork.vst3/Contents/Resources");
    const auto init = bundle.getChildFile ("e-tork/presets/init.xml");
    ASSERT_TRUE (init.existsAsFile()) << init.getFullPathName();
    const auto texts = statesTexts (state).joinIntoString ("\n");
    EXPECT_TRUE (texts.contains ("lastfile=\"common/e-tork/presets/init.xml\"")) << texts.substring (0, 3000);
    EXPECT_FALSE (texts.contains (HostCheckConfig::get().prefix.getFullPathName())) << texts.substring (0, 3000);
}
