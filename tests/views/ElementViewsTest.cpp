/*
 * Tests the views of a multi-effect chain element, with an ETork as the element: the compact row
 * of its three main controls (MultiFXGUI), the grid of all its controls (MultiFXEditor), the full
 * editor that stacks preset bar, grid, settings button, backdrop and settings panel
 * (MultiFXEditorII), the row inside a plugin instance's editor, and the list row the element
 * creates. Each test builds its own element and view. Change messages reach a view only when the
 * element's dispatchPendingMessages is called or the message loop is pumped, so anything a view
 * does in response is checked after that step.
 */
#include "../MessagePump.h"
#include "../toolkit/PaintSupport.h"
#include "../frame/PluginFixture.h"

#include "dsp/ETork.h"
#include "model/Parameter.h"
#include "model/PresetListBase.h"
#include "toolkit/ToolbarSlider.h"
#include "views/MultiFXChainElemtGUI.h"
#include "views/MultiFXEditor.h"
#include "views/MultiFXEditorII.h"
#include "views/MultiFXGUI.h"
#include "views/PresetListGUI.h"
#include "views/VEXOFrameGUI.h"

#include <gtest/gtest.h>

namespace
{
    using Rect = juce::Rectangle<int>;

    // Reads the name of each control's parameter in order. A control whose parameter is null shows
    // as "<gone>", so a comparison fails visibly instead of dereferencing null.
    juce::StringArray namesOf (const juce::OwnedArray<ToolbarSlider>& controls)
    {
        juce::StringArray names;
        for (auto* c : controls)
            names.add (c->getParameter() != nullptr ? c->getParameter()->getName() : juce::String ("<gone>"));
        return names;
    }

    // Checks that every control lies wholly within the view's local bounds; on failure it prints
    // the bounds of the control that sticks out.
    void expectInside (const juce::Component& view, const juce::OwnedArray<ToolbarSlider>& controls)
    {
        for (auto* c : controls)
            EXPECT_TRUE (view.getLocalBounds().contains (c->getBounds())) << c->getBounds().toString();
    }

    /** An element with no parameters of its own. */
    struct BareElement : MultiFXChainElement
    {
        BareElement() : MultiFXChainElement (0) {}
    };

    //==============================================================================
    TEST (MultiFXGUI, isARowOfTheClippersMainControlsAtItsOwnSize)
    {
        ETork e;
        MultiFXGUI gui (&e);
        // At its own size the row holds threshold, knee and makeup as 28-pixel squares placed 28 *
        // k across, so the row is 3 × 28 = 84 wide.
        EXPECT_EQ (namesOf (gui.getControls()), juce::StringArray ({ "threshold", "knee", "makeup" }));
        EXPECT_EQ (gui.getBounds(), Rect (0, 0, 84, 28));
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ (gui.getControls()[k]->getBounds(), Rect (28 * k, 0, 28, 28));
            EXPECT_EQ (gui.getControls()[k]->getParentComponent(), &gui);
            EXPECT_TRUE (gui.getControls()[k]->isVisible());
        }
    }

    //==============================================================================
    struct RoomCase
    {
        int width, height;
        Rect first, last;   // the first and the third control
    };

    // Parameterised over view sizes; each RoomCase gives the expected squares of the first and
    // third control.
    struct RowWithRoom : ::testing::TestWithParam<RoomCase> {};

    // Given room, each control takes a column: its name above a square of at most 216
    // pixels, its value below, centred in the column and the view, and nothing outside.
    TEST_P (RowWithRoom, givesEachControlAColumnWithItsNameAboveAndItsValueBelow)
    {
        const auto& c = GetParam();
        ETork e;
        MultiFXGUI gui (&e);
        // Every case here is large enough for the labelled layout, so the ASSERT below stops the
        // test if the row stays plain.
        gui.setSize (c.width, c.height);

        ASSERT_TRUE (gui.isLabelled());
        EXPECT_EQ (gui.getControls()[0]->getBounds(), c.first);
        EXPECT_EQ (gui.getControls()[2]->getBounds(), c.last);
        expectInside (gui, gui.getControls());
        for (int k = 0; k < 3; ++k)
        {
            const auto square = gui.getControls()[k]->getBounds();
            const auto name = gui.getNameArea (k), value = gui.getValueArea (k);
            EXPECT_EQ (square.getWidth(), square.getHeight());
            // The name is centred over the square and ends at or above its top edge; the value
            // starts at or below its bottom edge.
            EXPECT_EQ (name.getCentreX(), square.getCentreX());
            EXPECT_LE (name.getBottom(), square.getY());
            EXPECT_GE (value.getY(), square.getBottom());
            EXPECT_GE (name.getHeight(), 24);
            EXPECT_TRUE (gui.getLocalBounds().contains (name)) << name.toString();
            EXPECT_TRUE (gui.getLocalBounds().contains (value)) << value.toString();
            if (k > 0)
            {
                // Value areas must not overlap: each one starts at or after the right edge of the
                // one before.
                EXPECT_LE (gui.getValueArea (k - 1).getRight(), value.getX());
            }
        }
    }

    // In every case the square is the smallest of 216, a third of the width less 16, and the
    // height less 64, centred in its column and in the view. For 900 × 200: columns of 300, 300 −
    // 16 = 284, 200 − 64 = 136, so the side is 136, at x = (300 − 136) / 2 = 82 and y = (200 −
    // 136) / 2 = 32. The third column adds 600, giving x = 682.
    INSTANTIATE_TEST_SUITE_P (Sizes, RowWithRoom, ::testing::Values (
        RoomCase { 900, 500, { 42, 142, 216, 216 }, { 642, 142, 216, 216 } },   // the editor's view: capped
        RoomCase { 900, 200, { 82, 32, 136, 136 }, { 682, 32, 136, 136 } },     // the height decides
        RoomCase { 300, 500, { 8, 208, 84, 84 }, { 208, 208, 84, 84 } },        // the width decides
        RoomCase { 120, 88, { 8, 32, 24, 24 }, { 88, 32, 24, 24 } }));           // the smallest labelled

    TEST (MultiFXGUI, aViewTooLowForNamesKeepsThePlainRowInsideTheView)
    {
        ETork e;
        MultiFXGUI gui (&e);
        EXPECT_FALSE (gui.isLabelled());   // its own size, 84 x 28
        EXPECT_TRUE (gui.getNameArea (0).isEmpty());

        // A width of 119 is one pixel short of the 120 × 88 case, the smallest size that still
        // labels.
        gui.setSize (119, 88);   // a column too narrow for a square between the margins
        EXPECT_FALSE (gui.isLabelled());
        // A height of 87 is one short of the labelled minimum of 88, and no width makes up for it.
        gui.setSize (900, 87);
        EXPECT_FALSE (gui.isLabelled());
        // In the plain row the side equals the height, 87, and control k sits top-aligned at 87 *
        // k.
        EXPECT_EQ (gui.getControls()[1]->getBounds(), Rect (87, 0, 87, 87));

        gui.setSize (150, 87);   // squares narrower than the height where the row would not fit
        // Here a third of the width, 150 / 3 = 50, is less than the height of 87. The side becomes
        // 50 and the third control sits at 2 × 50 = 100.
        EXPECT_EQ (gui.getControls()[2]->getBounds(), Rect (100, 0, 50, 50));
        expectInside (gui, gui.getControls());
    }

    TEST (MultiFXGUI, writesEachNameAndFollowsEachValueAsItChanges)
    {
        ETork e;
        MultiFXGUI gui (&e);
        gui.setSize (900, 500);
        // Inside the editor a picture of the view is kept: only what is repainted changes.
        juce::Component editor;
        editor.setSize (900, 500);
        editor.addAndMakeVisible (gui);
        // Buffering to an image makes a snapshot reuse the cached picture except where the view
        // was repainted. Comparing areas therefore shows which parts the view redrew.
        gui.setBufferedToImage (true);
        // The view sits at the editor's origin and the snapshot is taken at scale 1 with children
        // included, so snapshot pixels line up with the view's own coordinates.
        auto snapshot = [&editor] { return editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f); };
        // Collects the ARGB value of every pixel in the area, row by row, so two areas compare
        // equal only if they are identical.
        auto pixelsOf = [] (const juce::Image& image, Rect area)
        {
            juce::Array<juce::uint32> pixels;
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    pixels.add (image.getPixelAt (x, y).getARGB());
            return pixels;
        };

        const auto before = snapshot();
        for (int k = 0; k < 3; ++k)
        {
            // Something must already be drawn in each name and value area: the ink found against a
            // transparent background must not be empty. k is printed on failure.
            EXPECT_FALSE (paint::inkBounds (before.getClippedImage (gui.getNameArea (k)), juce::Colours::transparentBlack).isEmpty()) << k;
            EXPECT_FALSE (paint::inkBounds (before.getClippedImage (gui.getValueArea (k)), juce::Colours::transparentBlack).isEmpty()) << k;
        }

        auto* threshold = e.getMainParameters()[0];
        // Sets threshold, the first main parameter, without a history. The predicate below never
        // holds, so the loop pumps messages until its limit of 50.
        threshold->setValue (nullptr, {}, true, -12.0);
        MessagePump::runUntil ([] { return false; }, 50);

        const auto after = snapshot();
        // Only the changed value's area may differ. The second value and the first name must be
        // pixel-identical.
        EXPECT_NE (pixelsOf (after, gui.getValueArea (0)), pixelsOf (before, gui.getValueArea (0)));
        EXPECT_EQ (pixelsOf (after, gui.getValueArea (1)), pixelsOf (before, gui.getValueArea (1)));
        EXPECT_EQ (pixelsOf (after, gui.getNameArea (0)), pixelsOf (before, gui.getNameArea (0)));
    }

    TEST (MultiFXGUI, everyChangeMessageRebuildsTheControlsAndSetsItsOwnSizeAgain)
    {
        ETork e;
        MultiFXGUI gui (&e);
        gui.setSize (900, 500);
        // A SafePointer becomes null when its component is deleted, which is how the test detects
        // that the controls were replaced.
        juce::Component::SafePointer<juce::Component> before (gui.getControls()[0]);

        // dispatchPendingMessages delivers the pending change message synchronously, so the
        // rebuild is complete by the next line.
        e.sendChangeMessage();
        e.dispatchPendingMessages();
        // The earlier 900 × 500 size is dropped: the rebuilt row takes its own size again.
        EXPECT_EQ (gui.getBounds(), Rect (0, 0, 84, 28));
        ASSERT_EQ (gui.getControls().size(), 3);
        EXPECT_EQ (before.getComponent(), nullptr);   // made afresh
        // Three children means the old controls were removed, not just kept beside the new ones.
        EXPECT_EQ (gui.getNumChildComponents(), 3);   // the old controls are gone
    }

    TEST (MultiFXGUI, anElementWithoutParametersGivesAnEmptyRowAndAGoneOneLeavesItEmpty)
    {
        BareElement bare;
        MultiFXGUI empty (&bare);
        // With no parameters there are zero 28-pixel controls, so the width is 0 at the usual
        // height of 28.
        EXPECT_EQ (empty.getBounds(), Rect (0, 0, 0, 28));

        auto clipper = std::make_unique<ETork>();
        MultiFXGUI gui (clipper.get());
        // Destroys the element while the view still points at it. Calling the change callback
        // directly must then leave the row with no controls.
        clipper.reset();
        gui.changeListenerCallback (nullptr);
        EXPECT_TRUE (gui.getControls().isEmpty());
    }

    //==============================================================================
    struct GridCase
    {
        int width, height;
        int cell;
        Rect first, last;   // the first and the ninth control
    };

    // Parameterised over grid sizes. getCellSize is static, so the expected cell size is checked
    // apart from the layout itself.
    struct ClipperGrid : ::testing::TestWithParam<GridCase> {};

    TEST_P (ClipperGrid, centresTheBlockAndStartsAnIncompleteRowUnderTheFirstColumn)
    {
        const auto& c = GetParam();
        ETork e;
        MultiFXEditor grid (&e);
        ASSERT_EQ (namesOf (grid.getControls()),
                   juce::StringArray ({ "threshold", "knee", "makeup", "autoGain", "bypass", "monitor", "reduction", "ceiling", "type" }));
        grid.setSize (c.width, c.height);
        EXPECT_EQ (MultiFXEditor::getCellSize (c.width, c.height), c.cell);
        EXPECT_EQ (grid.getControls().getFirst()->getBounds(), c.first);
        EXPECT_EQ (grid.getControls().getLast()->getBounds(), c.last);
        expectInside (grid, grid.getControls());
    }

    // The block of cells is centred. For 300 × 200, cells of 66 give four columns (264) and three
    // rows (198): x = (300 − 264) / 2 = 18 and y = (200 − 198) / 2 = 1. The ninth control, index
    // 8, starts the third row under the first column at y = 1 + 2 × 66 = 133. For 900 × 500, all
    // nine fit one row of 648 at x = 126 and y = (500 − 72) / 2 = 214.
    INSTANTIATE_TEST_SUITE_P (Sizes, ClipperGrid, ::testing::Values (
        GridCase { 900, 500, 72, { 126, 214, 72, 72 }, { 702, 214, 72, 72 } },   // one row of nine
        GridCase { 300, 200, 66, { 18, 1, 66, 66 }, { 18, 133, 66, 66 } },       // 4 columns, 3 rows
        GridCase { 100, 60, 20, { 0, 10, 20, 20 }, { 60, 30, 20, 20 } },          // 5 columns, 2 rows
        GridCase { 216, 216, 72, { 0, 0, 72, 72 }, { 144, 144, 72, 72 } }));      // exactly 3 × 3

    TEST (MultiFXEditor, aViewTooSmallForACellLeavesTheControlsWhereTheyWere)
    {
        ETork e;
        MultiFXEditor grid (&e);
        grid.setSize (300, 200);
        // Records one control's place after a valid layout; each degenerate size below must leave
        // it unchanged.
        const auto before = grid.getControls()[4]->getBounds();
        for (auto size : { Rect (0, 0, 2, 200), Rect (0, 0, 200, 2), Rect (0, 0, 0, 0) })
        {
            // Each size yields a cell of 0: two pixels in either direction is too small, and so is
            // an empty view.
            ASSERT_EQ (MultiFXEditor::getCellSize (size.getWidth(), size.getHeight()), 0);
            grid.setBounds (size);   // would divide by a cell of 0
            EXPECT_EQ (grid.getControls()[4]->getBounds(), before);
        }
    }

    TEST (MultiFXEditor, anElementWithoutParametersGivesAnEmptyGrid)
    {
        BareElement bare;
        MultiFXEditor grid (&bare);
        grid.setSize (300, 200);
        // No parameters means no controls, so the grid adds no children.
        EXPECT_EQ (grid.getNumChildComponents(), 0);
    }

    //==============================================================================
    struct FullEditor : ::testing::Test
    {
        FullEditor()
        {
            auto made = element->createEditor();
            // createEditor returns a generic editor. The cast keeps a MultiFXEditorII, and a
            // failed cast leaves editor null, which the first test asserts against.
            editor.reset (dynamic_cast<MultiFXEditorII*> (made.release()));
            editor->setSize (400, 300);
        }

        // Delivers the element's pending change messages, which is the point at which the editor
        // reacts to them.
        void deliver() { element->dispatchPendingMessages(); }

        ETork::Factory factory;
        // Fields initialise in declaration order, so the factory exists before the element it
        // makes. editor is declared last, so it is destroyed before the element it refers to.
        std::unique_ptr<MultiFXChainElement> element { factory.createTypedProduct (nullptr) };
        std::unique_ptr<MultiFXEditorII> editor;
    };

    TEST_F (FullEditor, stacksPresetBarGridButtonBackdropAndPanelInThatOrder)
    {
        ASSERT_NE (editor, nullptr);
        auto& ed = *editor;
        // Child order is painting order: backdrop and panel come last so that, when shown, they
        // cover the grid.
        ASSERT_EQ (ed.getNumChildComponents(), 5);
        EXPECT_EQ (ed.getChildComponent (0), &ed.getPresetBar());
        EXPECT_EQ (ed.getChildComponent (1), &ed.getElementEditor());
        EXPECT_EQ (ed.getChildComponent (2), &ed.getSettingsButton());
        EXPECT_EQ (ed.getChildComponent (3), &ed.getBackDrop());
        EXPECT_EQ (ed.getChildComponent (4), &ed.getSettingsPanel());
        EXPECT_NE (dynamic_cast<MultiFXEditor*> (&ed.getElementEditor()), nullptr);
        EXPECT_EQ (ed.getSettingsButton().getIconId(), "gear");
        EXPECT_EQ (ed.getPresetBar().getPresetList(), element->getElementPresetList());
        EXPECT_NEAR (ed.getBackDrop().getAlpha(), 0.8f, 0.005f);

        // A 24-pixel top row holds the square button and, in the remaining 400 − 24 = 376, the
        // preset bar. Grid, backdrop and panel all share the 300 − 24 = 276 below it.
        EXPECT_EQ (ed.getSettingsButton().getBounds(), Rect (0, 0, 24, 24));
        EXPECT_EQ (ed.getPresetBar().getBounds(), Rect (24, 0, 376, 24));
        EXPECT_EQ (ed.getElementEditor().getBounds(), Rect (0, 24, 400, 276));
        EXPECT_EQ (ed.getBackDrop().getBounds(), Rect (0, 24, 400, 276));
        EXPECT_EQ (ed.getSettingsPanel().getBounds(), Rect (0, 24, 400, 276));
        EXPECT_FALSE (ed.getBackDrop().isVisible());
        EXPECT_FALSE (ed.getSettingsPanel().isVisible());
    }

    TEST_F (FullEditor, theButtonAsksTheElementAndItsChangeMessageShowsTheSettings)
    {
        auto& ed = *editor;
        // Calls the listener directly. The element's flag changes at once, but the view follows
        // only when the change message is delivered.
        ed.buttonClicked (&ed.getSettingsButton());
        EXPECT_TRUE (element->isSettingsVisible());
        EXPECT_FALSE (ed.getSettingsPanel().isVisible());   // not within the click

        deliver();
        EXPECT_TRUE (ed.getSettingsButton().getToggleState());
        EXPECT_TRUE (ed.getBackDrop().isVisible());
        EXPECT_TRUE (ed.getSettingsPanel().isVisible());
        EXPECT_EQ (ed.getSettingsPanel().getSectionNames(),
                   juce::StringArray ({ "realtime oversampling", "offline oversampling" }));

        // Another change message refills the panel: a closed section opens again.
        ed.getSettingsPanel().setSectionOpen (0, false);
        // A fresh change message, with the settings still visible, refills the panel.
        element->sendChangeMessage();
        deliver();
        EXPECT_TRUE (ed.getSettingsPanel().isSectionOpen (0));
        EXPECT_EQ (ed.getSettingsPanel().getSectionNames().size(), 2);

        // A second click, once delivered, hides panel and backdrop and turns the button's toggle
        // off.
        ed.buttonClicked (&ed.getSettingsButton());
        deliver();
        EXPECT_FALSE (ed.getSettingsButton().getToggleState());
        EXPECT_FALSE (ed.getBackDrop().isVisible());
        EXPECT_FALSE (ed.getSettingsPanel().isVisible());
        EXPECT_EQ (ed.getSettingsPanel().getSectionNames().size(), 2);   // kept until shown again
    }

    TEST_F (FullEditor, aNewEditorOpensWithTheElementsSettingsFlag)
    {
        // The flag is set before a second editor is created, which must start out showing the
        // settings without any change message.
        element->toggleSettingsVisible();
        auto another = element->createEditor();
        auto* second = dynamic_cast<MultiFXEditorII*> (another.get());
        ASSERT_NE (second, nullptr);
        EXPECT_TRUE (second->getSettingsPanel().isVisible());
        EXPECT_TRUE (second->getSettingsButton().getToggleState());
    }

    TEST_F (FullEditor, takesTheCustomEditorItIsGivenAndDoesNothingOnceTheElementIsGone)
    {
        auto custom = std::make_unique<juce::Label>();
        auto* handed = custom.get();
        // The second constructor argument replaces the grid as the element editor; the editor
        // holds the very object passed in.
        MultiFXEditorII own (element.get(), std::move (custom));
        EXPECT_EQ (&own.getElementEditor(), handed);

        // With the element destroyed, both a click and a change callback must do nothing and leave
        // the panel hidden.
        element.reset();
        own.buttonClicked (&own.getSettingsButton());
        own.changeListenerCallback (nullptr);
        EXPECT_FALSE (own.getSettingsPanel().isVisible());
    }

    //==============================================================================
    TEST (ElementInTheEditor, thePresetLoadRebuildsTheRowWhichStaysInsideTheFullSizeEditor)
    {
        PluginInstance instance;
        // Opens the processor's own editor, whose product view must be the three-control row.
        std::unique_ptr<juce::AudioProcessorEditor> opened (instance.processor->createEditor());
        auto* editor = dynamic_cast<VEXOFrameGUI*> (opened.get());
        ASSERT_NE (editor, nullptr);
        auto* row = dynamic_cast<MultiFXGUI*> (editor->getProductView());
        ASSERT_NE (row, nullptr);
        juce::Component::SafePointer<juce::Component> first (row->getControls()[0]);

        auto& product = instance.product();
        auto* list = product.getPresetList();
        // Applying preset 1 through the frame's history must return non-null. Waiting until the
        // old first control is deleted marks the rebuild of the row.
        ASSERT_NE (list->applyPreset (product.createPreset (list, 1), instance.frame().getHistory(), 1), nullptr);
        ASSERT_TRUE (MessagePump::runUntil ([&] { return first.getComponent() == nullptr; }));

        // After the rebuild the row fills the 900-wide editor and is taller than 400, so it uses
        // the labelled layout, with its controls still inside.
        EXPECT_EQ (editor->getBounds(), Rect (0, 0, 900, 556));
        EXPECT_EQ (row->getWidth(), 900);
        EXPECT_GT (row->getHeight(), 400);
        expectInside (*row, row->getControls());
    }

    TEST (ElementViews, theListRowBelongsToItsElement)
    {
        ETork e;
        // createComponent gives the element's list row, which must be a MultiFXChainElemtGUI that
        // points back at this element.
        auto row = e.createComponent();
        auto* gui = dynamic_cast<MultiFXChainElemtGUI*> (row.get());
        ASSERT_NE (gui, nullptr);
        EXPECT_EQ (gui->getElement(), &e);
    }
}
