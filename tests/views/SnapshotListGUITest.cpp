// The snapshot row of the preset bar: numbered buttons, newest at the left; a click loads,
// an alt-click deletes.
#include "PresetViewSupport.h"
#include "../toolkit/PaintSupport.h"

#include "toolkit/TarnyLook.h"
#include "views/SnapshotListGUI.h"

#include <gtest/gtest.h>

namespace
{
    struct SnapshotListTest : PresetViewFixture
    {
        SnapshotListTest()
        {
            window.addAndMakeVisible (snapshots);
            // With width 0 and height 28, the row's width can only come from its buttons; the
            // tests expect three buttons to make it 84 wide (3 × 28).
            snapshots.setBounds (0, 0, 0, 28);
        }

        /** The buttons' texts from left to right. */
        juce::StringArray numbers() const
        {
            // Buttons are sorted by x position, so the result reflects where they are laid out
            // rather than their order among the items.
            std::vector<juce::Component*> buttons;
            for (int i = 0; i < snapshots.getNumItems(); ++i)
                buttons.push_back (snapshots.getItem (i));
            std::sort (buttons.begin(), buttons.end(), [] (auto* a, auto* b) { return a->getX() < b->getX(); });

            juce::StringArray texts;
            for (auto* b : buttons)
                texts.add (dynamic_cast<juce::Button*> (b)->getButtonText());
            return texts;
        }

        /** The button that shows the number. */
        juce::Component& button (const juce::String& number)
        {
            // Searches by the button's text. If nothing matches, it records a non-fatal failure
            // and returns the row itself, so the calling test keeps running against a component
            // that is not a button.
            for (int i = 0; i < snapshots.getNumItems(); ++i)
                if (dynamic_cast<juce::Button*> (snapshots.getItem (i))->getButtonText() == number)
                    return *snapshots.getItem (i);
            ADD_FAILURE() << "no button " << number;
            return snapshots;
        }

        // The release goes to the row's own mouseUp, not to the button: the row decides between
        // loading and deleting from the event and its modifiers.
        void click (const juce::String& number, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
        {
            auto& b = button (number);
            snapshots.mouseUp (mouse (b, b, mods));
        }

        /** Delivers the list's change message: the row rebuilds. */
        void deliver() { list.dispatchPendingMessages(); }

        // Built from the fixture's `list` before any snapshot exists, so its first buttons appear
        // only when a change message is delivered.
        SnapshotListGUI snapshots { &list };
    };

    // Rows made while the list is 0 high (an editor opened on snapshots saved with the
    // project), or before the bar grows taller, become squares of its height: a row
    // narrower than high had its number drawn on its side. Below the look's unit (24) they
    // stay 24 wide.
    struct RowHeight : SnapshotListTest,
                       ::testing::WithParamInterface<int> {};

    // For each parameter, side = jmax (24, height): 20 gives a 24 × 20 button and a 24-wide row,
    // 28 gives 28 × 28, and 40 gives 40 × 40.
    TEST_P (RowHeight, rowsAreSquaresOfTheListsHeightWhenEverTheyWereMade)
    {
        const int height = GetParam();
        snapshotWith ("1");
        deliver();
        // Constructed after the snapshot was delivered, so it builds its button at once, while
        // still 0 wide and 0 high.
        SnapshotListGUI early (&list);   // made while it is 0 high
        ASSERT_EQ (early.getNumItems(), 1);
        EXPECT_EQ (early.getItem (0)->getComponentID(), "SnapShotLoadButton");
        window.addAndMakeVisible (early);

        for (auto* row : { &early, &snapshots })
        {
            // The look is set before the resize so the layout and the drawing use TarnyLook's unit
            // and text colour.
            row->setLookAndFeel (TarnyLook::getInstance());
            row->setSize (row->getWidth(), height);
            const int side = juce::jmax (24, height);
            EXPECT_EQ (row->getItem (0)->getBounds(), juce::Rectangle<int> (0, 0, side, height));
            EXPECT_EQ (row->getWidth(), side);

            // The "1" stands upright: the pixels of the text's colour are taller than wide.
            auto& button = *row->getItem (0);
            // The ink box is the union of every pixel within 40 of the text colour; an upright "1"
            // makes it taller than wide.
            const auto image = button.createComponentSnapshot (button.getLocalBounds());
            juce::Rectangle<int> ink;
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    if (paint::near (image.getPixelAt (x, y), TarnyLook::textColour, 40))
                        ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });
            EXPECT_GT (ink.getHeight(), ink.getWidth()) << ink.toString();
            // Cleared before the row is destroyed, so no row is left pointing at the shared look.
            row->setLookAndFeel (nullptr);
        }
    }

    INSTANTIATE_TEST_SUITE_P (Heights, RowHeight, ::testing::Values (20, 28, 40));

    TEST_F (SnapshotListTest, showsTheNewestAtTheLeftInSquaresOfItsHeight)
    {
        // Before any snapshot is delivered the row has no buttons and no width.
        EXPECT_EQ (snapshots.getWidth(), 0);
        for (auto gain : { "1", "2", "3" })
            snapshotWith (gain);
        deliver();

        EXPECT_EQ (numbers(), juce::StringArray ("3", "2", "1"));
        // Three buttons of 28: the newest, "3", starts at x 0 and the oldest, "1", at x 56 = 2 ×
        // 28.
        EXPECT_EQ (snapshots.getWidth(), 84);
        EXPECT_EQ (button ("3").getBounds(), juce::Rectangle<int> (0, 0, 28, 28));
        EXPECT_EQ (button ("1").getBounds(), juce::Rectangle<int> (56, 0, 28, 28));
        // Button "2" carries the time of list index 1, so number n stands for index n − 1.
        EXPECT_TRUE (dynamic_cast<juce::TextButton&> (button ("2")).getTooltip().contains (list.getSnapshot (1)->getStringAttribute ("time")));
    }

    TEST_F (SnapshotListTest, aClickLoadsThatSnapshotAsOneUndoStep)
    {
        for (auto gain : { "1", "2", "3" })
            snapshotWith (gain);
        // Set after the snapshots, so a load is visible and undoing back to "9" can be checked.
        product.state["gain"] = "9";
        deliver();

        click ("1");
        EXPECT_EQ (product.state["gain"], "1");
        // Each load is its own undo step. Undoing twice gives "1" and then "9", and loading never
        // changes how many snapshots exist.
        EXPECT_EQ (window.history.getUndoDescription(), "load snapshot");

        // Any button loads, whichever mouse button clicks it.
        click ("3", juce::ModifierKeys::rightButtonModifier);
        EXPECT_EQ (product.state["gain"], "3");

        ASSERT_TRUE (window.history.undo());
        EXPECT_EQ (product.state["gain"], "1");
        ASSERT_TRUE (window.history.undo());
        EXPECT_EQ (product.state["gain"], "9");
        EXPECT_EQ (list.getNumSnapshots(), 3);
    }

    TEST_F (SnapshotListTest, anAltClickDeletesThatSnapshotAndRenumbersWithoutAnUndoStep)
    {
        for (auto gain : { "1", "2", "3" })
            snapshotWith (gain);
        deliver();

        // Deletes index 1 (gain "2"). The old "3" is renumbered "2", and index 1 now holds gain
        // "3".
        click ("2", juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier));
        // The row rebuilds only once the delete's change message is delivered.
        deliver();

        EXPECT_EQ (numbers(), juce::StringArray ("2", "1"));
        ASSERT_EQ (list.getNumSnapshots(), 2);
        EXPECT_EQ (list.getSnapshot (1)->getStringAttribute ("gain"), "3");
        EXPECT_EQ (product.state["gain"], "3");   // nothing loaded
        EXPECT_FALSE (window.history.canUndo());
    }

    TEST_F (SnapshotListTest, aPressDraggedOffItsRowAndReleasedElsewhereNeitherDeletesNorLoads)
    {
        for (auto gain : { "1", "2" })
            snapshotWith (gain);
        product.state["gain"] = "5";
        deliver();

        auto& b = button ("1");
        const juce::Point<float> pressed { 10.0f, 10.0f };
        // Pressed at (10, 10) inside the 28-square button, then released below it, left of it and
        // right of it, once with alt and once without.
        for (auto off : { juce::Point<float> (10.0f, 40.0f), juce::Point<float> (-5.0f, 10.0f), juce::Point<float> (30.0f, 10.0f) })
        {
            const auto alt = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
            snapshots.mouseUp (mouse (b, b, alt, off, pressed));
            snapshots.mouseUp (mouse (b, b, juce::ModifierKeys::leftButtonModifier, off, pressed));
        }
        deliver();

        EXPECT_EQ (list.getNumSnapshots(), 2);
        EXPECT_EQ (product.state["gain"], "5");
        EXPECT_FALSE (window.history.canUndo());

        // Dragged back onto the row before the release, it is a click again.
        snapshots.mouseUp (mouse (b, b, juce::ModifierKeys::leftButtonModifier, { 20.0f, 20.0f }, pressed));
        EXPECT_EQ (product.state["gain"], "1");
    }

    TEST_F (SnapshotListTest, aPressThatBeganOffTheRowsDoesNothing)
    {
        snapshotWith ("1");
        product.state["gain"] = "5";
        deliver();

        // The event's component is the row itself, not one of its buttons.
        snapshots.mouseUp (mouse (snapshots, snapshots));
        EXPECT_EQ (product.state["gain"], "5");
        EXPECT_EQ (list.getNumSnapshots(), 1);
    }

    TEST_F (SnapshotListTest, withoutAHistoryALoadIsNotRecorded)
    {
        // Never added to the window, so this row has no undo history to record into.
        SnapshotListGUI loose (&list);
        loose.setSize (0, 28);
        snapshotWith ("1");
        product.state["gain"] = "5";
        // Calls dispatchPendingMessages directly; it is the same delivery that deliver() performs.
        list.dispatchPendingMessages();

        auto& b = *loose.getItem (0);
        loose.mouseUp (mouse (b, b));
        EXPECT_EQ (product.state["gain"], "1");
        // The load happens, but the product reports that no history was used.
        EXPECT_EQ (product.lastHistory, nullptr);
    }

    TEST_F (SnapshotListTest, outlivesItsList)
    {
        // The list is destroyed while the row still holds a pointer to it and to one of its
        // buttons. After that, a click and a change callback must not reach the list, and the
        // callback empties the row.
        auto other = std::make_unique<PresetList<Preset>> (product);
        other->takeSnapshot();
        SnapshotListGUI orphan (other.get());
        ASSERT_EQ (orphan.getNumItems(), 1);
        auto* b = orphan.getItem (0);

        other.reset();
        orphan.mouseUp (mouse (*b, *b));
        orphan.changeListenerCallback (nullptr);
        EXPECT_EQ (orphan.getNumItems(), 0);
    }
}
