// The element's list row, made by the element: its layout and growth with the connections
// view, its accent, its name and context editor, its menu through the asynchronous menu,
// and what it does once the element is gone.
#include "ElementRowSupport.h"
#include "../toolkit/PaintSupport.h"

#include "model/AsyncMenu.h"
#include "model/TrashList.h"
#include "toolkit/TarnyLook.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    using Mods = juce::ModifierKeys;
    using Rect = juce::Rectangle<int>;

    /** The clipper's row, 300 pixels wide. */
    struct ElementRow : ::testing::Test, ElementRowStage
    {
        // The stage is built 10 pixels high so that the tests can show the row sets its own
        // height; ok is what moveTo returned when the element was placed in its list, so a stage
        // that failed to build fails every test here.
        ElementRow() : ElementRowStage ({ 0, 0, 300, 10 }) { EXPECT_TRUE (ok); }

        // The (30, 5) passed after `at` is the press point, so a release at any other `at`, such
        // as (31, 5), is a pointer that moved between press and release.
        static juce::MouseEvent mouse (juce::Component& on, Mods mods, juce::Point<float> at = { 30, 5 })
        {
            return rowMouse (on, mods, at, { 30, 5 });
        }

        /** A press and release on the name, as the row hears them as the label's listener. */
        void clickName (Mods mods, juce::Point<float> releaseAt = { 30, 5 })
        {
            auto& label = row->getNameLabel();
            // The events go to the row, not the label, since the row hears the label's mouse as
            // its listener; the label only supplies the event's component.
            row->mouseDown (mouse (label, mods));
            row->mouseUp (mouse (label, mods, releaseAt));
        }
    };

    //==============================================================================
    TEST_F (ElementRow, isOneUnitHighWithTheButtonsOnTheLineAndTheConnectionsUnderTheName)
    {
        ASSERT_NE (row, nullptr);
        EXPECT_EQ (row->getElement(), element);
        // Placed 10 high, the row is already 24 here, its own height with an empty connections
        // view.
        EXPECT_EQ (row->getHeight(), 24) << "the row takes its own height";
        // Worked layout at 300 × 24: mute 24 and delete 24 wide at the ends, the move buttons' 24
        // column before delete, so the name gets 300 - 3 × 24 = 228; the drop areas split the
        // height, 12 and 12.
        view->setSize (300, 24);

        EXPECT_EQ (row->getMuteButton().getBounds(), Rect (0, 0, 24, 24));
        EXPECT_EQ (row->getNameLabel().getBounds(), Rect (24, 0, 228, 24));
        EXPECT_EQ (row->getTopButton().getBounds(), Rect (252, 0, 24, 12));
        EXPECT_EQ (row->getBottomButton().getBounds(), Rect (252, 12, 24, 12));
        EXPECT_EQ (row->getDeleteButton().getBounds(), Rect (276, 0, 24, 24));
        EXPECT_EQ (row->getConnectionsView().getBounds(), Rect (24, 24, 228, 0));
        EXPECT_EQ (row->getDropBefore().area, Rect (0, 0, 300, 12));
        EXPECT_EQ (row->getDropAfter().area, Rect (0, 12, 300, 12));
        // The solo button gets empty bounds, so it takes no room in this row.
        EXPECT_TRUE (row->getSoloButton().getBounds().isEmpty());

        EXPECT_EQ (row->getMuteButton().getIconId(), juce::String ("etorkIcon"));
        EXPECT_EQ (row->getNameLabel().getText(), juce::String ("clipper"));
        // Moving needs a chain, which the element never has here.
        EXPECT_FALSE (row->getTopButton().isEnabled());
        EXPECT_FALSE (row->getBottomButton().isEnabled());
    }

    TEST_F (ElementRow, growsWithItsConnectionsView)
    {
        row->getConnectionsView().setSize (228, 48);
        EXPECT_EQ (row->getHeight(), 72);
        // The row grows to 24 + 48 = 72; the drop-after area starts at half of that, 36, and
        // reaches the bottom.
        EXPECT_EQ (row->getConnectionsView().getBounds(), Rect (24, 24, 300 - 72, 48));
        EXPECT_EQ (row->getDropAfter().area, Rect (0, 36, 300, 36));

        row->getConnectionsView().setSize (228, 0);
        // Back to an empty connections view, the row shrinks to its one unit again.
        EXPECT_EQ (row->getHeight(), 24);
    }

    TEST_F (ElementRow, isFilledWithHalfTheAccentAndOutlinedInIt)
    {
        view->setSize (300, 24);
        // The image starts cleared, so any alpha read below comes from the row's own paint.
        juce::Image image (juce::Image::ARGB, 300, 24, true);
        {
            juce::Graphics g (image);
            row->paint (g);
        }
        const auto fill = image.getPixelAt (150, 12);
        // Half the accent is an alpha of about 127 of 255; the colour is compared below with alpha
        // forced opaque.
        EXPECT_NEAR (fill.getAlpha(), 127, 1);
        EXPECT_TRUE (paint::near (fill.withAlpha ((juce::uint8) 255), TarnyLook::accentColour, 3));
        // The top and bottom rows of pixels are the outline, drawn over the fill, hence more
        // opaque than 127.
        EXPECT_GT (image.getPixelAt (150, 0).getAlpha(), 170) << "the outline over the fill";
        EXPECT_GT (image.getPixelAt (150, 23).getAlpha(), 170);

        // A selected element is tinted once more, as every selected row.
        list.getSelection().selectOnly (element);
        juce::Image selected (juce::Image::ARGB, 300, 24, true);
        {
            juce::Graphics g (selected);
            row->paint (g);
        }
        // Selection adds its tint on top of the half-accent fill, raising the alpha by more than
        // 50.
        EXPECT_GT (selected.getPixelAt (150, 12).getAlpha(), fill.getAlpha() + 50);
    }

    TEST_F (ElementRow, theSelectionOfTheElementMakesItTheContextEditor)
    {
        // A second source in the scene keeps the element from being current before the click, so
        // the test proves that selecting it makes it current.
        RowItem other ("other");
        editor.scene.addSource (&other);
        ASSERT_FALSE (editor.scene.isCurrent (element));

        clickName (Mods::leftButtonModifier);
        EXPECT_TRUE (element->isSelected());
        // The selection's change goes out asynchronously; dispatching it here lets the scene see
        // it before the check.
        list.getSelection().dispatchPendingMessages();
        EXPECT_TRUE (editor.scene.isCurrent (element));
        // The stack item must leave the scene before it goes out of scope.
        editor.scene.removeSource (&other);
    }

    TEST_F (ElementRow, aRenameOfTheElementShowsInTheName)
    {
        element->setName ("glue");
        // The rename is also announced asynchronously and reaches the row only once dispatched.
        element->dispatchPendingMessages();
        EXPECT_EQ (row->getNameLabel().getText(), juce::String ("glue"));
    }

    //==============================================================================
    TEST_F (ElementRow, aRightClickOnTheNameThatStaysPutOpensTheMenuWithIdsFrom1000)
    {
        using Item = AsyncMenu::Item;
        // The choice collects each menu the row opens in choice.menus, which the checks below
        // read.
        AsyncMenu::ScopedChoice choice (0);

        clickName (Mods::leftButtonModifier);
        // Released one pixel from the press, this right click counts as moved and opens nothing.
        clickName (Mods::rightButtonModifier, { 31, 5 });
        EXPECT_TRUE (choice.menus.empty()) << "a left click, or a right click that moved, opens nothing";

        clickName (Mods::rightButtonModifier);
        ASSERT_EQ (choice.menus.size(), 1u);
        // The row's own items take ids from 1000 up; "insert new" is a header with 0, its "before"
        // and "after" below it.
        EXPECT_EQ (choice.menus[0], (std::vector<Item> { { "remove", 1001, true }, { "duplicate", 1004, true },
                                                          { "insert new", 0, true }, { "before", 1005, true },
                                                          { "after", 1006, true } }));
        // The menu's answer of 0 leaves the list as it was.
        EXPECT_EQ (list.names(), juce::String ("clipper"));
    }

    struct ResultCase
    {
        int result;
        const char* names;
        const char* undo;
    };

    void PrintTo (const ResultCase& c, std::ostream* os) { *os << c.result; }

    struct ElementRowMenu : ElementRow, ::testing::WithParamInterface<ResultCase> {};

    TEST_P (ElementRowMenu, handsResultsAbove1000OnToTheItemRowLess1000)
    {
        // Worked cases: 0, 1, 5, 1000 and 1002 change nothing and leave no undo; 1005 inserts "new
        // clipper"; 1001 removes the clipper, undoable as "remove clipper".
        row->handleMenuResult (GetParam().result);
        EXPECT_EQ (list.names(), juce::String (GetParam().names));
        EXPECT_EQ (editor.history.getUndoDescription(), juce::String (GetParam().undo));
    }

    INSTANTIATE_TEST_SUITE_P (Results, ElementRowMenu, ::testing::Values (
        ResultCase { 0, "clipper", "" },
        ResultCase { 1, "clipper", "" },
        ResultCase { 5, "clipper", "" },
        ResultCase { 1000, "clipper", "" },
        ResultCase { 1002, "clipper", "" },
        ResultCase { 1005, "new clipper", "insert item" },
        ResultCase { 1001, "", "remove clipper" }),
        [] (const auto& info) { return std::to_string (info.param.result); });

    //==============================================================================
    TEST (MultiFXChainElemtGUI, theProductsElementInNoListCannotBeRemovedFromItsRow)
    {
        RowEditor editor;
        // The product's element stands alone here, in no list, so removing it has nothing to
        // remove it from.
        ETork element;
        auto view = element.createComponent();
        auto* row = dynamic_cast<MultiFXChainElemtGUI*> (view.get());
        ASSERT_NE (row, nullptr);
        editor.addAndMakeVisible (*view);

        // Neither the delete button nor the menu's "remove" puts anything in the trash or the
        // history.
        row->buttonClicked (&row->getDeleteButton());
        row->handleMenuResult (1001);
        EXPECT_EQ (editor.history.getTrashList()->size(), 0);
        EXPECT_FALSE (editor.history.canUndo());
    }

    TEST (MultiFXChainElemtGUI, outlivesItsElementHarmlessly)
    {
        DragWindow window;
        auto element = std::make_unique<ETork>();
        auto view = element->createComponent();
        auto* row = dynamic_cast<MultiFXChainElemtGUI*> (view.get());
        window.addAndMakeVisible (*view);
        view->setSize (300, 24);

        // Once the element is destroyed, the row reports no element, and every call below must run
        // without it.
        element.reset();
        EXPECT_EQ (row->getElement(), nullptr);
        // A null broadcaster, as a change callback might receive, with no element to read.
        row->changeListenerCallback (nullptr);
        row->handleMenuResult (1004);
        juce::Component& mute = row->getMuteButton();
        mute.mouseDown (ElementRow::mouse (mute, Mods::leftButtonModifier));
        mute.mouseUp (ElementRow::mouse (mute, Mods::leftButtonModifier));
        // The row still paints and keeps its height of 24 with its element gone.
        EXPECT_FALSE (view->createComponentSnapshot (view->getLocalBounds()).isNull());
        EXPECT_EQ (row->getHeight(), 24);
    }
}
