/*
 * Tests OwnedList and its List base. It covers neighbour lookups that wrap around, ordering by
 * index, lookups outside the list, change messages, deletion of held items, clearing with and
 * without a VEXOHistory, adding items through a ListItemFactory, the add and clear button
 * listeners, and row painting. The items are RecordingItems built by fill, whose optional flag
 * reports when one is deleted. The button tests find their history through a HistorySource
 * component that contains the buttons.
 */
#include "ModelTestItems.h"
#include "MessagePump.h"

#include "model/HistorySource.h"
#include "model/ListItemFactory.h"

#include <gtest/gtest.h>

namespace
{
    // Appends one RecordingItem per character of names, with no history. When a flag is given,
    // every item shares it, so it turns true once any of them is deleted.
    OwnedList<ListItem>& fill (OwnedList<ListItem>& list, const juce::String& names, bool* deleted = nullptr)
    {
        for (auto c : names)
            (new RecordingItem (juce::String::charToString (c), deleted))->moveTo (&list, -1, nullptr);

        return list;
    }

    // Gives the item's name, or "null" for nullptr or for an item that is not a NamedObject.
    juce::String name (ListItem* item)
    {
        auto* named = dynamic_cast<NamedObject*> (item);
        return named != nullptr ? named->getName() : "null";
    }

    TEST (ListItem, NeighboursWrapAroundTheList)
    {
        OwnedList<ListItem> list;
        fill (list, "abc");

        // Neighbours wrap: the item before the first is the last, and the item after the last is
        // the first.
        EXPECT_EQ (name (list.getItem (0)->getPrevious()), "c");
        EXPECT_EQ (name (list.getItem (0)->getNext()), "b");
        EXPECT_EQ (name (list.getItem (1)->getPrevious()), "a");
        EXPECT_EQ (name (list.getItem (2)->getNext()), "a");

        OwnedList<ListItem> single;
        fill (single, "s");
        // A single item is both its own previous and its own next item.
        EXPECT_EQ (single.getItem (0)->getPrevious(), single.getItem (0));
        EXPECT_EQ (single.getItem (0)->getNext(), single.getItem (0));

        RecordingItem loose ("x");
        // An item in no list has no neighbours.
        EXPECT_EQ (loose.getPrevious(), nullptr);
        EXPECT_EQ (loose.getNext(), nullptr);
    }

    TEST (ListItem, CompareByIndexOrdersByPosition)
    {
        OwnedList<ListItem> list;
        fill (list, "abc");
        // The result is negative when the first item comes earlier and positive when it comes
        // later, as a comparator's would be.
        EXPECT_LT (ListItem::compareByIndex (list.getItem (0), list.getItem (2)), 0);
        EXPECT_GT (ListItem::compareByIndex (list.getItem (2), list.getItem (1)), 0);
    }

    TEST (ListItem, AnItemKnowsNoListOnceItsListIsDestroyed)
    {
        auto list = std::make_unique<OwnedList<ListItem>>();
        auto* item = new RecordingItem ("a");
        item->moveTo (list.get(), -1, nullptr);

        // Take it out by hand so that the list's destruction does not delete it.
        std::unique_ptr<ListItem> owned (item);
        // After removeItem the list no longer holds the item, so destroying the list cannot delete
        // it; the unrelated insert keeps the list non-empty.
        list->removeItem (item);
        list->insertItem (new RecordingItem ("other"), -1);
        EXPECT_EQ (item->getList(), list.get()); // the list reference is the item's own

        // Destroying the list clears the list reference and the index of an item that still points
        // at it.
        list.reset();
        EXPECT_EQ (item->getList(), nullptr);
        EXPECT_EQ (item->getIndex(), -1);
    }

    TEST (OwnedList, ItemLookupsOutsideTheListGiveNull)
    {
        OwnedList<ListItem> list;
        EXPECT_EQ (list.getLastItem(), nullptr);
        // On an empty list no component is made for row 0.
        EXPECT_EQ (list.createComponentForItem (0), nullptr);

        fill (list, "ab");
        // Both -1 and size() are out of range and give nullptr.
        EXPECT_EQ (list.getItem (-1), nullptr);
        EXPECT_EQ (list.getItem (2), nullptr);
        EXPECT_EQ (name (list.getLastItem()), "b");

        RecordingItem stranger ("z");
        EXPECT_EQ (list.indexOf (&stranger), -1);
        EXPECT_EQ (list.indexOf (nullptr), -1);
    }

    TEST (OwnedList, InsertingAnItemItHoldsKeepsTheOrderAndStillAnnouncesIt)
    {
        OwnedList<ListItem> list;
        fill (list, "abc");
        ChangeWatcher watcher (list);

        // Reinserting the first item at index 2 leaves "abc" unchanged, yet a change message is
        // still sent.
        list.insert (list.getItem (0), 2);
        EXPECT_EQ (namesIn (list), "abc");
        EXPECT_TRUE (watcher.messageArrived());

        watcher.reset();
        RecordingItem stranger ("z");
        // Removing an item the list never held changes nothing, but it also sends a change
        // message.
        list.remove (&stranger);
        EXPECT_EQ (namesIn (list), "abc");
        EXPECT_TRUE (watcher.messageArrived());
    }

    TEST (OwnedList, DestructionDeletesTheItemsItStillHolds)
    {
        bool deleted = false;
        {
            OwnedList<ListItem> list;
            // Both items share the flag, so this shows that at least one held item was deleted
            // along with the list.
            fill (list, "ab", &deleted);
        }
        EXPECT_TRUE (deleted);
    }

    TEST (List, ClearWithAHistoryMovesRemovableItemsToTheTrashAsOneUndoableStep)
    {
        VEXOHistory history;
        OwnedList<ListItem> list;
        fill (list, "abcd");
        // Item b refuses removal, so clear has to leave it in place.
        dynamic_cast<RecordingItem*> (list.getItem (1))->removable = false;
        list.getSelection().addToSelection (list.getItem (2));
        ChangeWatcher selection (list.getSelection());

        history.beginNewTransaction ("clear list");
        list.clear (&history);

        EXPECT_EQ (namesIn (list), "b");
        // The trash receives the removable items from last to first, so a, c, d become "dca".
        EXPECT_EQ (namesIn (*history.getTrashList()), "dca"); // last to first
        // The selected item c went to the trash, so the selection empties and sends a change
        // message.
        EXPECT_EQ (list.getSelection().getNumSelected(), 0);
        EXPECT_TRUE (selection.messageArrived());

        // The whole clear was one transaction, so a single undo restores all three items.
        EXPECT_TRUE (history.undo());
        EXPECT_EQ (namesIn (list), "abcd");
        EXPECT_EQ (namesIn (*history.getTrashList()), "");
        EXPECT_FALSE (history.canUndo());
    }

    TEST (List, ClearWithoutHistoryDeletesRemovableItems)
    {
        bool deleted = false;
        OwnedList<ListItem> list;
        fill (list, "a", &deleted);
        fill (list, "b");
        // Only a carries the flag, so the flag shows that the removable item was deleted; the
        // unremovable b stays.
        dynamic_cast<RecordingItem*> (list.getItem (1))->removable = false;

        list.clear (nullptr);
        EXPECT_TRUE (deleted);
        EXPECT_EQ (namesIn (list), "b");
    }

    class CountingFactory : public ListItemFactory
    {
    public:
        // Names its items n1, n2 and so on in the order they are made; with makeNothing set it
        // returns nullptr instead.
        std::unique_ptr<ListItem> createListItem (const juce::XmlElement*) override
        {
            if (makeNothing)
                return nullptr;

            return std::make_unique<RecordingItem> ("n" + juce::String (++made));
        }

        bool makeNothing = false;
        int made = 0;
    };

    TEST (List, AddNewItemAppendsWhatTheFactoryMakes)
    {
        VEXOHistory history;
        OwnedList<ListItem> list;
        fill (list, "a");

        EXPECT_EQ (list.addNewItem (&history), nullptr); // no factory

        CountingFactory factory;
        list.setItemFactory (&factory);
        auto* added = list.addNewItem (&history);
        ASSERT_NE (added, nullptr);
        EXPECT_EQ (namesIn (list), "an1");
        EXPECT_EQ (added->getList(), &list);

        // Undoing the add sends the new item to the trash instead of deleting it.
        history.undo();
        EXPECT_EQ (namesIn (list), "a");
        EXPECT_EQ (namesIn (*history.getTrashList()), "n1");

        factory.makeNothing = true;
        // A factory that makes nothing gives nullptr and leaves the list as it was.
        EXPECT_EQ (list.addNewItem (nullptr), nullptr);
        EXPECT_EQ (namesIn (list), "a");
    }

    TEST (List, AddNewItemIntoAListThatRefusesTheKindGivesNull)
    {
        OwnedList<OtherItem> others;
        CountingFactory factory; // makes RecordingItems
        others.setItemFactory (&factory);

        // A list of OtherItems cannot hold the RecordingItem the factory makes, so addNewItem
        // gives nullptr and the list stays empty.
        EXPECT_EQ (others.addNewItem (nullptr), nullptr);
        EXPECT_EQ (others.size(), 0);
    }

    class HistoryHolder : public juce::Component, public HistorySource
    {
    public:
        // Buttons placed inside this component find the history through HistorySource.
        VEXOHistory* getHistory() override { return &history; }
        VEXOHistory history;
    };

    TEST (List, ButtonsChangeTheListAsNamedTransactionsOfTheHistoryAboveThem)
    {
        HistoryHolder holder;
        juce::TextButton add, clear;
        holder.addAndMakeVisible (add);
        holder.addAndMakeVisible (clear);

        OwnedList<ListItem> list;
        fill (list, "a");
        CountingFactory factory;
        list.setItemFactory (&factory);

        // The listeners are called directly with buttons that are children of the holder, so each
        // change becomes a transaction with its own name in the holder's history.
        list.getAddButtonListener().buttonClicked (&add);
        EXPECT_EQ (namesIn (list), "an1");
        EXPECT_EQ (holder.history.getUndoDescription(), "add item");

        list.getClearButtonListener().buttonClicked (&clear);
        EXPECT_EQ (namesIn (list), "");
        EXPECT_EQ (holder.history.getUndoDescription(), "clear list");

        // Undoing the clear brings back both items.
        holder.history.undo();
        EXPECT_EQ (namesIn (list), "an1");

        // Without a history above it the button changes the list directly.
        juce::TextButton loose;
        list.getClearButtonListener().buttonClicked (&loose);
        EXPECT_EQ (namesIn (list), "");
        EXPECT_EQ (namesIn (*holder.history.getTrashList()), "");
    }

    TEST (OwnedList, SelectedRowsAreRedWithABlackBottomLine)
    {
        OwnedList<ListItem> list;

        for (bool selected : { true, false })
        {
            juce::Image image (juce::Image::ARGB, 30, 10, true);
            {
                juce::Graphics g (image);
                // Paints row 0 into a 30 by 10 pixel image, once selected and once not.
                list.paintListBoxItem (0, g, 30, 10, selected);
            }

            for (int x : { 0, 15, 29 })
            {
                // The bottom pixel row, y = 9, is black in both states, while rows 0 and 8 are red
                // only when selected and otherwise stay transparent.
                EXPECT_EQ (image.getPixelAt (x, 9), juce::Colours::black) << x;
                EXPECT_EQ (image.getPixelAt (x, 0), selected ? juce::Colours::red : juce::Colours::transparentBlack);
                EXPECT_EQ (image.getPixelAt (x, 8), selected ? juce::Colours::red : juce::Colours::transparentBlack);
            }
        }
    }
}
