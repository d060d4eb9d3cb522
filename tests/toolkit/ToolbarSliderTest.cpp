// The toolbar slider as a drop target, and the help row a parameter control shows in the
// status bar.
#include "../model/ParameterTestSupport.h"
#include "DragTestSupport.h"
#include "MessagePump.h"

#include "model/DocTool.h"
#include "model/LockSource.h"
#include "model/ModulationConnection.h"
#include "model/ModulationConnectionSource.h"
#include "model/ModulationInfo.h"
#include "model/SimpleParameter.h"
#include "toolkit/ParameterAnalyzer.h"
#include "toolkit/TarnyLook.h"
#include "toolkit/ToolbarSlider.h"

#include <gtest/gtest.h>

namespace
{
    /** A dragged object that is a modulation source. */
    struct DraggedSource : DraggableObject, ModulationSource
    {
        // DraggedSource and DraggedThing differ only in DraggedSource also being a
        // ModulationSource, so the tests below isolate that difference.
        juce::String getIconName() const override { return "star"; }
    };

    /** A dragged object that is no modulation source, as a preset list. */
    struct DraggedThing : DraggableObject
    {
        juce::String getIconName() const override { return "save"; }
    };

    /** Accepts every source for every target. */
    struct AcceptingHolder : ModulationConnectionSource
    {
        // Reports no existing connections and accepts any pair, so whether a drag is accepted
        // depends only on whether the parameter has this holder.
        juce::Array<ModulationConnection*> getAllModulationConnections() override { return {}; }
        bool acceptsConnection (ModulationSource*, ModulationTarget*) override { return true; }
    };

    // The slider is shown in the window at 28 × 28, so the drop point (5, 5) used below lies
    // inside it.
    struct ToolbarSliderDrags : ::testing::Test
    {
        ToolbarSliderDrags()
        {
            window.addAndMakeVisible (slider);
            slider.setBounds (0, 0, 28, 28);
        }

        // Starts a drag of a single object and hands it the window's history. The holder is
        // returned so a test can check it after the drop.
        TarnwellTreeItemDragAndDropComponent& drag (DraggableObject& object)
        {
            auto* holder = TarnwellTreeItemDragAndDropComponent::beginNewDrag();
            holder->addItem (&object);
            holder->setHistory (&window.history);
            return *holder;
        }

        // Gives the parameter, through an empty ModulationInfo, a holder that accepts everything.
        // Without this step the parameter declines the source.
        void letParameterAccept()
        {
            struct Offer : ModulationInfo {} offer;
            offer.setHolder (&holder);
            knee.setFrom (offer);
        }

        DragWindow window;
        // Declared before slider, so the parameter is constructed before the slider that takes its
        // address and is destroyed after it.
        SimpleParameter knee { "knee", 0.0, 1.0, 0.5 };
        ToolbarSlider slider { &knee, {}, false };
        AcceptingHolder holder;
    };

    // A drag of an object that is not a source is declined under every description tried here, and
    // so is a file drag.
    TEST_F (ToolbarSliderDrags, declinesPresetsItemsAndFiles)
    {
        DraggedThing preset;
        drag (preset);
        EXPECT_FALSE (slider.isInterestedInDragSource (describedAs (TarnwellTreeItemDragAndDropComponent::sourceDescription)));
        EXPECT_FALSE (slider.isInterestedInDragSource (describedAs ("tarnytreeitem")));
        EXPECT_FALSE (slider.isInterestedInDragSource (describedAs ("pluginchainelement")));
        EXPECT_FALSE (slider.isInterestedInFileDrag ({ "/tmp/some.xml" }));
    }

    TEST_F (ToolbarSliderDrags, declinesASourceItsParameterDoesNotAccept)
    {
        DraggedSource source;
        drag (source);
        EXPECT_FALSE (slider.isInterestedInDragSource (describedAs (TarnwellTreeItemDragAndDropComponent::sourceDescription)));
    }

    TEST_F (ToolbarSliderDrags, takesAnAcceptedSourceAndConnectsItOnTheDrop)
    {
        letParameterAccept();
        DraggedSource source;
        auto& holder = drag (source);
        ASSERT_TRUE (slider.isInterestedInDragSource (describedAs (TarnwellTreeItemDragAndDropComponent::sourceDescription)));

        // Dropping inside the slider must add exactly one connection from the dragged source, and
        // must leave the holder's history on the window's history.
        slider.itemDropped (describedAs (TarnwellTreeItemDragAndDropComponent::sourceDescription, { 5, 5 }));
        ASSERT_EQ (knee.getTargetConnections().size(), 1);
        EXPECT_EQ (knee.getTargetConnections()[0]->getSource(), &source);
        EXPECT_EQ (holder.getHistory(), &window.history);
    }

    //==============================================================================
    /** Stands for the status bar inside the editor: the history above the row. */
    using StatusBarStandIn = paramtest::HistoryHost;

    struct HelpRow : ::testing::Test
    {
        // Writes a help file with a single Knee entry into a fresh temporary folder, then reloads
        // DocTool from it. The instance is deleted first so that no help loaded by an earlier test
        // remains.
        HelpRow()
        {
            folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("etork-help-row", {}, false);
            folder.createDirectory();
            // The entry's text spans two lines; the row is expected to join them with a space.
            folder.getChildFile (DocTool::fileName).replaceWithText ("#Knee/Knee\nHow soft\nthe curve bends.\n");
            DocTool::deleteInstance();
            DocTool::getInstance()->loadHelp (folder);
        }

        // Deletes the instance and the folder, so later tests do not see this help.
        ~HelpRow() override
        {
            DocTool::deleteInstance();
            folder.deleteRecursively();
        }

        juce::File folder;
        SimpleParameter knee { "knee", 0.0, 10.0, 0.0 };
    };

    // In a 600 × 28 row the icon is a 28-pixel square, and the title and the slider are 90 wide
    // each. The text takes the rest: 600 − 28 − 90 − 90 = 392.
    TEST_F (HelpRow, aStatusBarRowPlacesIconTitleTextAndSlider)
    {
        ParameterAnalyzer row (&knee);
        row.setSize (600, 28);

        EXPECT_EQ (row.getIconButton().getBounds(), juce::Rectangle<int> (0, 0, 28, 28));
        EXPECT_EQ (row.getTitleLabel().getBounds(), juce::Rectangle<int> (28, 0, 90, 28));
        EXPECT_EQ (row.getTextLabel().getBounds(), juce::Rectangle<int> (118, 0, 392, 28));
        ASSERT_NE (row.getSlider(), nullptr);
        EXPECT_EQ (row.getSlider()->getBounds(), juce::Rectangle<int> (510, 0, 90, 28));

        EXPECT_EQ (row.getTitleLabel().getText(), "Knee");
        EXPECT_EQ (row.getTextLabel().getText(), "How soft the curve bends.");   // in one line
        EXPECT_EQ (row.getIconButton().getIconId(), "star");   // the parameter has no icon
    }

    // In a 60-high row the icon is 60 wide and the slider 90, so title and text share 400 − 60 −
    // 90 = 250 and are stacked in two rows of 30.
    TEST_F (HelpRow, aTallRowSplitsTitleAndTextInsideTheWidth)
    {
        ParameterAnalyzer row (&knee);
        row.setSize (400, 60);
        EXPECT_EQ (row.getTitleLabel().getBounds(), juce::Rectangle<int> (60, 0, 250, 30));
        EXPECT_EQ (row.getTextLabel().getBounds(), juce::Rectangle<int> (60, 30, 250, 30));
        EXPECT_EQ (row.getSlider()->getBounds(), juce::Rectangle<int> (310, 0, 90, 60));
    }

    TEST_F (HelpRow, theParametersOwnIconAndHelpTextComeFirst)
    {
        knee.setIconName ("power");
        knee.setHelpText ("Own words.");
        ParameterAnalyzer row (&knee);
        row.setSize (600, 28);
        EXPECT_EQ (row.getIconButton().getIconId(), "power");
        EXPECT_EQ (row.getTextLabel().getText(), "Own words.");
    }

    // The label's usable width is the row's width − 218. A row of ceil(width) + 218 fits the whole
    // text; 2 pixels less keeps only the first sentence. Growing the row back brings the whole
    // text back, so the cut is made again from the full text at each size.
    TEST_F (HelpRow, aTextWiderThanItsLabelShowsTheSentencesThatFit)
    {
        knee.setHelpText ("Bends the curve.\nA help text that goes on and on about the knee and the curve.\n");
        ParameterAnalyzer row (&knee);
        const auto whole = juce::String ("Bends the curve. A help text that goes on and on about the knee and the curve.");
        const auto width = TarnyLook::getSmallFont (0.0f).getStringWidthFloat (whole);

        // The text label is the row's width less 28 + 6 × 30 pixels; the label's border
        // takes 5 pixels on either side.
        row.setSize ((int) std::ceil (width) + 218, 28);
        EXPECT_EQ (row.getTextLabel().getText(), whole);

        row.setSize ((int) std::ceil (width) + 218 - 2, 28);
        EXPECT_EQ (row.getTextLabel().getText(), "Bends the curve.");

        // The row fits the text again at every size.
        row.setSize ((int) std::ceil (width) + 218, 28);
        EXPECT_EQ (row.getTextLabel().getText(), whole);
    }

    // Without a parameter there is no slider, the icon has empty bounds, and both texts stay
    // empty.
    TEST_F (HelpRow, withoutAParameterTheRowStaysEmpty)
    {
        ParameterAnalyzer row (nullptr);
        row.setSize (600, 28);
        EXPECT_EQ (row.getSlider(), nullptr);
        EXPECT_TRUE (row.getIconButton().getBounds().isEmpty());
        EXPECT_TRUE (row.getTitleLabel().getText().isEmpty());
        EXPECT_TRUE (row.getTextLabel().getText().isEmpty());
    }

    // The row is a child of bar, and the test checks the history kept there.
    TEST_F (HelpRow, aValueTypedIntoTheRowIsOneUndoStep)
    {
        StatusBarStandIn bar;
        auto row = std::make_unique<ParameterAnalyzer> (&knee);
        bar.setSize (600, 28);
        bar.addAndMakeVisible (*row);
        row->setBounds (bar.getLocalBounds());

        auto& slider = *row->getSlider();
        // The value is typed into the slider's own inline editor, not into a popup.
        EXPECT_FALSE (slider.opensPopup());

        slider.showEditor();
        auto* editor = slider.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        editor->setText ("7.5", false);
        editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        // Messages are pumped until editing ends, and the test fails if it never does. Only then
        // are the value and the history checked.
        EXPECT_TRUE (MessagePump::runUntil ([&] { return ! slider.isBeingEdited(); }));

        EXPECT_DOUBLE_EQ (knee.getValue(), 7.5);
        EXPECT_TRUE (bar.history.canUndo());
        bar.history.undo();
        // A single undo restores 0.0, so typing the value made exactly one step.
        EXPECT_DOUBLE_EQ (knee.getValue(), 0.0);
    }
}
