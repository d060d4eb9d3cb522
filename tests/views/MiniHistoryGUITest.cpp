// The undo-history buttons: their states and tooltips follow the history; undo, redo and
// clearing run under the processing lock; clearing asks first.
#include "../frame/PluginFixture.h"
#include "../model/ModelTestItems.h"
#include "MessagePump.h"
#include "LockCheck.h"

#include "model/DocTool.h"
#include "model/HistorySource.h"
#include "model/LockSource.h"
#include "model/OkCancelBox.h"
#include "model/TrashList.h"
#include "views/MiniHistoryGUI.h"
#include "views/StatusBar.h"
#include "views/VEXOFrameGUI.h"
#include "FindComponent.h"

#include <gtest/gtest.h>

namespace
{
    using LockCheck::SetValue;

    /** Stands for the editor: hands out the history and the processing lock. */
    struct Editor : juce::Component, HistorySource, LockSource
    {
        VEXOHistory* getHistory() override { return &history; }
        juce::CriticalSection& getLock() override { return lock; }
        // Declared before history, so it is constructed first and outlives the history that is
        // given its address.
        juce::CriticalSection lock;
        VEXOHistory history { &lock };
    };

    struct HistoryButtons : ::testing::Test
    {
        // Places the view inside the Editor component at 98 × 28, the toolbar size of the first
        // layout case.
        HistoryButtons()
        {
            editor.setSize (200, 40);
            editor.addAndMakeVisible (view);
            view.setBounds (0, 0, 98, 28);
        }

        /** A transaction of the name that sets the value (performed outside any lock, as a
            view's edit would be under its own). */
        void edit (const juce::String& name, int to)
        {
            // The transaction begins before the lock is taken; only perform runs under it.
            // SetValue receives the lock and the unlocked counter to check against.
            editor.history.beginNewTransaction (name);
            const juce::ScopedLock sl (editor.lock);
            editor.history.perform (new SetValue (value, to, editor.lock, unlocked));
        }

        /** Delivers the history's change message. */
        void settle() { editor.history.dispatchPendingMessages(); }

        void click (juce::Button& b)
        {
            // triggerClick delivers the click asynchronously, so the message loop is pumped for 30
            // to let it run.
            b.triggerClick();
            MessagePump::run (30);
        }

        Editor editor;
        // Declared after editor, whose history it is given.
        MiniHistoryGUI view { &editor.history };
        // Written by SetValue. The lock test expects unlocked to stay 0 through undo and redo.
        int value = 0, unlocked = 0;
    };

    TEST_F (HistoryButtons, aFreshHistoryDisablesBothButtons)
    {
        EXPECT_FALSE (view.getUndoButton().isEnabled());
        EXPECT_FALSE (view.getRedoButton().isEnabled());
        // With nothing to undo or redo, each tooltip is its prefix alone.
        EXPECT_EQ (view.getUndoButton().getTooltip(), "undo: ");
        EXPECT_EQ (view.getRedoButton().getTooltip(), "redo: ");
        EXPECT_EQ (view.getUndoButton().getComponentID(), "UndoButton");
        EXPECT_EQ (view.getRedoButton().getComponentID(), "RedoButton");
        EXPECT_EQ (view.getClearButton().getButtonText(), "clear");
    }

    TEST_F (HistoryButtons, statesAndTooltipsFollowTheHistory)
    {
        edit ("change preset", 1);
        settle();
        EXPECT_TRUE (view.getUndoButton().isEnabled());
        EXPECT_EQ (view.getUndoButton().getTooltip(), "undo: change preset");
        EXPECT_FALSE (view.getRedoButton().isEnabled());

        // Undo returns value to 0 and moves the step to redo; the undo tooltip falls back to its
        // bare prefix.
        click (view.getUndoButton());
        settle();
        EXPECT_EQ (value, 0);
        EXPECT_FALSE (view.getUndoButton().isEnabled());
        EXPECT_TRUE (view.getRedoButton().isEnabled());
        EXPECT_EQ (view.getRedoButton().getTooltip(), "redo: change preset");
        EXPECT_EQ (view.getUndoButton().getTooltip(), "undo: ");

        click (view.getRedoButton());
        settle();
        EXPECT_EQ (value, 1);
        EXPECT_TRUE (view.getUndoButton().isEnabled());
        EXPECT_FALSE (view.getRedoButton().isEnabled());
    }

    TEST_F (HistoryButtons, undoAndRedoRunUnderTheProcessingLock)
    {
        edit ("change preset", 1);
        settle();
        click (view.getUndoButton());
        settle();
        // Redo is checked without settle: the pump inside click must already have run it, with the
        // lock held each time.
        click (view.getRedoButton());
        EXPECT_EQ (value, 1);
        EXPECT_EQ (unlocked, 0);
    }

    TEST_F (HistoryButtons, commandsClickTheButtonsAfterTheCurrentMessage)
    {
        edit ("change preset", 1);
        settle();

        // perform accepts the command but only schedules the click, so value stays unchanged until
        // the loop runs.
        EXPECT_TRUE (view.perform (juce::ApplicationCommandTarget::InvocationInfo (MiniHistoryGUI::undoCommand)));
        EXPECT_EQ (value, 1);   // not yet
        MessagePump::run (30);
        EXPECT_EQ (value, 0);
        settle();

        // Nothing left to undo: the command is taken but does nothing.
        EXPECT_TRUE (view.perform (juce::ApplicationCommandTarget::InvocationInfo (MiniHistoryGUI::undoCommand)));
        // With an empty undo stack the click does nothing, and the redo step from before survives.
        MessagePump::run (30);
        EXPECT_EQ (value, 0);
        EXPECT_TRUE (editor.history.canRedo());

        // Any id other than the view's two commands is refused.
        EXPECT_FALSE (view.perform (juce::ApplicationCommandTarget::InvocationInfo (9)));
    }

    TEST_F (HistoryButtons, describeTheirOwnTwoCommands)
    {
        juce::Array<juce::CommandID> ids;
        view.getAllCommands (ids);
        // Undo and redo are ids 200 and 201, and the view passes no commands on to another target.
        EXPECT_EQ (ids, (juce::Array<juce::CommandID> { 200, 201 }));
        EXPECT_EQ (view.getNextCommandTarget(), nullptr);

        for (auto [id, name, description, key] : { std::tuple { 200, "undo", "undo last action", 'z' },
                                                    std::tuple { 201, "redo", "redo last action", 'y' } })
        {
            // Each command reports its name, its description, the edit category, no flags and a
            // single Ctrl key press.
            juce::ApplicationCommandInfo info (id);
            view.getCommandInfo (id, info);
            EXPECT_EQ (info.shortName, name);
            EXPECT_EQ (info.description, description);
            EXPECT_EQ (info.categoryName, "edit");
            EXPECT_EQ (info.flags, 0);
            ASSERT_EQ (info.defaultKeypresses.size(), 1);
            EXPECT_EQ (info.defaultKeypresses[0], juce::KeyPress (key, juce::ModifierKeys::ctrlModifier, 0));
        }

        juce::ApplicationCommandInfo other (5);
        view.getCommandInfo (5, other);
        // An unknown id leaves the info with an empty short name.
        EXPECT_TRUE (other.shortName.isEmpty());
    }

    TEST_F (HistoryButtons, clearingAsksAndOnlyAnOkForgetsTheHistoryAndEmptiesTheTrash)
    {
        OwnedList<ListItem> list;
        // Adds an item to a list, then removes it to the history's trash in its own transaction,
        // so the trash holds one item before any clearing.
        auto* item = new RecordingItem ("a");
        item->moveTo (&list, -1, nullptr);
        editor.history.beginNewTransaction ("remove a");
        item->removeToTrash (&editor.history);
        edit ("change preset", 1);
        settle();

        {
            // Answers the confirmation with cancel while recording its title and message. The
            // history and trash must stay as they were.
            OkCancelBox::ScopedAnswer cancel (false);
            click (view.getClearButton());
            ASSERT_EQ (cancel.titles, juce::StringArray ("clear history"));
            EXPECT_EQ (cancel.messages[0], "after this you can not undo or redo anything! proceed?");
        }
        settle();
        EXPECT_TRUE (editor.history.canUndo());
        EXPECT_EQ (editor.history.getTrashList()->size(), 1);

        {
            // Only an OK clears: the undo history and the trash are emptied, and both buttons
            // become disabled.
            OkCancelBox::ScopedAnswer ok (true);
            click (view.getClearButton());
        }
        settle();
        EXPECT_FALSE (editor.history.canUndo());
        EXPECT_EQ (editor.history.getTrashList()->size(), 0);
        EXPECT_FALSE (view.getUndoButton().isEnabled());
        EXPECT_FALSE (view.getRedoButton().isEnabled());
    }

    TEST_F (HistoryButtons, anAnswerAfterTheViewIsGoneChangesNothing)
    {
        // Keeps the callback instead of answering, so the answer can arrive after the view is
        // destroyed.
        struct LateAnswer : OkCancelBox::Answerer
        {
            void ask (juce::MessageBoxIconType, const juce::String&, const juce::String&, juce::Component*,
                      OkCancelBox::Callback onAnswer) override { pending = std::move (onAnswer); }
            OkCancelBox::Callback pending;
        } late;
        OkCancelBox::setAnswerer (&late);

        edit ("change preset", 1);
        auto doomed = std::make_unique<MiniHistoryGUI> (&editor.history);
        editor.addAndMakeVisible (*doomed);
        click (doomed->getClearButton());
        // The view is destroyed while the question is still open; the late OK that follows must
        // not clear the history.
        doomed.reset();
        ASSERT_TRUE (late.pending != nullptr);
        late.pending (true);
        OkCancelBox::setAnswerer (nullptr);

        EXPECT_TRUE (editor.history.canUndo());
    }

    //==============================================================================
    struct LayoutCase
    {
        int width, height;
        juce::Rectangle<int> undo, redo, clear;
    };

    struct HistoryButtonsLayout : ::testing::TestWithParam<LayoutCase> {};

    TEST_P (HistoryButtonsLayout, placesEveryButtonInsideTheView)
    {
        const auto& c = GetParam();
        VEXOHistory history;
        MiniHistoryGUI view (&history);
        view.setSize (c.width, c.height);

        EXPECT_EQ (view.getUndoButton().getBounds(), c.undo);
        EXPECT_EQ (view.getRedoButton().getBounds(), c.redo);
        EXPECT_EQ (view.getClearButton().getBounds(), c.clear);
    }

    // At 98 × 28 the buttons are 28, 28 and 1.5 × 28 = 42 wide. At 57 wide, clear takes 57 / 2 =
    // 28 at the right edge (x = 29), and undo and redo split the first 28 as 14 each. When the
    // view is not wider than it is tall, the buttons stack: at 24 × 24 each takes a third, 8; at
    // 20 × 62 each is a 20-pixel square and clear takes the remaining 22.
    INSTANTIATE_TEST_SUITE_P (MiniHistoryGUI, HistoryButtonsLayout, ::testing::Values (
        // In the toolbar: two squares and "clear" half a square wider.
        LayoutCase { 98, 28, { 0, 0, 28, 28 }, { 28, 0, 28, 28 }, { 56, 0, 42, 28 } },
        // Narrower: "clear" takes at most half, undo and redo share the rest.
        LayoutCase { 57, 28, { 0, 0, 14, 28 }, { 14, 0, 14, 28 }, { 29, 0, 28, 28 } },
        // Square or upright: redo above undo above "clear".
        LayoutCase { 24, 24, { 0, 8, 24, 8 }, { 0, 0, 24, 8 }, { 0, 16, 24, 8 } },
        LayoutCase { 20, 62, { 0, 20, 20, 20 }, { 0, 0, 20, 20 }, { 0, 40, 20, 22 } }));

    //==============================================================================
    // In the editor of an instance: the status bar names the step the button would take, as
    // its tooltip does, where other controls show their help entry; the bubble keeps the
    // entry.
    struct HistoryButtonHelp : ::testing::TestWithParam<bool>
    {
        HistoryButtonHelp()
        {
            // Opens the instance's editor through createEditorIfNeeded and keeps ownership of it
            // here.
            editor.reset (dynamic_cast<VEXOFrameGUI*> (plugin.processor->createEditorIfNeeded()));
        }

        ~HistoryButtonHelp() override
        {
            plugin.processor->editorBeingDeleted (editor.get());
            editor.reset();
        }


        // Sends a synthetic mouse-enter at (3, 3), which must leave help pending. The pending help
        // is then shown at once, and the status bar's text is returned.
        juce::String statusAfterPointingAt (juce::Component& button)
        {
            const auto now = juce::Time::getCurrentTime();
            button.mouseEnter (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 3.0f, 3.0f }, {},
                                                 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &button, &button, now, { 3.0f, 3.0f }, now, 0, false));
            EXPECT_TRUE (editor->isHelpPending());
            editor->showPendingHelpNow();
            return editor->getStatusBar()->getHelpText();
        }

        // Declared before plugin, so the data folders are set up before the instance is created
        // and outlive it.
        TemporaryDataFolders folders;
        ScopedShippedDataFolder shipped { juce::File (ETORK_SHIPPED_DATA_DIR) };
        PluginInstance plugin { false };
        std::unique_ptr<VEXOFrameGUI> editor;
    };

    TEST_P (HistoryButtonHelp, theStatusBarNamesTheStep)
    {
        const bool undo = GetParam();
        // The buttons are found by their component IDs.
        auto* button = findComponentWithID (*editor, undo ? "UndoButton" : "RedoButton");
        ASSERT_NE (button, nullptr);
        auto& history = *plugin.frame().getHistory();

        // With an empty history the status bar says there is nothing to take.
        EXPECT_EQ (statusAfterPointingAt (*button), undo ? "nothing to undo" : "nothing to redo");

        Parameter* threshold = nullptr;
        // Finds the element's threshold parameter by name.
        for (auto* p : plugin.element().getParameters())
            if (p->getName() == "threshold")
                threshold = p;
        ASSERT_NE (threshold, nullptr);
        history.beginNewTransaction();
        // Records a change of threshold in the history. For the redo case it is undone, so that a
        // redo step exists.
        threshold->setValue (&history, "threshold", true, -12.0);
        if (! undo)
            history.undo();
        MessagePump::run (20);

        // The status text must be the button's prefix followed by the history's own description of
        // the step.
        const auto step = undo ? history.getUndoDescription() : history.getRedoDescription();
        ASSERT_TRUE (step.contains ("threshold")) << step;
        EXPECT_EQ (statusAfterPointingAt (*button), (undo ? "undo: " : "redo: ") + step);

        // The bubble still explains the button from its help entry.
        EXPECT_TRUE (DocTool::getInstance()->createHelpText (button).getText().startsWith (undo ? "undo" : "redo"));
    }

    // Runs once per button; the name generator labels the two cases undo and redo.
    INSTANTIATE_TEST_SUITE_P (MiniHistoryGUI, HistoryButtonHelp, ::testing::Bool(),
                              [] (const auto& info) { return std::string (info.param ? "undo" : "redo"); });
}
