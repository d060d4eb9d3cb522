#include "PresetListFixture.h"

#include "model/OkCancelBox.h"

namespace
{
    // A history the tests pass to the list so that preset changes become undo steps.
    struct PresetApply : PresetListFixture
    {
        VEXOHistory history;
    };

    TEST_F (PresetApply, aMenuChoiceWithAHistoryIsOneUndoStepAndKeepsTheLastFile)
    {
        const auto a = writePreset (user(), "a.xml", "A", { { "gain", "-6" }, { "mode", "glassy" } });
        const auto b = writePreset (user(), "b.xml", "B", { { "gain", "-12" }, { "mode", "clean" } });
        const auto files = list.getPresetFiles();

        // Each choice through the history becomes its own undo step named "change preset"; the
        // product receives that history and mode 1.
        list.presetChosenFromMenu (1, files, &history);
        list.presetChosenFromMenu (2, files, &history);
        EXPECT_EQ (product.state.at ("gain"), "-12");
        EXPECT_EQ (product.lastHistory, &history);
        EXPECT_EQ (product.lastMode, 1);
        EXPECT_EQ (history.getUndoDescription(), "change preset");
        EXPECT_EQ (list.getCurrentPreset()->getStringAttribute ("presetName"), "B");
        EXPECT_EQ (list.getCurrentPreset()->getFile(), b);

        // Undo restores both the values and the preset shown, but the last file stays at the
        // choice.
        ASSERT_TRUE (history.undo());
        EXPECT_EQ (product.state.at ("gain"), "-6");
        EXPECT_EQ (product.state.at ("mode"), "glassy");
        EXPECT_EQ (list.getCurrentPreset()->getStringAttribute ("presetName"), "A");
        EXPECT_EQ (list.getCurrentPreset()->getFile(), a);
        EXPECT_EQ (list.getLastFile(), b); // next and previous still start from the choice
        EXPECT_FALSE (list.hasNextPreset());

        // Undoing the first choice goes back to before any preset: no current preset, and the
        // initial gain of 0.
        ASSERT_TRUE (history.undo());
        EXPECT_EQ (list.getCurrentPreset(), nullptr);
        EXPECT_EQ (product.state.at ("gain"), "0");

        // Redo brings back preset A together with its file.
        ASSERT_TRUE (history.redo());
        EXPECT_EQ (product.state.at ("gain"), "-6");
        EXPECT_EQ (list.getCurrentPreset()->getStringAttribute ("presetName"), "A");
        EXPECT_EQ (list.getCurrentPreset()->getFile(), a);
    }

    TEST_F (PresetApply, withoutAHistoryAMenuChoiceIsAppliedDirectly)
    {
        const auto a = writePreset (user(), "a.xml", "A", { { "gain", "-6" } });
        list.presetChosenFromMenu (1, list.getPresetFiles(), nullptr);
        EXPECT_EQ (product.state.at ("gain"), "-6");
        EXPECT_EQ (product.lastHistory, nullptr);
        EXPECT_EQ (list.getCurrentPreset()->getFile(), a);
        // The fixture's history was never passed in, so nothing was recorded in it.
        EXPECT_EQ (history.getNumActionsInCurrentTransaction(), 0);
    }

    TEST_F (PresetApply, aDismissedMenuOrAnUnknownIdChangesNothing)
    {
        writePreset (user(), "a.xml", "A", { { "gain", "-6" } });
        const auto files = list.getPresetFiles();
        // Id 0 is what a dismissed menu gives, 2 lies beyond the one file and -1 below it; none of
        // them loads anything or adds an undo step.
        EXPECT_EQ (list.presetChosenFromMenu (0, files, &history), nullptr);
        EXPECT_EQ (list.presetChosenFromMenu (2, files, &history), nullptr);
        EXPECT_EQ (list.presetChosenFromMenu (-1, files, &history), nullptr);
        EXPECT_EQ (product.loads, 0);
        EXPECT_FALSE (history.canUndo());
    }

    TEST_F (PresetApply, listenersRunFromTheLastAddedToTheFirstAndMaySayNo)
    {
        struct Recorder : PresetListListener
        {
            Recorder (std::vector<int>& l, int i, bool a) : log (l), id (i), accepts (a) {}
            void loadPreset (PresetListBase*, const juce::XmlElement*, VEXOHistory*, int) override { log.push_back (id); }
            bool acceptsPreset() override { return accepts; }
            std::vector<int>& log;
            int id;
            bool accepts;
        };
        std::vector<int> log;
        // third refuses every preset. The product is loaded as well, outside this log.
        Recorder second (log, 2, true), third (log, 3, false), fourth (log, 4, true);
        list.addListener (&second);
        list.addListener (&third);
        list.addListener (&fourth);
        list.addListener (&second); // already there: not added again

        // Listeners run from the last added: fourth, then third, which refuses and is not loaded,
        // then second, added once.
        list.applyPreset (std::make_unique<Preset> ("e-tork", 1.0), nullptr, 1);
        EXPECT_EQ (log, (std::vector<int> { 4, 2 }));
        EXPECT_EQ (product.loads, 1);

        // Once fourth is removed, only second is logged.
        list.removeListener (&fourth);
        log.clear();
        list.applyPreset (std::make_unique<Preset> ("e-tork", 1.0), nullptr, 1);
        EXPECT_EQ (log, (std::vector<int> { 2 }));
    }

    TEST_F (PresetApply, anApplicationDuringAnUndoStillTakesEffect)
    {
        // An undo step of the same history that applies a preset: the undo manager refuses
        // nested actions, so the list must apply it directly.
        struct ApplyOnUndo : juce::UndoableAction
        {
            ApplyOnUndo (PresetListBase& l, VEXOHistory& h) : list (l), history (h) {}
            bool perform() override { return true; }
            bool undo() override
            {
                auto preset = std::make_unique<Preset> ("e-tork", 1.0);
                preset->setAttribute ("gain", "-9");
                preset->setAttribute ("presetName", "from undo");
                // applied records that applyPreset returned a preset rather than null.
                applied = list.applyPreset (std::move (preset), &history, 1) != nullptr;
                return true;
            }
            int getSizeInUnits() override { return 1; }
            PresetListBase& list;
            VEXOHistory& history;
            bool applied = false;
        };
        auto* action = new ApplyOnUndo (list, history);
        history.perform (action);
        ASSERT_TRUE (history.undo());
        EXPECT_TRUE (action->applied);
        EXPECT_EQ (product.state.at ("gain"), "-9");
        EXPECT_EQ (product.lastHistory, nullptr); // listeners change their values directly too
        // The display name comes from the presetName of the preset applied during the undo.
        EXPECT_EQ (list.getDisplayName(), "from undo");
    }

    TEST_F (PresetApply, applyingTellsTheListsListeners)
    {
        struct Heard : juce::ChangeListener
        {
            void changeListenerCallback (juce::ChangeBroadcaster*) override { heard = true; }
            bool heard = false;
        } heard;
        // Pending messages are flushed before the listener is added, so only the message from this
        // application can set heard.
        list.dispatchPendingMessages();
        list.addChangeListener (&heard);
        list.applyPreset (std::make_unique<Preset> ("e-tork", 1.0), nullptr, 1);
        // Change messages are asynchronous; dispatching them here delivers the one sent by
        // applyPreset.
        list.dispatchPendingMessages();
        list.removeChangeListener (&heard);
        EXPECT_TRUE (heard.heard);
    }

    // One file content that is not a whole preset of the list's type, named for the test.
    struct ForeignCase
    {
        const char* name;
        const char* content; // null: no file
    };

    struct ForeignPreset : PresetListFixture, ::testing::WithParamInterface<ForeignCase> {};

    TEST_P (ForeignPreset, isNotAppliedAndNothingChanges)
    {
        const auto mine = writePreset (user(), "mine.xml", "Mine", { { "gain", "-6" } });
        // Mine becomes the last file and the current preset: the state that each case expects to
        // survive.
        list.presetChosenFromMenu (1, list.getPresetFiles(), nullptr);
        const auto before = product.state;

        // The foreign file lies outside the user and factory folders, at the root of the data
        // folders.
        const auto foreign = folders.root().getChildFile ("foreign.xml");
        if (GetParam().content != nullptr)
            foreign.replaceWithText (GetParam().content);

        VEXOHistory history;
        {
            // The menu read the file's root when it was built; the choice reads it whole.
            const OkCancelBox::ScopedAnswer told (true);
            // The single-entry array makes id 1 the foreign file; refusing it returns null.
            EXPECT_EQ (list.presetChosenFromMenu (1, juce::StringArray (foreign.getFullPathName()), &history), nullptr);
            ASSERT_EQ (told.messages.size(), 1);
            EXPECT_EQ (told.titles[0], "change preset");
            // The message names the file and the list's type.
            EXPECT_EQ (told.messages[0], "\"foreign.xml\" holds no e-tork preset. nothing was changed.");
            EXPECT_FALSE (history.canUndo());
        }
        // A change performed straight through the history, outside the menu, must also leave
        // everything as it was.
        history.perform (new PresetListBase::UndoablePresetChange (&list, foreign));

        EXPECT_EQ (product.state, before);
        EXPECT_EQ (list.getLastFile(), mine);
        EXPECT_EQ (list.getCurrentPreset()->getStringAttribute ("presetName"), "Mine");
    }

    // cutShort starts with a root of the list's type but never closes its elements, so only
    // reading the whole file shows it to be broken.
    INSTANTIATE_TEST_SUITE_P (PresetApply, ForeignPreset, ::testing::Values (
        ForeignCase { "otherProduct", R"(<preset type="other" version="1" gain="-30"/>)" },
        ForeignCase { "noType", R"(<preset version="1" gain="-30"/>)" },
        ForeignCase { "unreadable", "not xml" },
        ForeignCase { "cutShort", R"(<preset type="e-tork" version="1" gain="-30"><parameters name="parameters">)" },
        ForeignCase { "missing", nullptr }),
        [] (const auto& info) { return std::string (info.param.name); });

    TEST_F (PresetApply, anUndoablePresetChangeUndoesToTheSavedList)
    {
        const auto a = writePreset (user(), "a.xml", "A", { { "gain", "-6" } });
        const auto b = writePreset (user(), "b.xml", "B", { { "gain", "-12" } });
        list.presetChosenFromMenu (1, list.getPresetFiles(), nullptr);
        // The snapshot taken here records A as both the last file and the name shown.
        list.setPresetSource (&product);
        list.takeSnapshot();

        history.beginNewTransaction ("change preset");
        history.perform (new PresetListBase::UndoablePresetChange (&list, b));
        EXPECT_EQ (product.state.at ("gain"), "-12");
        EXPECT_EQ (list.getLastFile(), b);
        // A second snapshot, taken after the change; undo is expected to drop back to the first.
        list.takeSnapshot();
        EXPECT_EQ (list.getNumSnapshots(), 2);

        ASSERT_TRUE (history.undo());
        EXPECT_EQ (product.state.at ("gain"), "-6");
        EXPECT_EQ (list.getLastFile(), a);
        // Undo removed the newer snapshot and restored the list from the one before it.
        EXPECT_EQ (list.getNumSnapshots(), 1);
        EXPECT_EQ (list.getDisplayName(), "A"); // the saved state carries the name shown then
    }

    TEST_F (PresetApply, theDisplayNameIsTheNameShownInTheMenu)
    {
        // With no preset chosen, the name is a prompt that includes the list's type.
        EXPECT_EQ (list.getDisplayName(), "(select e-tork preset)");
        TemporaryDataFolders::write (user(), "a.xml", R"(<preset type="e-tork" name="routingnode" presetName="Warm"/>)");
        // Without presetName the name attribute is shown; in a.xml, name is passed over because
        // presetName is set.
        TemporaryDataFolders::write (user(), "b.xml", R"(<preset type="e-tork" name="Cold"/>)");
        TemporaryDataFolders::write (user(), "c v2.xml", R"(<preset type="e-tork"/>)");
        const auto files = list.getPresetFiles();
        list.presetChosenFromMenu (1, files, nullptr);
        EXPECT_EQ (list.getDisplayName(), "Warm");
        list.presetChosenFromMenu (2, files, nullptr);
        EXPECT_EQ (list.getDisplayName(), "Cold");
        list.presetChosenFromMenu (3, files, nullptr);
        // With neither attribute, the file name is shown without its extension.
        EXPECT_EQ (list.getDisplayName(), "c v2");
    }
}
