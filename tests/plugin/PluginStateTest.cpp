/*
 * Checks the plug-in's saved state: what a new instance writes, and that a state read into a fresh
 * instance restores every observable value. It also checks that malformed or hostile chunks change
 * nothing and leave the instance working, which parts of a state a read takes or ignores, and that
 * saving gives the same bytes after playback. The helpers get a chunk through getStateInformation
 * and edit it either as parsed XML or as raw bytes in JUCE's binary XML layout. Two instances are
 * compared through one text list of observable values.
 */
#include "frame/PluginFixture.h"

#include "dsp/ETork.h"
#include "frame/VEXOSkin.h"
#include "model/OnOffParameter.h"
#include "model/PresetListBase.h"
#include "model/VEXOHistory.h"

#include "MessagePump.h"

#include "CrashInputs.h"

#include <gtest/gtest.h>

namespace
{
    // Gets the chunk a host would store, through the processor's getStateInformation.
    juce::MemoryBlock stateOf (juce::AudioProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    /** Every value a host or user can change, as text, to compare two instances. */
    juce::StringArray observable (PluginInstance& plugin)
    {
        juce::StringArray values;
        for (auto* p : plugin.element().getParameters())
            values.add (p->getName() + "=" + juce::String (p->getValue(), 12));
        // Both oversamplers are listed because changeEverything alters settings of each.
        for (auto* s : { &plugin.element().getRealtimeOversampler(), &plugin.element().getOfflineOversampler() })
            values.add (s->getName() + " ratio " + juce::String (s->getExponent()) + " type " + juce::String (s->getFilterType())
                        + " sync " + juce::String (s->getSyncParameter().getValue()));
        values.add ("mono=" + juce::String (plugin.element().getMonoParameter().getValue()));
        values.add ("dry=" + juce::String (plugin.element().getDryParameter().getValue()));
        values.add ("wet=" + juce::String (plugin.element().getWetParameter().getValue()));
        values.add ("power=" + juce::String (plugin.frame().getPower().getValue()));
        values.add ("showHelp=" + juce::String (plugin.frame().getShowHelp().getValue()));
        values.add ("helpDelay=" + juce::String (plugin.product().getHelpDelay().getValue()));
        values.add ("size=" + juce::String (plugin.frame().getEditorWidth()) + "x" + juce::String (plugin.frame().getEditorHeight()));
        auto* presets = plugin.product().getPresetList();
        // Only the file name is compared, not the full path.
        values.add ("lastfile=" + presets->getLastFile().getFileName());
        values.add ("snapshots=" + juce::String (presets->getNumSnapshots()));
        return values;
    }

    void changeEverything (PluginInstance& plugin)
    {
        // Holds one normalised value per host parameter, in host order: type 1.0 (its last
        // choice), ceiling 0.3, monitor on, bypass off, autoGain on, makeup 0.6, knee 0.2 and
        // threshold 0.35. The array's eight entries match the eight host parameters.
        const float values[] = { 1.0f, 0.3f, 1.0f, 0.0f, 1.0f, 0.6f, 0.2f, 0.35f };
        auto host = plugin.processor->getParameters();
        for (int i = 0; i < host.size(); ++i)
            host[i]->setValueNotifyingHost (values[i]);
        auto& rt = plugin.element().getRealtimeOversampler();
        rt.getRatioParameter().setValue (nullptr, {}, true, 3);
        rt.getTypeParameter().setValue (nullptr, {}, true, 1);
        plugin.element().getOfflineOversampler().getSyncParameter().setValue (nullptr, {}, true, 0);
        plugin.element().getOfflineOversampler().getRatioParameter().setValue (nullptr, {}, true, 5);
        plugin.element().getDryParameter().setValue (nullptr, {}, true, 0.25);
        plugin.element().getMonoParameter().setValue (nullptr, {}, true, 1);
        plugin.frame().setBypassed (true);
        plugin.frame().getShowHelp().setValue (nullptr, {}, true, 1);
        plugin.product().getHelpDelay().setValue (nullptr, {}, true, 1.5);
        // 1000 by 700 differs from the default 900 by 556; the notUtf8InAValue case looks for
        // guiw="1000" in the state this produces.
        plugin.frame().setEditorSize (1000, 700);

        // A preset file applied (the list remembers it) and a snapshot taken.
        auto& presets = *plugin.product().getPresetList();
        // The preset is placed under the user data folder; the round-trip tests wrap this in
        // TemporaryDataFolders so the file is still there when the state is restored.
        const auto file = getUserDataFolder().getChildFile ("e-tork/presets/mine.xml");
        file.getParentDirectory().createDirectory();
        // A failing ASSERT here returns only from this helper, not from the calling test.
        ASSERT_TRUE (plugin.product().createPreset (&presets, XmlAble::preset)->writeTo (file));
        ASSERT_NE (presets.applyPreset (presets.createPresetFromFile (file), nullptr, XmlAble::preset), nullptr);
        // The snapshot raises the snapshot count that observable compares.
        presets.takeSnapshot();
    }
}

TEST (PluginState, NewInstanceWritesItsDefaults)
{
    PluginInstance plugin;
    const auto xml = plugin.frame().createStateXml();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "e-tork");
    // 900 by 556 is the default editor size.
    EXPECT_EQ (xml->getIntAttribute ("guiw"), 900);
    EXPECT_EQ (xml->getIntAttribute ("guih"), 556);
    EXPECT_EQ (xml->getStringAttribute ("bypassed"), "0");
    ASSERT_NE (xml->getFirstChildElement(), nullptr);
    EXPECT_EQ (xml->getFirstChildElement()->getTagName(), "KEYMAPPINGS");
    // A new instance writes the key-mappings element first, with no mappings in it.
    EXPECT_EQ (xml->getFirstChildElement()->getNumChildElements(), 0);
    // The version as the presets write it, and as the about box says it.
    EXPECT_EQ (xml->getStringAttribute ("version"), "1.9");
    EXPECT_EQ (xml->getStringAttribute ("version"),
               plugin.product().createPreset (nullptr, XmlAble::preset)->getStringAttribute ("version"));
}

TEST (PluginState, RoundTripIntoAFreshInstanceRestoresEverything)
{
    TemporaryDataFolders folders; // one machine: the preset file stays where it was
    PluginInstance source (false);
    changeEverything (source);
    const auto written = observable (source);

    PluginInstance target (false);
    // If the changes did not show, the final comparison could pass without anything having been
    // restored.
    ASSERT_NE (observable (target), written) << "the changes must be visible";
    const auto block = stateOf (*source.processor);
    target.processor->setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (observable (target).joinIntoString ("\n"), written.joinIntoString ("\n"));
    // The latency the host sees must follow the restored element.
    EXPECT_EQ (target.processor->getLatencySamples(), target.element().getLatencySamples());
    // A restore must leave no undo step behind and must not leave the processor suspended.
    EXPECT_FALSE (target.frame().getHistory()->canUndo());
    EXPECT_FALSE (target.processor->isSuspended());
}

TEST (PluginState, ProductAttributesComeBackThroughTheCurrentPreset)
{
    PluginInstance source;
    source.setHostParameter ("threshold", 0.2f);
    auto xml = source.frame().createStateXml();

    PluginInstance target;
    target.frame().readState (*xml);
    // Index 7 is threshold.
    EXPECT_FLOAT_EQ (target.processor->getParameters()[7]->getValue(), 0.2f);
}

namespace
{
    struct BadChunk
    {
        const char* name;
        // make receives the instance's own valid chunk, so a case can start from real state text.
        std::function<juce::MemoryBlock (const juce::MemoryBlock& good)> make;
    };

    void PrintTo (const BadChunk& c, std::ostream* os) { *os << c.name; }

    /** The text in JUCE's binary XML wrapping (magic number, length, text, a zero), as
        copyXmlToBinary writes it; the text is not parsed here, so it may be any depth. */
    juce::MemoryBlock wrap (const juce::String& xmlText)
    {
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        out.writeInt (0x21324356);
        // The length counts UTF-8 bytes, not characters, so it matches the bytes written next.
        out.writeInt ((int) xmlText.getNumBytesAsUTF8());
        out.write (xmlText.toRawUTF8(), xmlText.getNumBytesAsUTF8());
        out.writeByte (0);
        out.flush();
        return block;
    }

    /** JUCE's chunk layout written by hand, for text JUCE's parser must not see first. */
    juce::MemoryBlock rawChunk (const void* text, size_t size)
    {
        // Unlike wrap, it takes raw bytes, so text that is not valid UTF-8 reaches the chunk
        // unchanged instead of passing through juce::String.
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        out.writeInt (0x21324356);
        out.writeInt ((int) size);
        out.write (text, size);
        out.writeByte (0);
        out.flush();
        return block;
    }

    juce::String goodXml (const juce::MemoryBlock& good)
    {
        // The chunk comes from the instance's own save, so parsing it back yields the text that
        // the cases edit.
        return juce::AudioProcessor::getXmlFromBinary (good.getData(), (int) good.getSize())->toString();
    }

    class BadChunks : public ::testing::TestWithParam<BadChunk>
    {
    };
}

TEST_P (BadChunks, ChangeNothingAndCrashNothing)
{
    PluginInstance plugin;
    changeEverything (plugin);
    const auto good = stateOf (*plugin.processor);
    // Captured before the bad chunk, so the comparison afterwards shows that nothing changed.
    const auto before = observable (plugin);

    const auto bad = GetParam().make (good);
    // The bad chunk is passed just as a host passes back a stored chunk.
    plugin.processor->setStateInformation (bad.getData(), (int) bad.getSize());

    EXPECT_EQ (observable (plugin).joinIntoString ("\n"), before.joinIntoString ("\n"));
    EXPECT_FALSE (plugin.processor->isSuspended());

    // And the instance still works.
    plugin.prepare();
    auto io = testSignal (256);
    juce::MidiBuffer midi;
    // No expectation is placed on the output; the block only has to run.
    plugin.processor->processBlock (io, midi);
}

// Each case builds a malformed chunk, most of them from the instance's own state.
INSTANTIATE_TEST_SUITE_P (
    Table, BadChunks,
    ::testing::Values (
        BadChunk { "empty", [] (const auto&) { return juce::MemoryBlock(); } },
        BadChunk { "wrongMagic", [] (const auto& good) { auto b = good; static_cast<char*> (b.getData())[0] ^= 0x5a; return b; } },
        BadChunk { "truncated", [] (const auto& good) { return juce::MemoryBlock (good.getData(), good.getSize() / 2); } },
        BadChunk { "anotherProductsRoot", [] (const auto& good)
                   { return wrap (goodXml (good).replace ("<e-tork ", "<other-fx ").replace ("</e-tork>", "</other-fx>")); } },
        BadChunk { "deeplyNested", [] (const auto&)
                   { return wrap ("<e-tork guiw=\"1200\">" + juce::String::repeatedString ("<a>", 5000) + juce::String::repeatedString ("</a>", 5000) + "</e-tork>"); } },
        BadChunk { "hugeNumbers", [] (const auto& good)
                   { return wrap (goodXml (good).replace ("value=\"", "value=\"1e400")); } },
        BadChunk { "nanValues", [] (const auto& good) { return wrap (goodXml (good).replace ("value=\"", "value=\"nan")); } },
        BadChunk { "infValues", [] (const auto& good) { return wrap (goodXml (good).replace ("value=\"", "value=\"inf")); } },
        // JUCE's parser read past the text (and took what it found there for more text).
        BadChunk { "notUtf8", [] (const auto&) { return crashInput ("state-invalid-utf8.bin"); } },
        BadChunk { "notUtf8InAValue", [] (const auto& good)
                   {
                       // A byte that starts a two-byte sequence, followed by no continuation.
                       auto text = goodXml (good).toStdString();
                       // changeEverything set the width to 1000, so this attribute is present to
                       // be replaced.
                       const std::string width = "guiw=\"1000\"";
                       text.replace (text.find (width), width.size(), "guiw=\"1200\xc3x\"");
                       // rawChunk writes the broken byte exactly as it is, with no conversion on
                       // the way.
                       return rawChunk (text.data(), text.size());
                   } },
        BadChunk { "deepBehindAStrayQuote", [] (const auto&)
                   {
                       // The stray quote after "v" ends the attribute early, and 100000 elements
                       // follow that are never closed.
                       const auto text = "<e-tork><p t=\"v\"x\">" + juce::String::repeatedString ("<a>", 100000) + "</p></e-tork>";
                       return rawChunk (text.toRawUTF8(), text.getNumBytesAsUTF8());
                   } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (PluginState, WhatARestoredStateKeepsCanBeSavedAgain)
{
    // A snapshot holding a text node followed by an element: it restored, and the next save
    // crashed inside JUCE's writer.
    const auto text = crashInput ("state-text-before-element.xml");
    const auto chunk = rawChunk (text.getData(), text.getSize());
    PluginInstance plugin;
    plugin.processor->setStateInformation (chunk.getData(), (int) chunk.getSize());
    // The restored state holds exactly one snapshot, the one in the input file.
    ASSERT_EQ (plugin.product().getPresetList()->getNumSnapshots(), 1);

    // Saving the restored instance must work, and the saved chunk must restore the snapshot with
    // its nested elements a and b.
    const auto saved = stateOf (*plugin.processor);
    PluginInstance again;
    again.processor->setStateInformation (saved.getData(), (int) saved.getSize());
    const auto* snapshot = again.product().getPresetList()->getSnapshot (0);
    ASSERT_NE (snapshot, nullptr);
    ASSERT_NE (snapshot->getChildByName ("a"), nullptr);
    EXPECT_NE (snapshot->getChildByName ("a")->getChildByName ("b"), nullptr);
}

namespace
{
    /** A state edited before it is read into an instance that differs from its writer. */
    struct RestoreCase
    {
        const char* name;
        // Applied to the source's state before the target reads it.
        std::function<void (juce::XmlElement& state)> edit;
        bool keyMappingsRestored;   // the reader's own key mapping is replaced by the state's
        bool powerOn;               // "power" after the read
        bool powerNotified;         // "power" sent a change message during the read
    };

    void PrintTo (const RestoreCase& c, std::ostream* os) { *os << c.name; }

    class Restore : public ::testing::TestWithParam<RestoreCase>
    {
    };

    // The command and key are registered in the target only. The source writes an empty
    // key-mappings element, so the key survives a read only when that element is not applied.
    constexpr juce::CommandID testCommand = 0x7e57;
    const juce::KeyPress testKey ('k', juce::ModifierKeys::ctrlModifier, 0);
}

TEST_P (Restore, ReadsWhatItShouldAndNothingElse)
{
    PluginInstance source;
    source.setHostParameter ("threshold", 0.2f);
    source.setHostParameter ("type", 1.0f);
    auto state = source.frame().createStateXml();
    ASSERT_NE (state, nullptr);
    GetParam().edit (*state);

    PluginInstance target;
    target.frame().getCommandManager().registerCommand (juce::ApplicationCommandInfo (testCommand));
    target.frame().getKeyMappings()->addKeyPress (testCommand, testKey);
    ASSERT_TRUE (target.frame().getKeyMappings()->containsMapping (testCommand, testKey));
    auto& skin = target.product().getSkin();
    // The skin's scale, its readout display and the element name are taken before the read, to
    // show that root attributes do not reach them.
    const auto scale = skin.getScale();
    const auto readouts = skin.isShowingReadouts();
    const auto elementName = target.element().getName();

    // The watcher exists before the read so that it catches any change message power sends during
    // the read.
    ChangeWatcher power (target.frame().getPower());
    target.frame().readState (*state);

    // The element comes back whatever else the state holds.
    EXPECT_FLOAT_EQ (target.processor->getParameters()[7]->getValue(), 0.2f);
    // The host value 1.0 for type is the last choice, glassy.
    EXPECT_EQ (target.processor->getParameters()[0]->getCurrentValueAsText(), "glassy");

    // The mapping is gone exactly when the state's empty key mappings replaced the target's.
    EXPECT_EQ (! target.frame().getKeyMappings()->containsMapping (testCommand, testKey), GetParam().keyMappingsRestored);
    EXPECT_EQ (! target.frame().isBypassed(), GetParam().powerOn);
    EXPECT_EQ (power.messageArrived(), GetParam().powerNotified);

    // What the product writes on the root is not read back: the current preset carries it.
    EXPECT_EQ (skin.getScale(), scale);
    EXPECT_EQ (skin.isShowingReadouts(), readouts);
    EXPECT_EQ (target.element().getName(), elementName);
}

// By the table, key mappings are replaced only when their element is the first child, and power
// goes off with a change message only when bypassed is 1. A missing bypassed attribute, or a 0,
// keeps a powered instance on and sends no message.
INSTANTIATE_TEST_SUITE_P (
    Table, Restore,
    ::testing::Values (
        RestoreCase { "asWritten", [] (juce::XmlElement&) {}, true, true, false },
        RestoreCase { "foreignFirstChildIsSkipped", [] (juce::XmlElement& s)
                      { s.insertChildElement (new juce::XmlElement ("MIDIMAPPINGS"), 0); }, false, true, false },
        RestoreCase { "keyMappingsNotFirst", [] (juce::XmlElement& s)
                      { s.addChildElement (new juce::XmlElement (*s.getFirstChildElement())); s.removeChildElement (s.getFirstChildElement(), true); },
                      false, true, false },
        RestoreCase { "productAttributesOnTheRootAreIgnored", [] (juce::XmlElement& s)
                      {
                          // Each of these values differs from what the target holds, so reading
                          // any of them would show in the skin or in the element name.
                          s.setAttribute ("uiscale", 2.5);
                          s.setAttribute ("showPopups", 1);
                          s.setAttribute ("name", "renamed");
                          s.setAttribute ("skin", "elsewhere");
                      }, true, true, false },
        RestoreCase { "bypassedZeroIntoAPoweredInstance", [] (juce::XmlElement& s) { s.setAttribute ("bypassed", 0); }, true, true, false },
        RestoreCase { "bypassedOneSwitchesPowerOff", [] (juce::XmlElement& s) { s.setAttribute ("bypassed", 1); }, true, false, true },
        RestoreCase { "noBypassedKeepsPower", [] (juce::XmlElement& s) { s.removeAttribute ("bypassed"); }, true, true, false }),
    [] (const auto& info) { return std::string (info.param.name); });

namespace
{
    /** Plays audio that the clipper reduces and lets the meter step as its timer would. */
    void playClippedAudio (PluginInstance& plugin)
    {
        // 0.2 normalised lies below the top of threshold's -24 to 0 dB range, where its default
        // sits, so the test signal gets reduced.
        plugin.setHostParameter ("threshold", 0.2f);
        plugin.run (testSignal (24000), { 512 });
        auto& meter = dynamic_cast<ETork&> (plugin.element()).getMeter();
        // No message loop runs here, so the meter's steps are taken by calling its callback
        // directly.
        for (int i = 0; i < 5; ++i)
            meter.timerCallback();
    }

    double reduction (PluginInstance& plugin)
    {
        // gain1 holds the meter's gain-reduction reading.
        return dynamic_cast<ETork&> (plugin.element()).getMeter().gain1.getValue();
    }
}

TEST (PluginState, SavingARestoredStateAfterPlaybackGivesTheSameBytes)
{
    TemporaryDataFolders folders;
    PluginInstance source (false);
    changeEverything (source);
    source.prepare();
    playClippedAudio (source);
    // Without a nonzero reading, the test could not show that the meter is left out of the state.
    ASSERT_GT (reduction (source), 0.0) << "the meter must show something";
    const auto first = stateOf (*source.processor);
    // Two saves with nothing changed between them must give identical bytes.
    EXPECT_EQ (stateOf (*source.processor), first) << "saved twice without a change";

    PluginInstance target (false);
    target.prepare();
    target.processor->setStateInformation (first.getData(), (int) first.getSize());
    // The target then plays silence, so its meter reading differs from the source's when it saves.
    target.run (juce::AudioBuffer<float> (2, 4800), { 480 });   // silence: the meter falls
    dynamic_cast<ETork&> (target.element()).getMeter().timerCallback();
    const auto second = stateOf (*target.processor);

    // The XML texts are compared first so that a mismatch shows readable text; the byte comparison
    // then covers the binary wrapping as well.
    EXPECT_EQ (goodXml (second), goodXml (first));
    EXPECT_TRUE (second == first);
}

TEST (PluginState, AStoredMeterReadingIsIgnoredAndTheRestRestored)
{
    // States written before the meter was left out carry its reading.
    PluginInstance source;
    source.setHostParameter ("threshold", 0.2f);
    auto xml = source.frame().createStateXml();
    // The path leads to the preset list, its first preset, and that preset's parameter list.
    auto* list = xml->getChildByName ("presetlistbase")->getFirstChildElement()->getChildByName ("parameters");
    ASSERT_NE (list, nullptr);
    // A new state carries no meter reading.
    EXPECT_EQ (list->getChildByAttribute ("name", "reduction"), nullptr);
    list->createNewChildElement ("parameter")->setAttribute ("name", "reduction");
    // 18 is far from a fresh instance's reading, so taking it would show.
    list->getChildByAttribute ("name", "reduction")->setAttribute ("value", 18);

    PluginInstance target;
    const auto before = reduction (target);
    target.frame().readState (*xml);
    EXPECT_FLOAT_EQ (target.processor->getParameters()[7]->getValue(), 0.2f);
    // The read brings threshold back but leaves the meter's reading as it was.
    EXPECT_EQ (reduction (target), before);
}
