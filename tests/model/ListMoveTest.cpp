/*
 * Tests ListItem::moveTo between two OwnedLists and the trash of a VEXOHistory, both with and
 * without a history that records the move. ListFixture fills lists A and B with RecordingItems,
 * clears the hooks the setup called, and renders the whole state as one layout string. Each case
 * can then compare a single line before the move, after it, after undo and after redo. Further
 * tests cover refused moves, moves whose source or target list is destroyed before undo or redo,
 * which hooks each kind of move calls, removeToTrash, moveAllTo and the selection.
 */
#include "ModelTestItems.h"

#include <gtest/gtest.h>

#include <tuple>

namespace
{
    // Two lists "abc" and "de" and a history with its trash; layouts read "A:abc B:de T:".
    class ListFixture
    {
    public:
        ListFixture()
        {
            // Items are created unowned and handed to the list by moveTo with no history, so the
            // setup records no undo step.
            for (auto name : { "a", "b", "c" })
                (new RecordingItem (name))->moveTo (&a, -1, nullptr);

            for (auto name : { "d", "e" })
                (new RecordingItem (name))->moveTo (&b, -1, nullptr);

            // The setup moves called hooks; clearing them lets each test count only its own calls.
            for (auto name : { "a", "b", "c", "d", "e" })
                item (name)->forgetHooks();
        }

        juce::String layout() const
        {
            // An empty list renders as nothing after its colon, as in the starting state "A:abc
            // B:de T:".
            return "A:" + namesIn (a) + " B:" + namesIn (b) + " T:" + namesIn (*history.getTrashList());
        }

        // Searches A, then B, then the trash, and returns the first item with that name, or
        // nullptr; items held in a list a test makes itself are not found.
        RecordingItem* item (const juce::String& name)
        {
            for (ListReadInterface* list : { (ListReadInterface*) &a, (ListReadInterface*) &b,
                                             (ListReadInterface*) history.getTrashList() })
                for (int i = 0; i < list->size(); ++i)
                    if (auto* r = dynamic_cast<RecordingItem*> (list->getItem (i)))
                        if (r->getName() == name)
                            return r;

            return nullptr;
        }

        // Any letter other than 'A' or 'B' selects the trash.
        List* list (char which)
        {
            switch (which)
            {
                case 'A': return &a;
                case 'B': return &b;
                default:  return history.getTrashList();
            }
        }

        VEXOHistory history;
        OwnedList<ListItem> a, b;
    };

    struct MoveCase
    {
        const char* name;
        const char* item;
        char target; // 'A', 'B' or 'T' (the trash)
        // The final position within the target; -1 or any index past the end means append.
        int index;
        const char* after;
    };

    const char* const start = "A:abc B:de T:";

    // Within one list the index is where the item ends up after leaving its old place: moving "a"
    // to 2 in "abc" gives "bca", and moving "b" to 1 leaves "abc" as it was.
    const MoveCase moveCases[] = {
        { "AcrossToFront", "b", 'B', 0, "A:ac B:bde T:" },
        { "AcrossAppend", "a", 'B', -1, "A:bc B:dea T:" },
        { "AcrossIntoMiddle", "e", 'A', 1, "A:aebc B:d T:" },
        { "IndexPastEndAppends", "d", 'A', 10, "A:abcd B:e T:" },
        { "WithinForward", "a", 'A', 2, "A:bca B:de T:" },
        { "WithinBackward", "c", 'A', 0, "A:cab B:de T:" },
        { "WithinToEnd", "a", 'A', -1, "A:bca B:de T:" },
        { "LastToEndChangesNothing", "c", 'A', -1, "A:abc B:de T:" },
        { "AlreadyInPlace", "b", 'A', 1, "A:abc B:de T:" },
        { "IntoTrash", "b", 'T', -1, "A:ac B:de T:b" },
    };

    class ListMove : public ::testing::TestWithParam<std::tuple<MoveCase, bool>>,
                     protected ListFixture
    {
    };

    TEST_P (ListMove, MovesTheItemAndUndoRedoRestoreBothLayouts)
    {
        // Each case runs twice, once recording into the history and once with no history.
        const auto& [c, withHistory] = GetParam();
        VEXOHistory* h = withHistory ? &history : nullptr;

        ASSERT_EQ (layout(), start);
        // moveTo returns true even in the cases that leave the layout unchanged.
        EXPECT_TRUE (item (c.item)->moveTo (list (c.target), c.index, h));
        EXPECT_EQ (layout(), c.after);
        EXPECT_EQ (item (c.item)->getList(), list (c.target));

        if (! withHistory)
        {
            // A move made with no history leaves nothing to undo.
            EXPECT_FALSE (history.canUndo());
            return;
        }

        // Even a move that changes nothing is one step.
        ASSERT_TRUE (history.canUndo());
        EXPECT_TRUE (history.undo());
        EXPECT_EQ (layout(), start);
        // A single undo restores the start and leaves nothing further to undo, so each move is
        // exactly one step.
        EXPECT_FALSE (history.canUndo());
        EXPECT_TRUE (history.redo());
        EXPECT_EQ (layout(), c.after);
    }

    INSTANTIATE_TEST_SUITE_P (Cases, ListMove,
                              ::testing::Combine (::testing::ValuesIn (moveCases), ::testing::Bool()),
                              [] (const auto& info)
                              {
                                  // Names combine the case and the mode, e.g.
                                  // "IntoTrashWithHistory".
                                  return std::string (std::get<0> (info.param).name)
                                         + (std::get<1> (info.param) ? "WithHistory" : "WithoutHistory");
                              });

    class ListMoveFixture : public ::testing::Test, protected ListFixture
    {
    };

    TEST_F (ListMoveFixture, UndoingTheArrivalOfAFreshItemPutsItAtTheEndOfTheTrash)
    {
        (new RecordingItem ("t"))->moveTo (history.getTrashList(), -1, nullptr);
        auto* fresh = new RecordingItem ("f");

        EXPECT_TRUE (fresh->moveTo (&b, 1, &history));
        EXPECT_EQ (layout(), "A:abc B:dfe T:t");

        history.undo();
        // The fresh item came from no list, so undo has nowhere to return it and appends it to the
        // trash: "T:tf".
        EXPECT_EQ (layout(), "A:abc B:de T:tf");
        EXPECT_EQ (fresh->getList(), history.getTrashList());

        // Redo takes the item out of the trash and puts it back at index 1 of B.
        history.redo();
        EXPECT_EQ (layout(), "A:abc B:dfe T:t");
    }

    TEST_F (ListMoveFixture, RedoFailsAndLeavesTheItemWhenTheTargetListIsGone)
    {
        auto gone = std::make_unique<OwnedList<ListItem>>();
        EXPECT_TRUE (item ("a")->moveTo (gone.get(), -1, &history));
        history.undo();
        ASSERT_EQ (layout(), start);

        // Destroying the target after the undo leaves the recorded redo pointing at a list that no
        // longer exists.
        gone.reset();

        // Redo reports failure, and the item stays at index 0 of A, where undo put it.
        EXPECT_FALSE (history.redo());
        EXPECT_EQ (layout(), start);
        EXPECT_EQ (item ("a")->getList(), &a);
        EXPECT_EQ (item ("a")->getIndex(), 0);
    }

    TEST_F (ListMoveFixture, UndoFailsAndLeavesTheItemWhenTheSourceListIsGone)
    {
        auto source = std::make_unique<OwnedList<ListItem>>();
        auto* x = new RecordingItem ("x");
        x->moveTo (source.get(), -1, nullptr);

        EXPECT_TRUE (x->moveTo (&a, 1, &history));
        // The source list is destroyed after the move, so undo has no place to put x back.
        source.reset();

        EXPECT_FALSE (history.undo());
        EXPECT_EQ (layout(), "A:axbc B:de T:");
        EXPECT_EQ (x->getList(), &a);
    }

    TEST_F (ListMoveFixture, AMoveWithAHistoryToNoListIsRefusedAndRecordsNothing)
    {
        // With a history, a null target is refused outright and nothing is recorded.
        EXPECT_FALSE (item ("b")->moveTo (nullptr, -1, &history));
        EXPECT_EQ (layout(), start);
        EXPECT_FALSE (history.canUndo());
    }

    TEST_F (ListMoveFixture, AMoveWithoutHistoryToNoListHandsTheItemBack)
    {
        // Without a history, a null target takes the item out of its list and passes ownership to
        // the caller, so the test holds it in a unique_ptr that deletes it at the end.
        std::unique_ptr<ListItem> taken (item ("b"));
        EXPECT_TRUE (taken->moveTo (nullptr, -1, nullptr));
        EXPECT_EQ (layout(), "A:ac B:de T:");
        EXPECT_EQ (taken->getList(), nullptr);
        EXPECT_EQ (taken->getIndex(), -1);
    }

    TEST_F (ListMoveFixture, AListThatCannotHoldTheItemKindRefusesAndTheItemStays)
    {
        OwnedList<OtherItem> others;
        auto* o = new OtherItem ("o");
        o->moveTo (&others, -1, nullptr);

        // RecordingItems do not fit a list of OtherItems.
        EXPECT_FALSE (item ("b")->moveTo (&others, 0, nullptr));
        EXPECT_EQ (layout(), start);
        EXPECT_EQ (item ("b")->getList(), &a);
        // b keeps its place at index 1 of A.
        EXPECT_EQ (item ("b")->getIndex(), 1);

        // With a history the refusal records no step either, and the others list keeps only its
        // own item.
        EXPECT_FALSE (item ("b")->moveTo (&others, 0, &history));
        EXPECT_EQ (layout(), start);
        EXPECT_FALSE (history.canUndo());
        EXPECT_EQ (namesIn (others), "o");
    }

    TEST_F (ListMoveFixture, MovesWithoutHistoryCallTheHooksOnlyWhenSomethingChanges)
    {
        auto* itemB = item ("b");

        // b is already at index 1, so no hook is called.
        itemB->moveTo (&a, 1, nullptr);
        EXPECT_EQ (itemB->hookCalls(), 0);

        // A move within the same list calls listChanged with that list, and willChangeList is
        // never called.
        itemB->moveTo (&a, -1, nullptr);
        EXPECT_EQ (namesIn (a), "acb");
        ASSERT_EQ (itemB->listChangedTo.size(), 1u);
        EXPECT_EQ (itemB->listChangedTo[0], &a);
        EXPECT_TRUE (itemB->willChangeListTo.empty());

        itemB->forgetHooks();
        // A move into the trash without a history calls movedToTrash with a null history and skips
        // willMoveToTrash.
        itemB->moveTo (history.getTrashList(), -1, nullptr);
        ASSERT_EQ (itemB->movedToTrashWith.size(), 1u);
        EXPECT_EQ (itemB->movedToTrashWith[0], nullptr);
        EXPECT_EQ (itemB->willMoveToTrashCalls, 0);
    }

    TEST_F (ListMoveFixture, UndoableMovesAnnounceThemselvesOnceAndUndoRedoOnlyReport)
    {
        auto* itemB = item ("b");

        // A move within one list calls no willChangeList, even when made with a history.
        itemB->moveTo (&a, 0, &history);
        EXPECT_TRUE (itemB->willChangeListTo.empty()); // same list

        itemB->forgetHooks();
        history.beginNewTransaction ("remove b");
        // An undoable move into the trash calls willMoveToTrash and willChangeList (with the
        // trash) once each, and calls movedToTrash once.
        itemB->moveTo (history.getTrashList(), -1, &history);
        EXPECT_EQ (itemB->willMoveToTrashCalls, 1);
        ASSERT_EQ (itemB->willChangeListTo.size(), 1u);
        EXPECT_EQ (itemB->willChangeListTo[0], history.getTrashList());
        EXPECT_EQ (itemB->movedToTrashWith.size(), 1u);

        itemB->forgetHooks();
        // Replaying the move through undo and redo calls only the reporting hooks: listChanged
        // twice and movedToTrash once, with no willMoveToTrash or willChangeList calls.
        history.undo();
        history.redo();
        EXPECT_EQ (itemB->willMoveToTrashCalls, 0);
        EXPECT_TRUE (itemB->willChangeListTo.empty());
        EXPECT_EQ (itemB->listChangedTo.size(), 2u);
        EXPECT_EQ (itemB->movedToTrashWith.size(), 1u);
    }

    TEST_F (ListMoveFixture, RemoveToTrashNeedsAHistory)
    {
        // Without a history removeToTrash does nothing, and the item stays in A.
        item ("a")->removeToTrash (nullptr);
        EXPECT_EQ (layout(), start);

        item ("a")->removeToTrash (&history);
        EXPECT_EQ (layout(), "A:bc B:de T:a");
        history.undo();
        EXPECT_EQ (layout(), start);
    }

    TEST_F (ListMoveFixture, MoveAllKeepsTheOrderAtTheEndOfTheTarget)
    {
        // The items arrive at the end of B in their order from A, and a single undo reverses the
        // whole move.
        a.moveAllTo (&b, &history);
        EXPECT_EQ (layout(), "A: B:deabc T:");

        history.undo();
        EXPECT_EQ (layout(), start);

        // With a null target and no history, A is left as it is.
        a.moveAllTo (nullptr, nullptr);
        EXPECT_EQ (layout(), start);
    }

    TEST_F (ListMoveFixture, TakingAnItemOutDropsItFromTheSelection)
    {
        // The selection belongs to the list, so moving the item to B drops it from A's selection
        // and leaves that selection empty.
        a.getSelection().addToSelection (item ("b"));
        ASSERT_TRUE (item ("b")->isSelected());

        item ("b")->moveTo (&b, 0, nullptr);
        EXPECT_FALSE (item ("b")->isSelected());
        EXPECT_EQ (a.getSelection().getNumSelected(), 0);
    }
}
