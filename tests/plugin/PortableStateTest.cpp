// A session saved on one machine opens the same on another, where the plug-in (and the
// data that ships inside it) lies somewhere else.
#include "frame/ShippedInstance.h"

#include "frame/VEXOSkin.h"

#include <gtest/gtest.h>

namespace
{
    // Asks the processor for its state in a fresh block, the bytes a host would store in a
    // session; both tests save through here.
    juce::MemoryBlock stateOf (juce::AudioProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    // Parses a state back into XML text so the tests can search it for paths and attributes; bytes
    // that hold no XML give the empty string, which the first test rejects before searching.
    juce::String textOf (const juce::MemoryBlock& state)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
        return xml != nullptr ? xml->toString() : juce::String();
    }

    /** Two machines with nothing installed in their data folders, each with the shipped data
        in a bundle of its own at a different place. */
    struct TwoMachines : ::testing::Test
    {
        // Both bundle places get a copy of the shipped data before each test; the assert ends the
        // test at once if a copy fails, since every path check after it would then fail for that
        // reason instead.
        void SetUp() override
        {
            for (const auto& place : { placeA, placeB })
                ASSERT_TRUE (shippedData.copyDirectoryTo (place)) << place.getFullPathName();
        }

        // Both places lie under this one root, so a single search for the root's path in the saved
        // text covers either machine's bundle.
        TemporaryDataFolders folders;
        // Two bundle places with different depths and layouts under the root, one per machine, so
        // no path taken from one can happen to be valid on the other.
        const juce::File placeA = folders.root().getChildFile ("usr/lib/lv2/e-tork.lv2/resources");
        const juce::File placeB = folders.root().getChildFile ("home/someone/.vst3/e-tork.vst3/Contents/Resources");
    };
}

// Saves on machine A after choosing a preset and then changing a parameter, checks that the text
// holds only relative names, then loads on machine B and checks what the names resolve to there.
TEST_F (TwoMachines, TheStateNamesNoPlaceOfTheMachineAndReadsBackAsTheSameBytesElsewhere)
{
    juce::MemoryBlock saved;
    {
        // The inner scope ends A's plug-in and its shipped-folder setting before B's are set up.
        const ScopedShippedDataFolder shipped (placeA);
        PluginInstance plugin (false);
        auto& presets = *plugin.product().getPresetList();
        const auto files = presets.getPresetFiles();
        // The menu's file list holds full paths, so the preset is looked up by its full path under
        // placeA; -1 means the shipped data was not listed at all.
        const int drumBus = files.indexOf (placeA.getChildFile ("e-tork/presets/drum bus.xml").getFullPathName());
        ASSERT_GE (drumBus, 0) << files.joinIntoString ("\n");
        // The menu item ids start at 1, one above the file's index in the list; no history is
        // passed, so nothing is recorded.
        ASSERT_NE (presets.presetChosenFromMenu (drumBus + 1, files, nullptr), nullptr);
        // Changing a parameter after the preset marks the preset as modified, and the load on B
        // must keep that flag.
        plugin.setHostParameter ("threshold", 0.3f);
        saved = stateOf (*plugin.processor);
    }

    const auto text = textOf (saved);
    ASSERT_TRUE (text.isNotEmpty());
    EXPECT_FALSE (text.contains (folders.root().getFullPathName())) << text;
    EXPECT_TRUE (text.contains ("lastfile=\"common/e-tork/presets/drum bus.xml\"")) << text;
    EXPECT_TRUE (text.contains ("skin=\"default\"")) << text;

    const ScopedShippedDataFolder shipped (placeB);
    PluginInstance plugin (false);
    plugin.processor->setStateInformation (saved.getData(), (int) saved.getSize());

    auto& presets = *plugin.product().getPresetList();
    EXPECT_EQ (presets.getLastFile(), placeB.getChildFile ("e-tork/presets/drum bus.xml"));
    EXPECT_FALSE (presets.isPresetUnmodified()) << "threshold was changed after the preset";
    EXPECT_EQ (plugin.product().getSkin().getFile(), placeB.getChildFile ("e-tork/skins/default/skin.vexoskin"));

    const auto savedAgain = stateOf (*plugin.processor);
    // Byte equality means loading on B neither rewrote the preset or skin as B's full paths nor
    // lost the modified flag.
    EXPECT_TRUE (savedAgain == saved) << textOf (savedAgain) << "\n---\n" << text;
}

TEST_F (TwoMachines, AStateThatHoldsAnotherMachinesPathsStillFindsTheSkinAndTheFilesHere)
{
    // As states were written before: full paths, here of machine A's bundle for the skin and
    // of this machine's for the preset file.
    const ScopedShippedDataFolder shipped (placeB);
    juce::MemoryBlock saved;
    {
        PluginInstance plugin (false);
        // A default state saved on this machine is the template that gets the older full-path
        // attributes written into it.
        saved = stateOf (*plugin.processor);
    }
    auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);
    const auto drumBus = placeB.getChildFile ("e-tork/presets/drum bus.xml");
    // The skin is an attribute of the root element, while the last preset file is stored on the
    // presetlistbase child.
    xml->setAttribute ("skin", placeA.getChildFile ("e-tork/skins/default/skin.vexoskin").getFullPathName());
    auto* list = xml->getChildByName ("presetlistbase");
    ASSERT_NE (list, nullptr);
    list->setAttribute ("lastfile", drumBus.getFullPathName());
    juce::MemoryBlock old;
    juce::AudioProcessor::copyXmlToBinary (*xml, old);

    PluginInstance plugin (false);
    plugin.processor->setStateInformation (old.getData(), (int) old.getSize());

    EXPECT_EQ (plugin.product().getPresetList()->getLastFile(), drumBus);
    EXPECT_EQ (plugin.product().getSkin().getFile(), placeB.getChildFile ("e-tork/skins/default/skin.vexoskin"));
    // Saving again after the load writes the preset back in the relative common/ form.
    EXPECT_TRUE (textOf (stateOf (*plugin.processor)).contains ("lastfile=\"common/e-tork/presets/drum bus.xml\""));
}
