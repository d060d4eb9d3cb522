// The factory presets as the host's programs: listed as the preset menu lists them, and
// chosen from the host as the preset menu chooses them, whichever thread the host calls on.
#include "frame/PresetListFixture.h"
#include "frame/ShippedInstance.h"
#include "model/VEXOHistory.h"

#include "MessagePump.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace
{
    PresetListBase& presetsOf (PluginInstance& plugin) { return *plugin.product().getPresetList(); }

    /** Every value of the effect a preset sets, as text, to compare two instances. */
    juce::StringArray valuesOf (PluginInstance& plugin)
    {
        juce::StringArray values;
        auto& element = plugin.element();
        for (auto* p : element.getParameters())
            if (! p->isReadOnly())
                values.add (p->getName() + "=" + juce::String (p->getValue(), 12));
        for (Parameter* p : std::initializer_list<Parameter*> { &element.getMonoParameter(), &element.getDryParameter(),
                                                                 &element.getWetParameter() })
            values.add (p->getName() + "=" + juce::String (p->getValue(), 12));
        return values;
    }

    /** The texts of the items of a menu, its sub-menus' items where they stand. */
    juce::StringArray itemTexts (const std::vector<MenuEntry>& entries)
    {
        juce::StringArray texts;
        for (const auto& e : entries)
        {
            if (e.id != 0)
                texts.add (e.text);
            texts.addArray (itemTexts (e.children));
        }
        return texts;
    }

    /** The index of the program named `name`, or -1. */
    int programNamed (juce::AudioProcessor& processor, const juce::String& name)
    {
        for (int i = 0; i < processor.getNumPrograms(); ++i)
            if (processor.getProgramName (i) == name)
                return i;
        return -1;
    }
}

TEST (Programs, AreTheFactoryPartOfThePresetMenuInItsOrderAndUnderItsNames)
{
    // Sub-folders, a name of its own, a file that is no preset of e-tork, and user presets
    // (which are no programs).
    TemporaryDataFolders folders;
    const auto factory = folders.common().getChildFile ("e-tork/presets");
    PresetListFixture::writePreset (factory, "b.xml", "Bright", {});
    PresetListFixture::writePreset (factory, "A.xml", "", {});
    PresetListFixture::writePreset (factory, "drums/kick.xml", "Kick", {});
    PresetListFixture::writePreset (factory, "other.xml", "Other", {}, "another product");
    PresetListFixture::writePreset (folders.user().getChildFile ("e-tork/presets"), "mine.xml", "Mine", {});
    PluginInstance plugin (false);

    juce::PopupMenu menu;
    juce::StringArray files;
    presetsOf (plugin).buildPresetMenu (menu, files, 1);
    const auto entries = describeMenu (menu);
    ASSERT_EQ (entries.front().text, "factory");
    const auto expected = itemTexts (entries.front().children);
    ASSERT_EQ (expected.size(), 3) << expected.joinIntoString (", ");

    juce::StringArray programs;
    for (int i = 0; i < plugin.processor->getNumPrograms(); ++i)
        programs.add (plugin.processor->getProgramName (i));
    EXPECT_EQ (programs, expected) << programs.joinIntoString (", ");
}

TEST (Programs, WithoutFactoryPresetsOneProgramNamedLikeTheProductChangesNothing)
{
    PluginInstance plugin;
    ASSERT_EQ (plugin.processor->getNumPrograms(), 1);
    EXPECT_EQ (plugin.processor->getProgramName (0), "e-tork");
    const auto before = valuesOf (plugin);
    plugin.processor->setCurrentProgram (0);
    EXPECT_EQ (valuesOf (plugin), before);
    EXPECT_FALSE (plugin.frame().getHistory()->canUndo());
}

namespace
{
    class ShippedProgram : public ::testing::TestWithParam<juce::String> {};
}

TEST_P (ShippedProgram, ChosenByTheHostDoesWhatThePresetMenuDoes)
{
    ShippedInstance host, bar;
    for (auto* instance : { &host, &bar })
        instance->plugin.setHostParameter ("threshold", 0.1f); // something to undo

    const int index = programNamed (*host.plugin.processor, GetParam());
    ASSERT_GE (index, 0) << "no program " << GetParam();

    // The preset bar: its menu's item for the file, with the editor's history.
    juce::PopupMenu menu;
    juce::StringArray files;
    auto& barPresets = presetsOf (bar.plugin);
    barPresets.buildPresetMenu (menu, files, 1);
    const auto file = barPresets.getFactoryFolder().getChildFile (GetParam() + ".xml");
    ASSERT_NE (barPresets.presetChosenFromMenu (files.indexOf (file.getFullPathName()) + 1, files,
                                                bar.plugin.frame().getHistory()), nullptr);

    host.plugin.processor->setCurrentProgram (index);

    EXPECT_EQ (valuesOf (host.plugin), valuesOf (bar.plugin));
    EXPECT_EQ (presetsOf (host.plugin).getLastFile(), file);
    EXPECT_EQ (presetsOf (host.plugin).getDisplayName(), GetParam());
    EXPECT_TRUE (presetsOf (host.plugin).isPresetUnmodified());
    EXPECT_EQ (host.plugin.processor->getCurrentProgram(), index);

    auto* history = host.plugin.frame().getHistory();
    EXPECT_EQ (history->getUndoDescription(), "change preset");
    history->undo();
    EXPECT_FALSE (history->canUndo()) << "one undo step";
}

INSTANTIATE_TEST_SUITE_P (Shipped, ShippedProgram, ::testing::ValuesIn (shippedPresetNames()),
                          [] (const auto& info) { return info.param.removeCharacters (" ").toStdString(); });

TEST (Programs, TheCurrentProgramFollowsThePresetBar)
{
    ShippedInstance instance;
    auto& processor = *instance.plugin.processor;
    EXPECT_EQ (processor.getProgramName (processor.getCurrentProgram()), "init") << "a new instance starts at init";

    auto& presets = presetsOf (instance.plugin);
    ChangeWatcher told (presets);
    presets.applyPreset (presets.createPresetFromFile (presets.getFactoryFolder().getChildFile ("loud master.xml")),
                         nullptr, XmlAble::preset);
    // Hosts may ask from another thread: the answer kept for them follows the list's change
    // message, which reaches every listener of the list at once.
    ASSERT_TRUE (MessagePump::runUntil ([&] { return told.hasArrived(); }));
    int fromAnotherThread = -1;
    std::thread ([&] { fromAnotherThread = processor.getCurrentProgram(); }).join();
    EXPECT_EQ (processor.getProgramName (fromAnotherThread), "loud master");
}

TEST (Programs, AHostThreadGetsThePresetAppliedBeforeItsCallReturns)
{
    ShippedInstance instance;
    auto& processor = *instance.plugin.processor;
    const int index = programNamed (processor, "drum bus");
    ASSERT_GE (index, 0);

    // The call holds the message thread still, which keeps delivering its messages meanwhile.
    auto call = std::async (std::launch::async, [&]
    {
        processor.setCurrentProgram (index);
        return presetsOf (instance.plugin).getDisplayName();
    });
    ASSERT_TRUE (MessagePump::runUntil ([&] { return call.wait_for (std::chrono::seconds (0)) == std::future_status::ready; }, 10000));
    EXPECT_EQ (call.get(), "drum bus");
}

TEST (Programs, ARealtimeThreadNeverWaitsForTheMessageThread)
{
    ShippedInstance instance;
    auto& processor = *instance.plugin.processor;
    const int index = programNamed (processor, "drum bus");
    ASSERT_GE (index, 0);

    // The message thread (this one) delivers nothing until the call has returned.
    auto call = std::async (std::launch::async, [&]
    {
        sched_param priority {};
        priority.sched_priority = sched_get_priority_min (SCHED_FIFO);
        if (pthread_setschedparam (pthread_self(), SCHED_FIFO, &priority) != 0)
            return false;
        processor.setCurrentProgram (index);
        return true;
    });
    const bool returned = call.wait_for (std::chrono::seconds (10)) == std::future_status::ready;
    if (! returned)
        MessagePump::runUntil ([&] { return call.wait_for (std::chrono::seconds (0)) == std::future_status::ready; }, 10000);
    ASSERT_TRUE (returned) << "the audio thread waited for the message thread";
    if (! call.get())
        GTEST_SKIP() << "this machine gives no thread a real-time priority";

    EXPECT_NE (presetsOf (instance.plugin).getDisplayName(), "drum bus") << "applied on the audio thread";
    EXPECT_TRUE (MessagePump::runUntil ([&] { return presetsOf (instance.plugin).getDisplayName() == "drum bus"; }));
}
