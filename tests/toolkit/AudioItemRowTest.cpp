// Item rows: layout, selection by click and its painting, the context menu through the
// asynchronous menu, the delete, mute and solo buttons, and dragging and dropping items.
#include "DragTestSupport.h"
#include "ItemRowSupport.h"
#include "PaintSupport.h"

#include "model/AsyncMenu.h"
#include "model/SimpleTaggedItem.h"
#include "model/TrashList.h"
#include "toolkit/AudioItemComp.h"
#include "toolkit/ParameterSlider.h"
#include "toolkit/TarnyLook.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    using Mods = juce::ModifierKeys;
    using Rect = juce::Rectangle<int>;

    /** Three items "a", "b", "c" in a list, each with its row inside a window that provides
        the history and the drag container. */
    struct RowsFixture : ::testing::Test
    {
        // Each item is moved to the end of the list with no history, so nothing is recorded and
        // the list reads "a b c"; row i lies at y = 24 * i, 200 by 24, the size the paint test
        // draws into.
        RowsFixture()
        {
            for (auto* name : { "a", "b", "c" })
            {
                auto* item = new RowItem (name);
                EXPECT_TRUE (item->moveTo (&list, -1, nullptr));
                rows.push_back (std::make_unique<AudioItemComp> (item));
                window.addAndMakeVisible (*rows.back());
                rows.back()->setBounds (0, 24 * ((int) rows.size() - 1), 200, 24);
            }
        }

        // The rows go first, then the drag holder, reached through getInstance and so shared
        // between tests, is emptied and loses its history, so no later test sees items or a
        // history left over from this one.
        ~RowsFixture() override
        {
            rows.clear();
            auto* holder = TarnwellTreeItemDragAndDropComponent::getInstance();
            holder->clearItems();
            holder->setHistory (nullptr);
        }

        AudioItem& item (int i) { return *dynamic_cast<AudioItem*> (list.getItem (i)); }

        // By default the press and the current point are both (60, 5), inside the name label (x 48
        // to 176 in a 200-wide row); a different `at` from `down` stands for a moved pointer, and
        // `pressed` for a child that took the press.
        static juce::MouseEvent mouse (juce::Component& on, Mods mods, juce::Point<float> at = { 60, 5 },
                                       juce::Point<float> down = { 60, 5 }, juce::Component* pressed = nullptr)
        {
            return rowMouse (on, mods, at, down, pressed);
        }

        // Down and up at the same point, so the pointer never moves and no drag begins; some
        // selection changes only happen on the release.
        void click (int row, Mods mods = Mods::leftButtonModifier)
        {
            rows[(size_t) row]->mouseDown (mouse (*rows[(size_t) row], mods));
            rows[(size_t) row]->mouseUp (mouse (*rows[(size_t) row], mods));
        }

        /** A left click on a button of a row. */
        static void press (juce::Component& button)
        {
            button.mouseDown (mouse (button, Mods::leftButtonModifier));
            button.mouseUp (mouse (button, Mods::leftButtonModifier));
        }

        /** The selected items' names in the order of selection; the anchor is last. */
        juce::String selected()
        {
            // The names are joined with no separator, e.g. "bca" after clicking c and then
            // shift-clicking a.
            juce::String s;
            for (auto* i : list.getSelection())
                s << dynamic_cast<NamedObject*> (i)->getName();
            return s;
        }

        // The window provides the history and the drag container the rows reach; the rows hold the
        // list's items, not own them.
        DragWindow window;
        RowList list;
        std::vector<std::unique_ptr<AudioItemComp>> rows;
    };

    //==============================================================================
    TEST (AudioItemComp, laysOutMuteSoloNameAndDeleteAndHalvesTheRowIntoDropZones)
    {
        // The item's own createComponent must yield an AudioItemComp bound to that same item.
        RowItem item ("clipper");
        auto view = item.createComponent();
        auto* row = dynamic_cast<AudioItemComp*> (view.get());
        ASSERT_NE (row, nullptr);
        EXPECT_EQ (row->getAudioItem(), &item);

        // In a 200 by 24 row the mute and solo buttons take 24 px each from the left, delete takes
        // the last 24, and the label keeps 200 - 72 = 128; the row's height splits into before and
        // after drop zones of 12 px each.
        row->setSize (200, 24);
        EXPECT_EQ (row->getMuteButton().getBounds(), Rect (0, 0, 24, 24));
        EXPECT_EQ (row->getSoloButton().getBounds(), Rect (24, 0, 24, 24));
        EXPECT_EQ (row->getNameLabel().getBounds(), Rect (48, 0, 128, 24));
        EXPECT_EQ (row->getDeleteButton().getBounds(), Rect (176, 0, 24, 24));
        EXPECT_EQ (row->getDropBefore().area, Rect (0, 0, 200, 12));
        EXPECT_EQ (row->getDropAfter().area, Rect (0, 12, 200, 12));
        EXPECT_EQ (row->getNameLabel().getText(), juce::String ("clipper"));
        EXPECT_EQ (row->getMuteButton().getIconId(), juce::String ("power"));
        EXPECT_EQ (row->getSoloButton().getIconId(), juce::String ("solo"));
    }

    //==============================================================================
    struct ClickCase
    {
        // The name is used both as the test's name and as the text gtest prints.
        const char* name;
        std::vector<std::pair<int, int>> clicks;   // row, modifier flags
        const char* selected;                      // in selection order, the anchor last
    };

    // Lets gtest print a failing case by its name instead of dumping the struct's bytes.
    void PrintTo (const ClickCase& c, std::ostream* os) { *os << c.name; }

    struct RowSelection : RowsFixture, ::testing::WithParamInterface<ClickCase> {};

    TEST_P (RowSelection, followsClicksWithTheirModifiers)
    {
        // Each click is a left click with the case's extra modifier flags or-ed in.
        for (auto [row, mods] : GetParam().clicks)
            click (row, Mods (Mods::leftButtonModifier | mods));
        EXPECT_EQ (selected(), juce::String (GetParam().selected));
    }

    // Plain ints, so they fit into the click lists' pairs next to the row index.
    constexpr int shift = Mods::shiftModifier, command = Mods::commandModifier;

    // E.g. "shiftUpwardsAlsoEndsOnTheClickedRow": a click on c, then shift on a selects the range
    // b, c, a with the clicked a as anchor and last; command on a selected row removes it only on
    // release.
    INSTANTIATE_TEST_SUITE_P (Clicks, RowSelection, ::testing::Values (
        ClickCase { "aClickSelectsOnlyItsRow", { { 0, 0 }, { 1, 0 } }, "b" },
        ClickCase { "shiftSelectsTheRangeWithTheClickedRowAsAnchor", { { 0, 0 }, { 2, shift } }, "abc" },
        ClickCase { "shiftUpwardsAlsoEndsOnTheClickedRow", { { 2, 0 }, { 0, shift } }, "bca" },
        ClickCase { "aClickOnOneOfSeveralSelectedSelectsItAloneOnRelease", { { 0, 0 }, { 2, shift }, { 1, 0 } }, "b" },
        ClickCase { "commandAddsAnUnselectedRow", { { 0, 0 }, { 2, command } }, "ac" },
        ClickCase { "commandRemovesASelectedRowOnRelease", { { 0, 0 }, { 2, command }, { 0, command } }, "c" },
        ClickCase { "aClickOnTheAnchorKeepsItAlone", { { 1, 0 }, { 1, 0 } }, "b" }),
        [] (const auto& info) { return std::string (info.param.name); });

    // Three rows are selected as "abc" before the right click and the later press that moves.
    TEST_F (RowsFixture, aPopupClickOrADragKeepsSeveralSelectedRows)
    {
        click (0);
        click (2, Mods (Mods::leftButtonModifier | Mods::shiftModifier));
        ASSERT_EQ (selected(), juce::String ("abc"));

        // A right click leaves the selection to the menu it opens, with its row as anchor.
        click (0, Mods::rightButtonModifier);
        // The right click keeps all three but makes a the anchor, so a moves to the end.
        EXPECT_EQ (selected(), juce::String ("bca"));

        // A press on a selected row that then moves is a drag of them all.
        auto& row = *rows[1];
        row.mouseDown (mouse (row, Mods::leftButtonModifier));
        // The release at x 70 is 10 px from the press at 60, so it counts as a drag and leaves the
        // selection alone.
        row.mouseUp (mouse (row, Mods::leftButtonModifier, { 70, 5 }, { 60, 5 }));
        EXPECT_EQ (selected(), juce::String ("bca"));
    }

    // The press is routed as if it landed on a slider inside row b, so the press alone must not
    // change the selection.
    TEST_F (RowsFixture, aPressOnASliderInsideTheRowSelectsOnlyOnRelease)
    {
        auto& row = *rows[1];
        ParameterSlider slider (&item (1).getLockedParameter(), {}, false);
        row.addAndMakeVisible (slider);
        click (0);

        row.mouseDown (mouse (row, Mods::leftButtonModifier, { 60, 5 }, { 60, 5 }, &slider));
        EXPECT_EQ (selected(), juce::String ("a"));
        row.mouseUp (mouse (row, Mods::leftButtonModifier, { 60, 5 }, { 60, 5 }, &slider));
        EXPECT_EQ (selected(), juce::String ("b"));

        // With command held the slider keeps the release.
        row.mouseDown (mouse (row, Mods (Mods::leftButtonModifier | Mods::commandModifier), { 60, 5 }, { 60, 5 }, &slider));
        row.mouseUp (mouse (row, Mods (Mods::leftButtonModifier | Mods::commandModifier), { 60, 5 }, { 60, 5 }, &slider));
        EXPECT_EQ (selected(), juce::String ("b"));
        row.removeChildComponent (&slider);
    }

    // After a click on a and a command-click on b, b is the anchor and a is the other selected
    // row, while c is not selected.
    TEST_F (RowsFixture, theAnchorIsTintedTwiceAsStronglyAsTheOtherSelectedRows)
    {
        click (0);
        click (1, Mods (Mods::leftButtonModifier | Mods::commandModifier));

        // Each row is painted alone into a transparent 200 by 24 image; the centre pixel, brought
        // to full alpha, must be the accent colour within 3, and the transparent corner shows that
        // the corners are rounded.
        auto alphaOf = [this] (int i)
        {
            juce::Image image (juce::Image::ARGB, 200, 24, true);
            juce::Graphics g (image);
            rows[(size_t) i]->paint (g);
            const auto centre = image.getPixelAt (100, 12);
            if (centre.getAlpha() > 0)
            {
                EXPECT_TRUE (paint::near (centre.withAlpha ((juce::uint8) 255), TarnyLook::accentColour, 3));
            }
            EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "the corners are rounded";
            return (int) centre.getAlpha();
        };
        // Anchor about 127 of 255, the other selected row about 64 (half as much), an unselected
        // row 0.
        EXPECT_NEAR (alphaOf (1), 127, 1);
        EXPECT_NEAR (alphaOf (0), 64, 1);
        EXPECT_EQ (alphaOf (2), 0);
    }

    //==============================================================================
    struct MenuCase
    {
        const char* name;
        int row, choice;
        const char* names;   // the list afterwards
        const char* undo;    // the transaction an undo reverts ("" when none)
    };

    void PrintTo (const MenuCase& c, std::ostream* os) { *os << c.name; }

    struct RowMenu : RowsFixture, ::testing::WithParamInterface<MenuCase> {};

    TEST_P (RowMenu, actsInOneNamedUndoStepThatUndoAndRedoFollow)
    {
        const auto& c = GetParam();
        const auto before = list.names();
        AsyncMenu::ScopedChoice choice (c.choice);
        rows[(size_t) c.row]->showContextMenu();

        EXPECT_EQ (list.names(), juce::String (c.names));
        EXPECT_EQ (window.history.getUndoDescription(), juce::String (c.undo));
        if (juce::String (c.undo).isEmpty())
            return;

        ASSERT_TRUE (window.history.undo());
        EXPECT_EQ (list.names(), before);
        ASSERT_TRUE (window.history.redo());
        EXPECT_EQ (list.names(), juce::String (c.names));
    }

    // E.g. insertAfter on row 0 gives "a new b c"; 0 is a dismissed menu and 2 is an id the menu
    // does not use, so neither changes the list or records a step.
    INSTANTIATE_TEST_SUITE_P (Choices, RowMenu, ::testing::Values (
        MenuCase { "remove", 1, AudioItemComp::removeId, "a c", "remove b" },
        MenuCase { "duplicate", 0, AudioItemComp::duplicateId, "a a copy b c", "duplicate a" },
        MenuCase { "insertBefore", 1, AudioItemComp::insertBeforeId, "a new b c", "insert item" },
        MenuCase { "insertAfterTheLast", 2, AudioItemComp::insertAfterId, "a b c new", "insert item" },
        MenuCase { "insertAfter", 0, AudioItemComp::insertAfterId, "a new b c", "insert item" },
        MenuCase { "dismissed", 1, 0, "a b c", "" },
        MenuCase { "unusedIds", 1, 2, "a b c", "" }),
        [] (const auto& info) { return std::string (info.param.name); });

    TEST_F (RowsFixture, theMenuOffersRemoveOnlyForAnUnlockedItem)
    {
        using Item = AsyncMenu::Item;
        item (1).getLockedParameter().setValue (nullptr, {}, true, 1.0);
        AsyncMenu::ScopedChoice choice (AudioItemComp::removeId);
        rows[0]->showContextMenu();
        ASSERT_EQ (choice.menus.size(), 1u);
        // Row a's menu: remove (1) and duplicate (4), then "insert new" with id 0, followed by
        // before (5) and after (6).
        EXPECT_EQ (choice.menus[0], (std::vector<Item> { { "remove", 1, true }, { "duplicate", 4, true },
                                                          { "insert new", 0, true }, { "before", 5, true },
                                                          { "after", 6, true } }));

        rows[1]->showContextMenu();
        ASSERT_EQ (choice.menus.size(), 2u);
        // The locked b's menu has no remove, so it starts at duplicate, and removeId then changes
        // nothing for it.
        EXPECT_EQ (choice.menus[1].front().text, juce::String ("duplicate"));
        EXPECT_EQ (list.names(), juce::String ("b c")) << "the unlocked a was removed, the locked b stays";
    }

    TEST_F (RowsFixture, withoutAHistoryTheMenuAndDeleteDoNothing)
    {
        auto& row = *rows[1];
        // Taken out of the window, the row has no history to record into, so ids 1, 4, 5, 6 and
        // delete must all leave the list unchanged.
        window.removeChildComponent (&row);
        for (int id : { 1, 4, 5, 6 })
            row.handleMenuResult (id);
        row.buttonClicked (&row.getDeleteButton());
        EXPECT_EQ (list.names(), juce::String ("a b c"));
    }

    TEST_F (RowsFixture, deleteMovesTheItemToTheTrashAsOneUndoStep)
    {
        // Delete moves the item into the history's trash list as a single step named "remove", and
        // undo brings it back in its place.
        rows[0]->buttonClicked (&rows[0]->getDeleteButton());
        EXPECT_EQ (list.names(), juce::String ("b c"));
        EXPECT_EQ (window.history.getUndoDescription(), juce::String ("remove"));
        EXPECT_EQ (window.history.getTrashList()->size(), 1);
        ASSERT_TRUE (window.history.undo());
        EXPECT_EQ (list.names(), juce::String ("a b c"));
    }

    TEST (AudioItemComp, anItemInNoListIsNeverHandedToTheTrash)
    {
        DragWindow window;
        RowItem item ("owned elsewhere");
        AudioItemComp row (&item);
        window.addAndMakeVisible (row);
        row.setBounds (0, 0, 200, 24);

        // An item in no list has delete disabled; both a click on delete anyway and the menu's
        // remove still hand nothing to the trash.
        EXPECT_FALSE (row.getDeleteButton().isEnabled());
        row.buttonClicked (&row.getDeleteButton());
        row.handleMenuResult (AudioItemComp::removeId);
        EXPECT_EQ (window.history.getTrashList()->size(), 0);
        EXPECT_EQ (item.getList(), nullptr);

        AsyncMenu::ScopedChoice choice (0);
        row.showContextMenu();
        ASSERT_FALSE (choice.menus.empty());
        // The menu still shows remove, greyed out.
        EXPECT_EQ (choice.menus[0].front(), (AsyncMenu::Item { "remove", 1, false }));
    }

    //==============================================================================
    TEST_F (RowsFixture, muteOnASelectedRowMutesEverySelectedItemAndRecordsNothing)
    {
        click (0);
        click (1, Mods (Mods::leftButtonModifier | Mods::shiftModifier));

        // The mute on a selected row reaches every selected item, and since nothing is recorded
        // the history has nothing to undo.
        press (rows[0]->getMuteButton());
        EXPECT_TRUE (item (0).isMuted());
        EXPECT_TRUE (item (1).isMuted());
        EXPECT_FALSE (item (2).isMuted());
        EXPECT_FALSE (window.history.canUndo());

        // An unselected row's button changes its own item only.
        press (rows[2]->getSoloButton());
        EXPECT_TRUE (item (2).isSoloed());
        EXPECT_FALSE (item (0).isSoloed() || item (1).isSoloed());

        // The buttons show what a load or an undo elsewhere sets.
        item (0).readXml (*juce::parseXML ("<audioitem muted=\"0\" soloed=\"1\"/>"), XmlAble::preset, nullptr);
        item (0).dispatchPendingMessages();
        // The mute button, with its power icon, is on while the item is not muted.
        EXPECT_TRUE (rows[0]->getMuteButton().getToggleState());
        EXPECT_TRUE (rows[0]->getSoloButton().getToggleState());
    }

    //==============================================================================
    TEST_F (RowsFixture, aDragOfOnePixelCarriesTheItemWithTheHistory)
    {
        auto* holder = TarnwellTreeItemDragAndDropComponent::beginNewDrag();
        holder->setHistory (nullptr);
        auto& row = *rows[1];

        // A drag at the press point is no move, so nothing is picked up yet.
        row.mouseDrag (mouse (row, Mods::leftButtonModifier, { 60, 5 }, { 60, 5 }));
        EXPECT_TRUE (holder->getDraggedObjects().isEmpty());

        // One pixel of movement with alt held is enough to carry item b, along with the alt key
        // and a holder of one unit's width.
        row.mouseDrag (mouse (row, Mods (Mods::leftButtonModifier | Mods::altModifier), { 61, 5 }, { 60, 5 }));
        ASSERT_EQ (holder->getDraggedObjects().size(), 1);
        EXPECT_EQ (holder->getDraggedObjects()[0], static_cast<DraggableObject*> (&item (1)));
        EXPECT_EQ (holder->getHistory(), &window.history);
        EXPECT_TRUE (holder->getModifierKeys().isAltDown());
        EXPECT_EQ (holder->getWidth(), TarnyLook::unitSize);
    }

    TEST_F (RowsFixture, aDragThatBeganOnASliderInsideTheRowStaysTheSliders)
    {
        auto& row = *rows[1];
        ParameterSlider slider (&item (1).getLockedParameter(), {}, false);
        row.addAndMakeVisible (slider);
        TarnwellTreeItemDragAndDropComponent::beginNewDrag();

        // A drag 30 px from a press that went to the slider inside the row stays the slider's and
        // carries no item.
        row.mouseDrag (mouse (row, Mods::leftButtonModifier, { 90, 5 }, { 60, 5 }, &slider));
        EXPECT_TRUE (TarnwellTreeItemDragAndDropComponent::getInstance()->getDraggedObjects().isEmpty());
        row.removeChildComponent (&slider);
    }

    TEST_F (RowsFixture, aDropOfAnItemOfItsTypeReplacesTheRowsItemInTheWindowsHistory)
    {
        // The temporary file gives both dropped items their XML; it is deleted at the end.
        const auto file = juce::File::createTempFile ("xml");
        file.replaceWithText ("<rowitem name=\"dropped\"/>");
        SimpleTaggedItem dropped (file, item (1).getTagName(), "dropped");
        SimpleTaggedItem foreign (file, "somethingelse", "foreign");
        auto& row = *rows[1];

        auto* holder = TarnwellTreeItemDragAndDropComponent::beginNewDrag();
        holder->addItem (&foreign);
        holder->setHistory (nullptr);
        // An item whose tag differs from the row's item does not interest the row.
        EXPECT_FALSE (row.isInterestedInDragSource (describedAs ("vexodndsource")));

        holder = TarnwellTreeItemDragAndDropComponent::beginNewDrag();
        holder->addItem (&dropped);
        EXPECT_TRUE (row.isInterestedInDragSource (describedAs ("vexodndsource")));
        // The drop of an item with the row's tag replaces b in one step named "replace b" in the
        // window's history.
        row.itemDropped (describedAs ("vexodndsource", { 5, 20 }));

        EXPECT_EQ (list.names(), juce::String ("dropped a c"));
        EXPECT_EQ (window.history.getUndoDescription(), juce::String ("replace b"));
        holder->clearItems();
        file.deleteFile();
    }
}
