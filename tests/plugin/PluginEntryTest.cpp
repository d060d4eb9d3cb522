/*
 * Checks what a host sees of the plug-in: the names, identifiers, ranges, kinds and texts of its
 * eight host parameters, and how they map onto the element's writable parameters. It also covers
 * repeated create-and-delete passes through the entry point, the independence of two instances,
 * and which value changes are reported to the processor's listeners. Every test builds a
 * PluginInstance and works through the AudioProcessor calls a host would make.
 */
#include "frame/PluginFixture.h"

#include "frame/HostParameter.h"

#include <gtest/gtest.h>

TEST (PluginEntry, HostSeesTheClippersParametersInHostOrder)
{
    PluginInstance plugin;
    juce::StringArray names;
    for (auto* p : plugin.processor->getParameters())
        names.add (p->getName (100));

    // This order fixes the indices the other tests use: type is 0, knee is 6 and threshold is 7.
    EXPECT_EQ (names.joinIntoString (","), "type,ceiling,monitor,bypass,autoGain,makeup,knee,threshold");
    EXPECT_EQ (plugin.processor->getName(), "e-tork");
}

TEST (PluginEntry, HostParameterTextsAreTheParametersOwn)
{
    PluginInstance plugin;
    const auto element = plugin.element().getParameters();
    const auto host = plugin.processor->getParameters();
    ASSERT_EQ (host.size(), 8);

    // Host index i is the element's writable parameter counted from the end.
    int k = 0;
    // Read-only element parameters are skipped and use up no host index, so the first writable one
    // found from the end becomes host parameter 0, which is type.
    for (int i = element.size(); --i >= 0;)
    {
        if (element[i]->isReadOnly())
            continue;
        auto* p = host[k++];
        EXPECT_EQ (p->getName (100), element[i]->getDisplayName());
        EXPECT_EQ (p->getCurrentValueAsText(), element[i]->getTextForValue());
        EXPECT_FLOAT_EQ (p->getValue(), (float) element[i]->getNormalisedValue());
    }

    auto* type = host[0];
    // Setting the value through getValueForText must bring back the same choice name as text.
    type->setValueNotifyingHost (type->getValueForText ("glassy"));
    EXPECT_EQ (type->getCurrentValueAsText(), "glassy");
}

namespace
{
    /** What a host is told of one of the clipper's host parameters. */
    struct HostKind
    {
        const char* name;
        float minimum, maximum, plainDefault;
        const char* choices;   // empty: continuous
        bool boolean;
    };

    void PrintTo (const HostKind& k, std::ostream* os) { *os << k.name; }

    class ClipperHostParameter : public ::testing::TestWithParam<HostKind>
    {
    };
}

TEST_P (ClipperHostParameter, CarriesItsRealRangeAndKind)
{
    PluginInstance plugin;
    const auto& k = GetParam();
    juce::RangedAudioParameter* p = nullptr;
    // A parameter that is not a RangedAudioParameter leaves p null, which fails the assertion
    // below.
    for (auto* candidate : plugin.processor->getParameters())
        if (candidate->getName (100) == k.name)
            p = dynamic_cast<juce::RangedAudioParameter*> (candidate);
    ASSERT_NE (p, nullptr);

    EXPECT_FLOAT_EQ (p->getNormalisableRange().start, k.minimum);
    EXPECT_FLOAT_EQ (p->getNormalisableRange().end, k.maximum);
    // The default is held normalised; convertFrom0to1 turns it back into the plain value the table
    // lists, for example 2 for type, the third choice, clean.
    EXPECT_FLOAT_EQ (p->convertFrom0to1 (p->getDefaultValue()), k.plainDefault);
    // A kind counts as discrete exactly when the table lists choices for it.
    EXPECT_EQ (p->isDiscrete(), *k.choices != 0);
    EXPECT_EQ (p->isBoolean(), k.boolean);
    // Continuous kinds expect no value strings at all, so their joined text is empty.
    EXPECT_EQ (p->getAllValueStrings().joinIntoString (","), k.choices);
}

INSTANTIATE_TEST_SUITE_P (
    Clipper, ClipperHostParameter,
    ::testing::Values (HostKind { "type", 0.0f, 4.0f, 2.0f, "classic,noisy,clean,cleanII,glassy", false },
                       HostKind { "ceiling", -6.0f, 0.0f, -0.5f, "", false },
                       HostKind { "monitor", 0.0f, 1.0f, 0.0f, "off,on", true },
                       HostKind { "bypass", 0.0f, 1.0f, 0.0f, "off,on", true },
                       HostKind { "autoGain", 0.0f, 1.0f, 0.0f, "off,on", true },
                       HostKind { "makeup", 0.0f, 24.0f, 0.0f, "", false },
                       HostKind { "knee", 0.0f, 1.0f, 0.0f, "", false },
                       HostKind { "threshold", -24.0f, 0.0f, 0.0f, "", false }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (PluginEntry, DescriptionPassesLeaveNothingBehind)
{
    // Each pass creates and deletes a processor as a host's scan does; afterwards a full instance
    // must still be able to process audio.
    for (int pass = 0; pass < 3; ++pass)
    {
        // As a host describes a plug-in: create, read buses and parameters, delete.
        std::unique_ptr<juce::AudioProcessor> probe (createPluginFilter());
        ASSERT_NE (probe, nullptr);
        EXPECT_EQ (probe->getBusCount (true), 1);
        EXPECT_EQ (probe->getChannelCountOfBus (true, 0), 2);
        EXPECT_EQ (probe->getParameters().size(), 8);
    }

    PluginInstance plugin;
    plugin.prepare();
    auto io = testSignal (512);
    juce::MidiBuffer midi;
    plugin.processor->processBlock (io, midi);
    // The first channel must not come out silent.
    EXPECT_GT (io.getMagnitude (0, 512), 0.0f);
}

TEST (PluginEntry, TwoInstancesAreIndependent)
{
    PluginInstance a, b;
    // Each instance must own its frame, product, element and history rather than share them.
    EXPECT_NE (&a.frame(), &b.frame());
    EXPECT_NE (&a.product(), &b.product());
    EXPECT_NE (&a.element(), &b.element());
    EXPECT_NE (a.frame().getHistory(), b.frame().getHistory());

    a.setHostParameter ("threshold", 0.25f);
    // Index 7 is threshold in host order; b must keep its own value.
    EXPECT_FLOAT_EQ (a.processor->getParameters()[7]->getValue(), 0.25f);
    EXPECT_NE (b.processor->getParameters()[7]->getValue(), 0.25f);

    a.frame().setBypassed (true);
    EXPECT_FALSE (b.frame().isBypassed());
}

TEST (PluginEntry, HostParametersHaveIdentifiersThatLv2CanName)
{
    // LV2 names each parameter in the plug-in's description by its identifier, which must
    // be unique and a valid Turtle name (no leading digit).
    PluginInstance plugin;
    juce::StringArray ids;
    for (auto* p : plugin.processor->getParameters())
    {
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p);
        ASSERT_NE (withId, nullptr) << p->getName (100);
        const auto id = withId->getParameterID();
        EXPECT_FALSE (id.isEmpty());
        EXPECT_TRUE (id.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_")) << id;
        // The character set allows digits, but not as the first character.
        EXPECT_FALSE (juce::CharacterFunctions::isDigit (id[0])) << id;
        EXPECT_FALSE (ids.contains (id)) << id;
        ids.add (id);
    }
    // The identifiers equal the names and come in the same host order.
    EXPECT_EQ (ids.joinIntoString (","), "type,ceiling,monitor,bypass,autoGain,makeup,knee,threshold");
}

TEST (HostParameterId, MakesNamesLv2CanUse)
{
    // makeId takes a name, an index and the identifiers already taken. These cases show its rules:
    // a usable name stays as it is; a space becomes an underscore; a leading digit gets an
    // underscore in front; a name with no usable character becomes "parameter" plus the index; a
    // name already taken gets "_" and the index.
    EXPECT_EQ (HostParameter::makeId ("threshold", 0, {}), "threshold");
    EXPECT_EQ (HostParameter::makeId ("dry level", 1, {}), "dry_level");
    EXPECT_EQ (HostParameter::makeId ("2nd", 2, {}), "_2nd");
    EXPECT_EQ (HostParameter::makeId ("%%", 3, {}), "parameter3");
    EXPECT_EQ (HostParameter::makeId ("knee", 4, { "knee" }), "knee_4");
}

namespace
{
    struct ParameterReports : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            // Every value-change report is kept as an index and value pair, in arrival order.
            reports.add ({ index, value });
        }
        // Other change notices are not recorded.
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        juce::Array<std::pair<int, float>> reports;
    };
}

TEST (PluginEntry, ChangesMadeInsideReachTheHostAndHostChangesAreNotEchoed)
{
    // Hosts that keep their own copy of the values (LV2) learn of a restored state.
    PluginInstance source;
    source.setHostParameter ("knee", 0.5f);
    const auto state = source.frame().createStateXml();

    PluginInstance plugin;
    ParameterReports listener;
    plugin.processor->addListener (&listener);

    plugin.processor->getParameters()[6]->setValue (0.25f); // as the host sets it
    // A value the host set itself must not be reported back to it.
    EXPECT_TRUE (listener.reports.isEmpty());

    // Reading the state must report knee, index 6, with the source's 0.5, so that a host keeping
    // its own copy of the values updates it.
    plugin.frame().readState (*state);
    bool kneeReported = false;
    for (auto& r : listener.reports)
        kneeReported = kneeReported || (r.first == 6 && r.second == 0.5f);
    EXPECT_TRUE (kneeReported);

    // The listener goes out of scope before the plugin does, so it is removed here to keep the
    // processor from holding a pointer to it.
    plugin.processor->removeListener (&listener);
}
