// The toolbars in the editor: every control placed inside the bar at each width, the
// settings panel behind the gear, the about request.
#include "../frame/PluginFixture.h"
#include "MessagePump.h"

#include "frame/LayoutStore.h"
#include "model/Translate.h"
#include "toolkit/LayoutSlotProvider.h"
#include "toolkit/ToolbarSlider.h"
#include "views/MultiFxToolbar.h"
#include "views/PresetListGUI.h"
#include "views/VEXOFrameGUI.h"

#include <gtest/gtest.h>

namespace
{
    using Rect = juce::Rectangle<int>;

    /** Every visible child has a size and lies inside the toolbar. */
    void expectEveryControlInside (juce::Component& toolbar)
    {
        // Only direct children are checked, so the history view's own buttons need a second call
        // with the history view passed as the bar.
        for (auto* child : toolbar.getChildren())
        {
            // Hidden children are skipped: the size and containment rules apply only to what is
            // shown.
            if (! child->isVisible())
                continue;
            // An empty rectangle means the layout gave the control no room; the component ID names
            // the failing control.
            EXPECT_FALSE (child->getBounds().isEmpty()) << child->getComponentID();
            // A child's bounds are in the toolbar's coordinates, so they are compared with its
            // local bounds starting at 0,0, not with where the toolbar sits in its parent.
            EXPECT_TRUE (toolbar.getLocalBounds().contains (child->getBounds()))
                << child->getComponentID() << " at " << child->getBounds().toString();
        }
    }

    /** No two of the controls overlap. */
    void expectNoOverlap (const std::vector<juce::Component*>& controls)
    {
        // Each unordered pair is compared once because j starts after i, so ten controls give 45
        // checks. Rectangles that only share an edge do not intersect: power at x 0 width 28 and
        // settings at x 28 pass.
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE (controls[i]->getBounds().intersects (controls[j]->getBounds()))
                    << controls[i]->getBounds().toString() << " and " << controls[j]->getBounds().toString();
    }

    //==============================================================================
    struct WidthCase
    {
        // Given to both the editor and the toolbar.
        int width;
        // The height the toolbar asks for at that width: 28 for one row, more once the preset bar
        // drops to a second row.
        int height;
        // Expected bounds of each control in toolbar coordinates, as x, y, width, height.
        Rect power, settings, dry, wet, type, ceiling, presetBar, history, help, about;
    };

    // gtest builds a new fixture for each parameter, so each case gets a fresh plugin.
    struct ElementToolbarLayout : ::testing::TestWithParam<WidthCase>
    {
        PluginInstance plugin;
    };

    TEST_P (ElementToolbarLayout, placesEveryControlInsideTheBar)
    {
        const auto& c = GetParam();
        // createToolbar hands back an owning pointer to a base type; the concrete MultiFxToolbar
        // is needed for its accessors, so a failed cast stops the case.
        auto made = plugin.product().createToolbar();
        auto* toolbar = dynamic_cast<MultiFxToolbar*> (made.get());
        ASSERT_NE (toolbar, nullptr);

        juce::Component editor;
        // The toolbar lays itself out from its parent's width (see
        // followsTheWidthOfItsParentNotItsOwn), so the editor gets the case width; its height
        // plays no part in the expectations.
        editor.setSize (c.width, 556);
        editor.addAndMakeVisible (*toolbar);
        // Ten buttons, one for each rectangle in a case.
        EXPECT_EQ (toolbar->getNumButtons(), 10);
        // The argument is 0, yet the result changes from case to case, so the height follows the
        // editor width set above and is read only after parenting.
        EXPECT_EQ (toolbar->getToolbarHeight (0), c.height);
        toolbar->setBounds (0, 0, c.width, toolbar->getToolbarHeight (0));

        auto& presetBar = *toolbar->getPresetBar();
        auto& history = toolbar->getHistoryView();
        auto* power = toolbar->getPowerSlider();
        auto* help = toolbar->getHelpSlider();
        // Both sliders must be bound to the frame's own parameter objects, compared by address.
        EXPECT_EQ (power->getParameter(), &plugin.frame().getPower());
        EXPECT_EQ (help->getParameter(), &plugin.frame().getShowHelp());
        // The list order is fixed: type first, then ceiling.
        ASSERT_EQ (toolbar->getToolbarSliders().size(), 2);
        auto* type = toolbar->getToolbarSliders()[0];
        auto* ceiling = toolbar->getToolbarSliders()[1];
        EXPECT_EQ (type->getParameter()->getName(), "type");
        EXPECT_EQ (ceiling->getParameter()->getName(), "ceiling");

        EXPECT_EQ (power->getBounds(), c.power);
        EXPECT_EQ (toolbar->getSettingsButton().getBounds(), c.settings);
        EXPECT_EQ (toolbar->getDrySlider()->getBounds(), c.dry);
        EXPECT_EQ (toolbar->getWetSlider()->getBounds(), c.wet);
        EXPECT_EQ (type->getBounds(), c.type);
        EXPECT_EQ (ceiling->getBounds(), c.ceiling);
        EXPECT_EQ (presetBar.getBounds(), c.presetBar);
        EXPECT_EQ (history.getBounds(), c.history);
        EXPECT_EQ (help->getBounds(), c.help);
        EXPECT_EQ (toolbar->getAboutButton().getBounds(), c.about);

        expectEveryControlInside (*toolbar);
        // The history view's children (undo, redo, clear) must lie inside the history view's own
        // bounds.
        expectEveryControlInside (history);   // undo, redo and "clear"
        expectNoOverlap ({ power, &toolbar->getSettingsButton(), toolbar->getDrySlider(), toolbar->getWetSlider(),
                           type, ceiling, &presetBar, &history, help, &toolbar->getAboutButton() });
        // Detaches the toolbar explicitly, so it is no longer a child when the stack editor and
        // then the owning pointer are destroyed.
        toolbar->getParentComponent()->removeChildComponent (toolbar);
    }

    // At 900, eight squares of 28 (224) plus the history at 98, three and a half squares, use 322,
    // leaving the preset bar 900 − 322 = 578; at 480 it gets 158. At 479 the upper row is centred:
    // (479 − 322) / 2 = 78.5 gives 78, and the preset bar takes the second row, 57 − 28 = 29 high;
    // at 400 the offset is 39. At 300 the 322-pixel row cannot fit, so squares of 26 give 8 × 26 +
    // 91 = 299 from x 0, and the second row is 31 high.
    INSTANTIATE_TEST_SUITE_P (MultiFxToolbar, ElementToolbarLayout, ::testing::Values (
        // One row: ten squares, the history half a square wider for "clear", the preset bar the rest.
        WidthCase { 900, 28, { 0, 0, 28, 28 }, { 28, 0, 28, 28 }, { 56, 0, 28, 28 }, { 84, 0, 28, 28 },
                    { 112, 0, 28, 28 }, { 140, 0, 28, 28 }, { 168, 0, 578, 28 }, { 746, 0, 98, 28 },
                    { 844, 0, 28, 28 }, { 872, 0, 28, 28 } },
        WidthCase { 480, 28, { 0, 0, 28, 28 }, { 28, 0, 28, 28 }, { 56, 0, 28, 28 }, { 84, 0, 28, 28 },
                    { 112, 0, 28, 28 }, { 140, 0, 28, 28 }, { 168, 0, 158, 28 }, { 326, 0, 98, 28 },
                    { 424, 0, 28, 28 }, { 452, 0, 28, 28 } },
        // Two rows: the controls centred above, the preset bar across the row below.
        WidthCase { 479, 57, { 78, 0, 28, 28 }, { 106, 0, 28, 28 }, { 134, 0, 28, 28 }, { 162, 0, 28, 28 },
                    { 190, 0, 28, 28 }, { 218, 0, 28, 28 }, { 0, 28, 479, 29 }, { 246, 0, 98, 28 },
                    { 344, 0, 28, 28 }, { 372, 0, 28, 28 } },
        WidthCase { 400, 57, { 39, 0, 28, 28 }, { 67, 0, 28, 28 }, { 95, 0, 28, 28 }, { 123, 0, 28, 28 },
                    { 151, 0, 28, 28 }, { 179, 0, 28, 28 }, { 0, 28, 400, 29 }, { 207, 0, 98, 28 },
                    { 305, 0, 28, 28 }, { 333, 0, 28, 28 } },
        // Too narrow for squares of 28: they shrink so that the upper row fits.
        WidthCase { 300, 57, { 0, 0, 26, 26 }, { 26, 0, 26, 26 }, { 52, 0, 26, 26 }, { 78, 0, 26, 26 },
                    { 104, 0, 26, 26 }, { 130, 0, 26, 26 }, { 0, 26, 300, 31 }, { 156, 0, 91, 26 },
                    { 247, 0, 26, 26 }, { 273, 0, 26, 26 } }));

    // The toolbar itself is made 400 wide, a width that gives two rows in ElementToolbarLayout,
    // but its parent is 900 wide, so one row is expected.
    TEST (MultiFxToolbar, followsTheWidthOfItsParentNotItsOwn)
    {
        PluginInstance plugin;
        auto toolbar = plugin.product().createToolbar();
        juce::Component editor;
        editor.setSize (900, 556);
        editor.addAndMakeVisible (*toolbar);
        toolbar->setBounds (0, 0, 400, 28);
        // Only getPresetBar is needed, so the base FrameToolbar type is enough.
        auto* bar = dynamic_cast<FrameToolbar*> (toolbar.get());
        ASSERT_NE (bar, nullptr);
        EXPECT_EQ (bar->getPresetBar()->getY(), 0);   // one row
        editor.removeChildComponent (toolbar.get());
    }

    //==============================================================================
    /** A frame toolbar with a stand-in preset bar, as a product with a preset list has. */
    struct FrameToolbarWithPresetBar : FrameToolbar
    {
        // The base constructor runs first; then presetBar, a member the base class leaves
        // reachable, is filled and shown, so the layout has a preset bar to place.
        explicit FrameToolbarWithPresetBar (VEXOFrame& frame) : FrameToolbar (frame)
        {
            presetBar = std::make_unique<juce::Component>();
            addAndMakeVisible (*presetBar);
        }
        // Gives the expectations the plain component that the layout positions.
        juce::Component& bar() { return *presetBar; }
    };

    struct FrameCase
    {
        int width;
        // Expected bounds in toolbar coordinates; with no parameter sliders the toolbar places
        // only these six.
        Rect power, settings, presetBar, history, help, about;
    };

    // No shared state: each case builds its own frame.
    struct FrameToolbarLayout : ::testing::TestWithParam<FrameCase> {};

    TEST_P (FrameToolbarLayout, placesTheHelpSwitchInBothLayouts)
    {
        const auto& c = GetParam();
        // A frame with no product; this toolbar needs only the frame.
        VEXOFrame frame;
        FrameToolbarWithPresetBar toolbar (frame);
        juce::Component editor;
        editor.setSize (c.width, 556);
        editor.addAndMakeVisible (toolbar);
        // As above, the height is read after the toolbar has a parent of the case width.
        toolbar.setBounds (0, 0, c.width, toolbar.getToolbarHeight (0));

        auto* power = toolbar.getPowerSlider();
        auto* help = toolbar.getHelpSlider();
        EXPECT_EQ (power->getBounds(), c.power);
        EXPECT_EQ (toolbar.getSettingsButton().getBounds(), c.settings);
        EXPECT_EQ (toolbar.bar().getBounds(), c.presetBar);
        EXPECT_EQ (toolbar.getHistoryView().getBounds(), c.history);
        EXPECT_EQ (help->getBounds(), c.help);
        EXPECT_EQ (toolbar.getAboutButton().getBounds(), c.about);
        expectEveryControlInside (toolbar);
    }

    // At 900, four squares take 112 and the preset bar 240, leaving the history 900 − 352 = 548.
    // At 384 the history is down to 32. At 383 the preset bar moves to a second row at y 28, 29
    // high, and the history takes 383 − 112 = 271.
    INSTANTIATE_TEST_SUITE_P (FrameToolbar, FrameToolbarLayout, ::testing::Values (
        FrameCase { 900, { 0, 0, 28, 28 }, { 28, 0, 28, 28 }, { 56, 0, 240, 28 }, { 296, 0, 548, 28 },
                    { 844, 0, 28, 28 }, { 872, 0, 28, 28 } },
        FrameCase { 384, { 0, 0, 28, 28 }, { 28, 0, 28, 28 }, { 56, 0, 240, 28 }, { 296, 0, 32, 28 },
                    { 328, 0, 28, 28 }, { 356, 0, 28, 28 } },
        FrameCase { 383, { 0, 0, 28, 28 }, { 28, 0, 28, 28 }, { 0, 28, 383, 29 }, { 56, 0, 271, 28 },
                    { 327, 0, 28, 28 }, { 355, 0, 28, 28 } }));

    //==============================================================================
    struct SettingsPanel : ::testing::Test
    {
        // createEditor returns a raw editor; the caller owns it from here, and a non-VEXOFrameGUI
        // result becomes an empty pointer.
        std::unique_ptr<VEXOFrameGUI> open()
        {
            return std::unique_ptr<VEXOFrameGUI> (dynamic_cast<VEXOFrameGUI*> (plugin.processor->createEditor()));
        }

        // A reference cast throws std::bad_cast when the toolbar is not a FrameToolbar, which
        // gtest reports as a failure.
        static FrameToolbar& toolbar (VEXOFrameGUI& editor) { return dynamic_cast<FrameToolbar&> (*editor.getToolbar()); }
        static IconButton& gear (VEXOFrameGUI& editor) { return toolbar (editor).getSettingsButton(); }

        static void click (juce::Button& b)
        {
            // In JUCE, triggerClick acts through the message loop, so messages are pumped before
            // the click's effect is checked.
            b.triggerClick();
            MessagePump::run (30);
        }

        // One plugin per test, so panels and requests never carry over between tests.
        PluginInstance plugin;
    };

    TEST_F (SettingsPanel, theGearOpensTheProductsSettingsOverTheProductSlotAndClosesThem)
    {
        auto editor = open();
        auto& button = gear (*editor);
        EXPECT_FALSE (button.getToggleState());

        click (button);
        // The open panel is held by the frame, not by the editor.
        auto* panel = dynamic_cast<juce::PropertyPanel*> (plugin.frame().getOverlay());
        ASSERT_NE (panel, nullptr);
        EXPECT_EQ (panel->getComponentID(), "AdvancedSettings");
        EXPECT_EQ (editor->getOverlayKey(), &plugin.product());
        EXPECT_TRUE (button.getToggleState());
        EXPECT_TRUE (panel->getSectionNames().contains (plugin.product().getGlobalSettingsName()));
        EXPECT_TRUE (panel->isOpaque()) << "the product's labels must not show through the rows";

        // Over the product's view, 10 pixels in from each side.
        const auto slot = editor->getProductView()->getBounds();
        // The panel's bounds are converted from its parent into editor space, so the check holds
        // whichever component the panel sits in.
        EXPECT_EQ (editor->getLocalArea (panel->getParentComponent(), panel->getBounds()), slot.reduced (10));

        // A SafePointer becomes null once its component is deleted, which shows the deletion
        // without touching freed memory.
        juce::Component::SafePointer<juce::Component> first (panel);
        click (button);
        EXPECT_FALSE (button.getToggleState());
        EXPECT_EQ (plugin.frame().getOverlay(), nullptr);
        EXPECT_EQ (first.getComponent(), nullptr);   // closing deleted it

        click (button);
        EXPECT_NE (plugin.frame().getOverlay(), nullptr);   // a fresh panel
        EXPECT_TRUE (button.getToggleState());
    }

    TEST_F (SettingsPanel, aReopenedEditorStartsWithTheGearLitWhileThePanelShows)
    {
        {
            // The inner scope closes the first editor while the panel is open.
            auto editor = open();
            click (gear (*editor));
            ASSERT_NE (plugin.frame().getOverlay(), nullptr);
        }
        ASSERT_NE (plugin.frame().getOverlay(), nullptr);   // the store keeps it

        auto editor = open();
        // A new editor takes its gear state from the panel the frame still holds.
        EXPECT_TRUE (gear (*editor).getToggleState());
        click (gear (*editor));
        EXPECT_EQ (plugin.frame().getOverlay(), nullptr);
    }

    TEST_F (SettingsPanel, theAboutButtonAsksForTheAboutBoxAndNeverWithdrawsTheRequest)
    {
        auto editor = open();
        auto& about = toolbar (*editor).getAboutButton();
        click (about);
        EXPECT_TRUE (plugin.frame().isAboutRequested());
        // A second click leaves the request set: the about button only ever asks.
        click (about);
        EXPECT_TRUE (plugin.frame().isAboutRequested());
    }

    TEST_F (SettingsPanel, theButtonsTooltipsComeFromTheTextTable)
    {
        // The about tooltip is read under "15" and the gear's under "16", both in the "default"
        // section.
        Translate::getInstance()->setTable (juce::JSON::parse (R"({ "default": { "15": "about it", "16": "the settings" } })"));
        auto editor = open();
        EXPECT_EQ (toolbar (*editor).getAboutButton().getTooltip(), "about it");
        EXPECT_EQ (gear (*editor).getTooltip(), "the settings");
        EXPECT_EQ (gear (*editor).getComponentID(), "GlobalSettings");
        EXPECT_EQ (toolbar (*editor).getAboutButton().getComponentID(), "AboutButton");
        // The editor is closed before the table changes, so the next one reads the new table.
        editor.reset();

        Translate::getInstance()->setTable ({});
        editor = open();
        // With an empty table the tooltip is empty, not the key.
        EXPECT_EQ (gear (*editor).getTooltip(), "");   // no marker text
    }
}
