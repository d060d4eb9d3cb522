/*
 * Checks how VEXOHistory is found from a component, records, undoes and forgets item moves, and
 * owns removed items, and how ChangeTransporter forwards change messages. A history is found by
 * climbing from a component's parent to the nearest HistorySource, and beginTransactionFor names
 * the next step recorded there. Items move between OwnedLists through moveTo and removeToTrash,
 * which record on the history passed, or on none when it is null. Removed items wait in the
 * history's trash list until clearing or destroying the history deletes them.
 */
#include "ModelTestItems.h"
#include "MessagePump.h"

#include "model/ChangeTransporter.h"
#include "model/HistorySource.h"

#include <gtest/gtest.h>

namespace
{
    // A component that names a history (or none).
    class Source : public juce::Component, public HistorySource
    {
    public:
        // The history may be null; such a source still ends the search upward, as the second test
        // shows.
        explicit Source (VEXOHistory* h) : history (h) {}
        VEXOHistory* getHistory() override { return history; }
        VEXOHistory* history;
    };

    // The search starts at the component's parent and climbs: from leaf it meets inner first, from
    // plain it reaches outer, and outer has no parent, so it finds nothing.
    TEST (VEXOHistory, FindHistoryAsksTheNearestSourceAboveTheComponent)
    {
        VEXOHistory outerHistory, innerHistory;
        Source outer (&outerHistory), inner (&innerHistory);
        juce::Component plain, leaf;
        outer.addChildComponent (plain);
        plain.addChildComponent (inner);
        inner.addChildComponent (leaf);

        EXPECT_EQ (VEXOHistory::findHistory (&leaf), &innerHistory);
        EXPECT_EQ (VEXOHistory::findHistory (&inner), &outerHistory); // itself not asked
        EXPECT_EQ (VEXOHistory::findHistory (&plain), &outerHistory);
        EXPECT_EQ (VEXOHistory::findHistory (&outer), nullptr);
        EXPECT_EQ (VEXOHistory::findHistory (nullptr), nullptr);
    }

    TEST (VEXOHistory, ANearestSourceWithoutHistoryHidesTheOnesFurtherUp)
    {
        VEXOHistory outerHistory;
        // inner is a source naming no history, so it hides outerHistory from everything below it.
        Source outer (&outerHistory), inner (nullptr);
        juce::Component leaf;
        outer.addChildComponent (inner);
        inner.addChildComponent (leaf);

        EXPECT_EQ (VEXOHistory::findHistory (&leaf), nullptr);
        // With no history found, no transaction is begun anywhere and null is returned.
        EXPECT_EQ (VEXOHistory::beginTransactionFor ("move item", &leaf), nullptr);

        // Nothing was opened on the outer history either.
        OwnedList<ListItem> list;
        auto* item = new RecordingItem ("a");
        // The move records on outerHistory, and the empty undo description shows the name "move
        // item" never reached it.
        item->moveTo (&list, -1, &outerHistory);
        EXPECT_EQ (outerHistory.getUndoDescription(), "");
    }

    TEST (VEXOHistory, BeginTransactionForNamesTheNextStep)
    {
        VEXOHistory history;
        Source source (&history);
        juce::Component leaf;
        source.addChildComponent (leaf);

        // The returned history is the one found, and the step recorded next carries the given
        // name.
        EXPECT_EQ (VEXOHistory::beginTransactionFor ("move fx", &leaf), &history);

        OwnedList<ListItem> list;
        (new RecordingItem ("a"))->moveTo (&list, -1, &history);
        EXPECT_EQ (history.getUndoDescription(), "move fx");
    }

    TEST (VEXOHistory, AnEmptyTransactionLeavesNoEntrySoUndoReachesTheOneBefore)
    {
        VEXOHistory history;
        OwnedList<ListItem> list;
        (new RecordingItem ("a"))->moveTo (&list, -1, nullptr);
        (new RecordingItem ("b"))->moveTo (&list, -1, nullptr);

        history.beginNewTransaction ("first");
        // Moving item 0 to index -1 puts it last, so "ab" becomes "ba"; undoing it restores "ab".
        list.getItem (0)->moveTo (&list, -1, &history);
        ASSERT_EQ (namesIn (list), "ba");

        // Nothing is recorded under "empty", so it leaves no entry and undo still targets "first".
        history.beginNewTransaction ("empty");
        EXPECT_EQ (history.getUndoDescription(), "first");

        EXPECT_TRUE (history.undo());
        EXPECT_EQ (namesIn (list), "ab");
    }

    TEST (VEXOHistory, ClearingDeletesTheTrashAndLaterUndoDoesNothing)
    {
        VEXOHistory history;
        OwnedList<ListItem> list;
        bool deleted = false;
        auto* item = new RecordingItem ("a", &deleted);
        item->moveTo (&list, -1, nullptr);
        (new RecordingItem ("b"))->moveTo (&list, -1, nullptr);

        history.beginNewTransaction ("remove a");
        // The item leaves the list for the history's trash, where it stays alive so the removal
        // can be undone.
        item->removeToTrash (&history);
        ASSERT_EQ (namesIn (*history.getTrashList()), "a");

        // Clearing empties the trash by deleting its items, and this watcher checks that no change
        // message comes with it.
        ChangeWatcher trashWatcher (*history.getTrashList());
        history.clearHistory();

        EXPECT_TRUE (deleted);
        EXPECT_EQ (history.getTrashList()->size(), 0);
        EXPECT_FALSE (trashWatcher.messageArrived());
        EXPECT_FALSE (history.canUndo());
        EXPECT_FALSE (history.undo());
        // The removal stays in force: with the history cleared, "a" is gone for good and only "b"
        // remains.
        EXPECT_EQ (namesIn (list), "b");
    }

    TEST (VEXOHistory, ClearingAnEmptyHistoryOnlyAnnouncesTheUndoManagerChange)
    {
        VEXOHistory history;
        ChangeWatcher watcher (history);

        history.clearHistory();

        // Even with nothing to clear, the history announces the change to its own listeners.
        EXPECT_TRUE (watcher.messageArrived());
        EXPECT_FALSE (history.canUndo());
        EXPECT_FALSE (history.canRedo());
        EXPECT_EQ (history.getTrashList()->size(), 0);
    }

    TEST (VEXOHistory, DestroyingTheHistoryDeletesWhatLiesInTheTrash)
    {
        OwnedList<ListItem> list;
        bool deleted = false;
        {
            VEXOHistory history;
            auto* item = new RecordingItem ("a", &deleted);
            item->moveTo (&list, -1, nullptr);
            // Without any transaction begun, the item still goes to this history's trash, which
            // holds it from then on.
            item->removeToTrash (&history);
            EXPECT_FALSE (deleted);
        }
        // Leaving the scope destroyed the history and with it the trashed item, which the list no
        // longer holds.
        EXPECT_TRUE (deleted);
        EXPECT_EQ (list.size(), 0);
    }

    TEST (VEXOHistory, StepsWhoseItemIsGoneFailAndTheHistoryForgetsThem)
    {
        VEXOHistory history;
        OwnedList<ListItem> list;
        (new RecordingItem ("a"))->moveTo (&list, -1, nullptr);
        (new RecordingItem ("b"))->moveTo (&list, -1, nullptr);

        history.beginNewTransaction ("move");
        // After this move the list reads "ba", so item 1 taken below is "a", the item the move
        // recorded.
        list.getItem (0)->moveTo (&list, -1, &history);
        history.beginNewTransaction ("delete");

        // Deleted outside the history: the recorded move can no longer be undone.
        auto* gone = list.getItem (1);
        list.removeItem (gone);
        delete gone;

        // The empty "delete" transaction left no entry, so undo reaches "move", whose item is
        // gone; it fails and the step is dropped.
        EXPECT_FALSE (history.undo());
        EXPECT_FALSE (history.canUndo());
        EXPECT_EQ (namesIn (list), "b");
    }

    TEST (VEXOHistory, UsesTheGivenLockOrItsOwn)
    {
        juce::CriticalSection processing;
        VEXOHistory withLock (&processing), withoutLock (nullptr);

        // Given a lock, the history hands out that same one; given null, it uses a lock of its
        // own.
        EXPECT_EQ (&withLock.getLock(), &processing);
        EXPECT_NE (&withoutLock.getLock(), &processing);
    }

    TEST (ChangeTransporter, PassesOnTheChangesOfEverythingItListensTo)
    {
        ChangeTransporter transporter;
        juce::ChangeBroadcaster first, second;
        first.addChangeListener (&transporter);
        second.addChangeListener (&transporter);
        ChangeWatcher watcher (transporter);

        first.sendChangeMessage();
        // Change messages arrive asynchronously, so the message loop is pumped until the watcher
        // sees the forwarded one.
        EXPECT_TRUE (MessagePump::runUntil ([&] { return watcher.messageArrived(); }));

        // Reset so the next check sees only the message passed on from second.
        watcher.reset();
        second.sendChangeMessage();
        EXPECT_TRUE (MessagePump::runUntil ([&] { return watcher.messageArrived(); }));

        first.removeChangeListener (&transporter);
        second.removeChangeListener (&transporter);
    }
}
