/*
 * Checks how VEXOFrameGUI, the frame's editor, behaves under a host. The editor opens at the size
 * the frame stores or a skin gives, stacks toolbar, product view and status bar, and above 960
 * pixels of width lays the bars out at 960 and draws them scaled. Small products defined here give
 * the view one parameter, a self-resizing page or a fixed skin, so each sizing rule can be checked
 * on its own. Most tests open an editor from a frame, act through the frame's parameters and
 * messages, then read bounds, pixels or lookups. Several close one editor and open another to show
 * what the frame keeps between them, and the last tests delete the product or the frame under a
 * live editor.
 */
#include "../MessagePump.h"
#include "../frame/FrameTestSupport.h"
#include "../frame/PluginFixture.h"
#include "../frame/TemporaryDataFolders.h"

#include "model/ContextEditorManager.h"
#include "model/ContextEditorManagerScene.h"
#include "model/ContextEditorSource.h"
#include "model/DocTool.h"
#include "model/LockSource.h"
#include "model/OnOffParameter.h"
#include "model/PresetListBase.h"
#include "model/SimpleParameter.h"
#include "toolkit/OverLayComponent.h"
#include "toolkit/TarnyLook.h"
#include "views/AboutProductComp.h"
#include "views/FrameToolbar.h"
#include "views/ParameterSourceGUI.h"
#include "views/StatusBar.h"
#include "views/VEXOFrameGUI.h"

#include <gtest/gtest.h>

namespace
{
    /** A product that offers one parameter, so its default view shows one control. */
    struct ProductWithControl : TestProduct
    {
        using TestProduct::TestProduct;
        // Only index 0 gives a parameter; any other index, negative ones too, gives null, matching
        // the count of one.
        Parameter* getParameter (int index) override { return index == 0 ? &level : nullptr; }
        int getNumParameters() override { return 1; }
        // The one control the default view must show (getNumControls() == 1 below).
        SimpleParameter level { "level", 0.0, 1.0, 0.5 };
    };

    /** A view that sets itself to 84 × 28 when made and on every change message of its
        model, as the element's default editor does after a preset load. */
    struct SelfSizingView : juce::Component, juce::ChangeListener
    {
        explicit SelfSizingView (juce::ChangeBroadcaster& m) : model (m)
        {
            // Registered in the constructor and removed in the destructor, so the view must not
            // outlive the broadcaster it refers to.
            model.addChangeListener (this);
            setSize (84, 28);
        }
        ~SelfSizingView() override { model.removeChangeListener (this); }
        // Goes back to 84 × 28 on every message, whatever size the editor gave it;
        // aSmallProductViewNeitherOpensNorShrinksTheEditor sends such a message.
        void changeListenerCallback (juce::ChangeBroadcaster*) override { setSize (84, 28); }
        juce::ChangeBroadcaster& model;
    };

    struct ProductWithSmallView : TestProduct
    {
        using TestProduct::TestProduct;
        std::unique_ptr<juce::Component> createEditorComponent() override
        {
            // The view listens to this product's broadcaster, so the product must outlive the
            // view.
            return std::make_unique<SelfSizingView> (element);
        }
        juce::ChangeBroadcaster element;   // stands in for the effect element
    };

    /** A product with a skin of 800 × 500 whose page has that size when it is made. */
    struct ProductWithSkin : TestProduct
    {
        using TestProduct::TestProduct;
        bool hasSkin() override { return true; }
        // The editor adds the bars to this height: 500 + 28 + 28 = 556.
        juce::Rectangle<float> getEditorSize() override { return { 0.0f, 0.0f, 800.0f, 500.0f }; }
        std::unique_ptr<juce::Component> createEditorComponent() override
        {
            auto page = std::make_unique<juce::Component>();
            // The page already has the skin's size when it is handed over.
            page->setSize (800, 500);
            return page;
        }
    };

    std::unique_ptr<VEXOFrameGUI> openEditor (VEXOFrame& frame)
    {
        auto* editor = dynamic_cast<VEXOFrameGUI*> (frame.createEditor());
        // EXPECT rather than ASSERT, because gtest's fatal assertions work only in functions
        // returning void; a failed cast still returns an empty pointer.
        EXPECT_NE (editor, nullptr);
        return std::unique_ptr<VEXOFrameGUI> (editor);
    }

    /** Paints the editor into an image, as a host's window would. */
    juce::Image paint (juce::Component& c)
    {
        // Scale 1 and clipping to the component's own area, so image pixels match editor
        // coordinates.
        return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    }

    /** Every visible child lies inside the editor, and toolbar, view and status bar do not
        overlap. */
    void expectChildrenInside (VEXOFrameGUI& editor)
    {
        // Direct children only; hidden ones are not checked.
        for (auto* child : editor.getChildren())
        {
            if (child->isVisible())
            {
                EXPECT_TRUE (editor.getLocalBounds().contains (child->getBounds()))
                    << child->getComponentID() << " at " << child->getBounds().toString();
            }
        }

        auto* toolbar = editor.getToolbar();
        auto* view = editor.getProductView();
        auto* bar = editor.getStatusBar();
        // One ASSERT, so that a missing part ends the helper before the conversions below.
        ASSERT_TRUE (toolbar != nullptr && view != nullptr && bar != nullptr);
        // Where the bars are drawn: a scaled bar may reach a pixel under the view.
        const auto top = editor.getLocalArea (toolbar, toolbar->getLocalBounds().toFloat());
        const auto bottom = editor.getLocalArea (bar, bar->getLocalBounds().toFloat());
        // The drawn toolbar may pass the view's top by less than 2 pixels: at 1000 wide it is laid
        // out 28 high and drawn 28 × 1000 / 960 ≈ 29.17, while the view starts at 29.
        EXPECT_EQ (top.getY(), 0.0f);
        EXPECT_GE (top.getBottom(), (float) view->getY());
        EXPECT_LT (top.getBottom(), (float) view->getY() + 2.0f);
        // The status bar starts exactly at the view's bottom and reaches the editor's bottom
        // within 2 pixels.
        EXPECT_EQ (bottom.getY(), (float) view->getBottom());
        EXPECT_GE (bottom.getBottom(), (float) editor.getHeight());
        EXPECT_LT (bottom.getBottom(), (float) editor.getHeight() + 2.0f);
    }

    struct EditorTest : ::testing::Test
    {
        std::unique_ptr<VEXOFrameGUI> open() { return openEditor (frame); }

        // Declared before the frame, so it is built before the frame and destroyed after it.
        TemporaryDataFolders folders;
        VEXOFrame frame;
        // Declared after the frame because its constructor takes the frame. The test keeps only
        // this raw pointer and never deletes it.
        ProductWithControl* product = new ProductWithControl (frame);
    };

    TEST_F (EditorTest, opensAtTheFramesSizeWithToolbarViewAndStatusBar)
    {
        auto editor = open();
        EXPECT_EQ (editor->getComponentID(), "UI");
        // With nothing stored the editor opens at 900 × 556: 28 + 500 + 28 in height, as the three
        // rectangles below show.
        EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 900, 556));

        ASSERT_NE (editor->getStatusBar(), nullptr);
        ASSERT_NE (editor->getToolbar(), nullptr);
        ASSERT_NE (editor->getProductView(), nullptr);
        EXPECT_EQ (editor->getStatusBar()->getComponentID(), "InlineHelpBar");
        EXPECT_EQ (editor->getToolbar()->getBounds(), juce::Rectangle<int> (0, 0, 900, 28));
        EXPECT_EQ (editor->getStatusBar()->getBounds(), juce::Rectangle<int> (0, 528, 900, 28));
        EXPECT_EQ (editor->getProductView()->getBounds(), juce::Rectangle<int> (0, 28, 900, 500));
        // "product" is the slot name that showInSlot uses further down.
        EXPECT_TRUE (editor->hasSlot ("product"));
        expectChildrenInside (*editor);

        auto* view = dynamic_cast<ParameterSourceGUI*> (editor->getProductView());
        ASSERT_NE (view, nullptr);
        EXPECT_EQ (view->getNumControls(), 1);

        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), TarnyLook::getInstance());
        EXPECT_TRUE (editor->isOpaque());
        EXPECT_TRUE (editor->getWantsKeyboardFocus());
    }

    TEST_F (EditorTest, theResizeBorderLiesOverEverythingAndTheHostSeesItsLimits)
    {
        auto editor = open();
        auto& resizer = editor->getResizer();
        EXPECT_TRUE (resizer.isVisible());
        EXPECT_TRUE (resizer.isAlwaysOnTop());
        EXPECT_NEAR (resizer.getAlpha(), 0.2f, 1.0f / 255.0f);   // alpha is kept in 8 bits
        EXPECT_EQ (resizer.getBounds(), editor->getLocalBounds());

        // The host resizes through the editor's constrainer: it refuses to go below the minimum.
        EXPECT_EQ (editor->getConstrainer(), &editor->getEditorConstrainer());
        EXPECT_TRUE (editor->isResizable());
        // A request of 300 × 200 comes back as 900 × 556, so both are minimums; a larger request
        // is taken unchanged.
        editor->setBoundsConstrained ({ 0, 0, 300, 200 });
        EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 900, 556));
        editor->setBoundsConstrained ({ 0, 0, 1200, 700 });
        EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1200, 700));
        // For JUCE's ComponentBoundsConstrainer, 0 means no fixed aspect ratio, unlike the skin in
        // aSkinSizesTheEditorAndTheBorderKeepsItsProportions.
        EXPECT_EQ (editor->getEditorConstrainer().getFixedAspectRatio(), 0.0);
    }

    TEST_F (EditorTest, resizingIsRememberedByTheFrameForTheNextEditor)
    {
        {
            auto editor = open();
            // The new size is read back from the frame after this editor is gone.
            editor->setSize (1000, 640);
        }
        EXPECT_EQ (frame.getEditorWidth(), 1000);
        EXPECT_EQ (frame.getEditorHeight(), 640);

        // At 1000 pixels the bars are drawn 29 pixels high (1000 / 960 of 28).
        auto again = open();
        EXPECT_EQ (again->getBounds(), juce::Rectangle<int> (0, 0, 1000, 640));
        // The view gets 640 − 29 − 29 = 582, starting under a 29-pixel toolbar.
        EXPECT_EQ (again->getProductView()->getBounds(), juce::Rectangle<int> (0, 29, 1000, 582));
    }

    TEST_F (EditorTest, aStoredSizeBelowTheMinimumOpensAtTheMinimum)
    {
        frame.setEditorSize (300, 1000);
        auto editor = open();
        // Only the width is raised to its minimum of 900; the stored height of 1000 is above 556
        // and kept.
        EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 900, 1000));
    }

    TEST_F (EditorTest, whilePowerIsOffEveryChildIsShaded)
    {
        auto editor = open();
        const auto on = paint (*editor);

        frame.setBypassed (true);
        frame.getPower().dispatchPendingMessages();   // the editor repaints on "power"'s message
        const auto off = paint (*editor);

        // The status bar is cast so that the initializer list has a single element type.
        for (auto* child : { editor->getToolbar(), editor->getProductView(), (juce::Component*) editor->getStatusBar() })
        {
            // Two samples per child: its centre and a point 3 pixels inside its top-left corner.
            for (auto p : { child->getBounds().getCentre(), child->getPosition() + juce::Point<int> (3, 3) })
            {
                // Expected: the unbypassed pixel with the shade colour laid over it; each channel
                // may differ by 2 for rounding.
                const auto expected = on.getPixelAt (p.x, p.y).overlaidWith (TarnyLook::shadeColour);
                const auto got = off.getPixelAt (p.x, p.y);
                EXPECT_NEAR (got.getRed(), expected.getRed(), 2) << p.toString();
                EXPECT_NEAR (got.getGreen(), expected.getGreen(), 2) << p.toString();
                EXPECT_NEAR (got.getBlue(), expected.getBlue(), 2) << p.toString();
            }
        }

        frame.setBypassed (false);
        frame.getPower().dispatchPendingMessages();
        const auto again = paint (*editor);
        const auto p = editor->getProductView()->getBounds().getCentre();
        // With bypass lifted, the view's centre matches the first paint exactly, so no shade is
        // left.
        EXPECT_EQ (again.getPixelAt (p.x, p.y), on.getPixelAt (p.x, p.y));
    }

    TEST_F (EditorTest, drawsThroughOpenGLOnlyWhenItWasOnAtOpening)
    {
        {
            auto editor = open();
            EXPECT_FALSE (editor->isUsingOpenGL());
            // Turning the setting on while an editor is open changes nothing in that editor.
            product->getOpenGL().setValue (nullptr, {}, true, 1.0);
            product->getOpenGL().dispatchPendingMessages();
            EXPECT_FALSE (editor->isUsingOpenGL());   // read only when the editor opens
        }

        auto editor = open();
        // The next editor reads the setting when it opens and draws through OpenGL.
        EXPECT_TRUE (editor->isUsingOpenGL());
        product->getOpenGL().setValue (nullptr, {}, true, 0.0);
        product->getOpenGL().dispatchPendingMessages();
        // Turning the setting off does not switch the open editor back.
        EXPECT_TRUE (editor->isUsingOpenGL());
        EXPECT_FALSE (paint (*editor).isNull());
    }

    TEST_F (EditorTest, showsTheAboutBoxOverEverythingWhileTheFrameAsks)
    {
        auto editor = open();
        editor->setVisible (true);   // as the host shows it
        auto& about = editor->getAboutBox();
        EXPECT_FALSE (about.isVisible());

        frame.setAboutRequested (true);
        // The editor reacts to the frame's change message, so the message is dispatched before the
        // check.
        frame.dispatchPendingMessages();
        EXPECT_TRUE (about.isVisible());
        EXPECT_EQ (about.getBounds(), editor->getLocalBounds());
        for (auto at : { juce::Point<int> (450, 300), juce::Point<int> (5, 5) })   // the text, the veil
        {
            auto* hit = editor->getComponentAt (at);
            // Both points land on the about box or inside it, so it takes the clicks across the
            // whole editor.
            EXPECT_TRUE (hit == &about || about.isParentOf (hit)) << at.toString();
        }

        frame.setAboutRequested (false);
        frame.dispatchPendingMessages();
        EXPECT_FALSE (about.isVisible());
    }

    TEST_F (EditorTest, viewsInsideFindTheFramesServices)
    {
        auto editor = open();
        auto* inner = editor->getProductView()->getChildComponent (0);
        ASSERT_NE (inner, nullptr);

        // Each lookup starts at a view inside the product view and must reach the editor's frame
        // or the editor itself.
        EXPECT_EQ (VEXOHistory::findHistory (inner), frame.getHistory());
        EXPECT_EQ (&LockSource::findProcessLock (inner), &frame.getLock());
        EXPECT_EQ (ContextEditorManager::findManager (inner), &frame.getContextEditorManager());
        EXPECT_EQ (LayoutSlotProvider::findLayoutSlotProvider (inner), editor.get());
        EXPECT_EQ (HelpRenderer::findRenderer (inner), editor.get());
        EXPECT_EQ (editor->getProduct(), product);
        EXPECT_EQ (editor->getUIState(), &product->getUIState());
    }

    TEST_F (EditorTest, waitsTheProductsHelpDelayAndShowsHelpInTheStatusBar)
    {
        auto editor = open();
        // 200 ms while a product is present; the same call gives 500 without one.
        EXPECT_EQ (editor->getHelpDelay(), 200);
        product->getHelpDelay().setValue (nullptr, {}, true, 1.5);
        // The product's setting is in seconds: 1.5 becomes 1500 ms.
        EXPECT_EQ (editor->getHelpDelay(), 1500);

        juce::Label control;
        control.setTooltip ("drag to change");
        editor->showHelp (&control);
        EXPECT_EQ (editor->getStatusBar()->getHelpText(), "drag to change");
        juce::Component withoutHelp;   // neither a help entry nor a tooltip
        // A component with no help text leaves the previous text in place rather than clearing it.
        editor->showHelp (&withoutHelp);
        EXPECT_EQ (editor->getStatusBar()->getHelpText(), "drag to change");
    }

    TEST_F (EditorTest, aKeptOverlayShowsAgainOverTheProductInAReopenedEditor)
    {
        // Made with new: once shown, the frame holds it (getOverlay() below), and the test never
        // deletes it.
        auto* panel = new OverLayComponent();
        panel->setSize (200, 100);
        {
            auto editor = open();
            // Shown over the "product" slot, keyed by the product, inset 10 pixels on each side.
            ASSERT_TRUE (editor->showInSlot (panel, product, "product", juce::BorderSize<int> (10)));
            EXPECT_EQ (editor->getBackdrop().getBounds(), editor->getProductView()->getBounds());
        }
        // The panel outlives the editor, held by the frame.
        EXPECT_EQ (frame.getOverlay(), panel);

        auto again = open();
        // The reopened editor puts the kept panel back into its own backdrop.
        EXPECT_EQ (panel->getParentComponent(), &again->getBackdrop());
        EXPECT_TRUE (again->getBackdrop().isVisible());
        EXPECT_EQ (again->getOverlayKey(), product);
        EXPECT_EQ (again->getBackdrop().getBounds(), again->getProductView()->getBounds());

        // A change message re-shows it; resizing moves the backdrop with the view.
        frame.sendChangeMessage();
        frame.dispatchPendingMessages();
        again->setSize (1100, 700);
        EXPECT_EQ (again->getBackdrop().getBounds(), again->getProductView()->getBounds());
        // After the resize the backdrop still covers the view and the panel stays 10 pixels in
        // from each edge.
        EXPECT_EQ (panel->getBounds(), again->getBackdrop().getLocalBounds().reduced (10));
    }

    //==============================================================================
    struct StatusBarHeightCase
    {
        int width, height;
    };

    struct StatusBarHeight : ::testing::TestWithParam<StatusBarHeightCase> {};

    TEST_P (StatusBarHeight, growsBelowThreeHundredPixelsOfWidth)
    {
        // A static function of width alone, so no editor is needed.
        EXPECT_EQ (VEXOFrameGUI::getStatusBarHeight (GetParam().width), GetParam().height);
    }

    // 28 at and below 0; then 168 at 84, 144 at 100, 120 up to 120, 96 up to 150, 72 up to 200, 48
    // up to 300; 28 from 301 to 960; above that 28 × width / 960, so 1000 gives 29.17 → 29, 1440
    // gives 42 and 1920 gives 56.
    INSTANTIATE_TEST_SUITE_P (Editor, StatusBarHeight, ::testing::Values (
        StatusBarHeightCase { -5, 28 }, StatusBarHeightCase { 0, 28 }, StatusBarHeightCase { 84, 168 },
        StatusBarHeightCase { 100, 144 }, StatusBarHeightCase { 101, 120 }, StatusBarHeightCase { 120, 120 },
        StatusBarHeightCase { 121, 96 }, StatusBarHeightCase { 150, 96 }, StatusBarHeightCase { 151, 72 },
        StatusBarHeightCase { 200, 72 }, StatusBarHeightCase { 201, 48 }, StatusBarHeightCase { 300, 48 },
        StatusBarHeightCase { 301, 28 }, StatusBarHeightCase { 900, 28 }, StatusBarHeightCase { 960, 28 },
        StatusBarHeightCase { 1000, 29 }, StatusBarHeightCase { 1440, 42 }, StatusBarHeightCase { 1920, 56 }));

    TEST_F (EditorTest, aNarrowEditorGetsATallerStatusBar)
    {
        auto editor = open();
        editor->setSize (250, 400);
        // 250 falls in the band up to 300, so the bar is 48 high and starts at 400 − 48 = 352.
        EXPECT_EQ (editor->getStatusBar()->getBounds(), juce::Rectangle<int> (0, 352, 250, 48));
        EXPECT_EQ (editor->getStatusBarHeight(), 48);
        expectChildrenInside (*editor);
    }

    TEST_F (EditorTest, aWideEditorDrawsItsBarsLargerWithItTextAndIconsAlike)
    {
        auto editor = open();
        // 900 and 960 both give 1; 1440 / 960 gives 1.5.
        EXPECT_EQ (VEXOFrameGUI::getBarScale (900), 1.0);
        EXPECT_EQ (VEXOFrameGUI::getBarScale (960), 1.0);
        EXPECT_EQ (VEXOFrameGUI::getBarScale (1440), 1.5);

        editor->setSize (1440, 860);
        auto* toolbar = editor->getToolbar();
        auto* bar = editor->getStatusBar();
        // Laid out as at 960 pixels, drawn half as large again.
        EXPECT_EQ (toolbar->getBounds(), juce::Rectangle<int> (0, 0, 960, 28));
        EXPECT_EQ (editor->getLocalArea (toolbar, toolbar->getLocalBounds().toFloat()),
                   juce::Rectangle<float> (0.0f, 0.0f, 1440.0f, 42.0f));
        // The view is not scaled: 860 − 42 − 42 = 776.
        EXPECT_EQ (editor->getProductView()->getBounds(), juce::Rectangle<int> (0, 42, 1440, 860 - 42 - 42));
        EXPECT_EQ (bar->getWidth(), 960);
        // Laid out 960 wide and drawn 1440 wide.
        EXPECT_EQ (editor->getLocalArea (bar, bar->getLocalBounds().toFloat()).getWidth(), 1440.0f);
        expectChildrenInside (*editor);

        // What the bars hold grows with them: a control of the toolbar is drawn 42 pixels high.
        auto* control = toolbar->getChildComponent (0);
        ASSERT_NE (control, nullptr);
        EXPECT_EQ (control->getHeight(), 28);
        // The control keeps its layout height of 28 and is drawn at 28 × 1.5 = 42.
        EXPECT_FLOAT_EQ (editor->getLocalArea (control, control->getLocalBounds().toFloat()).getHeight(), 42.0f);

        // Back below the reference width the bars are drawn as laid out.
        editor->setSize (900, 556);
        EXPECT_EQ (toolbar->getBounds(), juce::Rectangle<int> (0, 0, 900, 28));
        // Back at 900 both bars carry no transform at all.
        EXPECT_TRUE (toolbar->getTransform().isIdentity());
        EXPECT_TRUE (bar->getTransform().isIdentity());
    }

    //==============================================================================
    TEST (EditorSize, aSmallProductViewNeitherOpensNorShrinksTheEditor)
    {
        TemporaryDataFolders folders;
        VEXOFrame frame;
        // Made with new and never deleted by the test; its element broadcaster is used below.
        auto* product = new ProductWithSmallView (frame);
        auto editor = openEditor (frame);
        EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 900, 556));
        EXPECT_EQ (editor->getProductView()->getBounds(), juce::Rectangle<int> (0, 28, 900, 500));
        expectChildrenInside (*editor);

        // What a preset load does: the view sets itself back to its small size.
        product->element.sendSynchronousChangeMessage();
        EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 900, 556));
        EXPECT_EQ (editor->getProductView()->getBounds(), juce::Rectangle<int> (0, 28, 900, 500));
        EXPECT_EQ (editor->getStatusBar()->getHeight(), 28);
        expectChildrenInside (*editor);
        // The frame's stored size is still 900 × 556, so the next editor will not open small
        // either.
        EXPECT_EQ (frame.getEditorWidth(), 900);
        EXPECT_EQ (frame.getEditorHeight(), 556);
    }

    TEST (EditorSize, aFreshInstanceOpensAtTheMinimumAndKeepsItAfterAPresetLoad)
    {
        PluginInstance instance;
        // Opened through the plugin's processor, as a host opens it.
        std::unique_ptr<juce::AudioProcessorEditor> opened (instance.processor->createEditor());
        auto* editor = dynamic_cast<VEXOFrameGUI*> (opened.get());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 900, 556));
        expectChildrenInside (*editor);

        auto& product = instance.product();
        auto* list = product.getPresetList();
        ASSERT_NE (list, nullptr);
        // The preset must apply and return something non-null.
        ASSERT_NE (list->applyPreset (product.createPreset (list, 1), instance.frame().getHistory(), 1), nullptr);
        // Pumps messages so that anything the preset load posts reaches the editor before the
        // checks.
        MessagePump::run (50);

        EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 900, 556));
        expectChildrenInside (*editor);
    }

    TEST (EditorSize, aSkinSizesTheEditorAndTheBorderKeepsItsProportions)
    {
        TemporaryDataFolders folders;
        VEXOFrame frame;
        // The pointer is discarded; the test never deletes the product.
        new ProductWithSkin (frame);
        auto editor = openEditor (frame);

        // The skin's width; its height with the toolbar and status bar, 28 pixels each.
        EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 800, 556));
        EXPECT_EQ (editor->getProductView()->getBounds(), juce::Rectangle<int> (0, 28, 800, 500));
        // The ratio covers the whole editor, bars included: 800 / 556.
        EXPECT_NEAR (editor->getEditorConstrainer().getFixedAspectRatio(), 800.0 / 556.0, 1e-5);

        // A skin page that scales itself sizes the editor; at 1000 pixels the bars are drawn
        // 29 pixels high.
        editor->getProductView()->setSize (1000, 625);
        // A 1000-wide view gives 29-pixel bars, so the editor is 625 + 29 + 29 = 683 high.
        EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1000, 683));
        EXPECT_EQ (editor->getProductView()->getBounds(), juce::Rectangle<int> (0, 29, 1000, 625));
        EXPECT_NEAR (editor->getEditorConstrainer().getFixedAspectRatio(), 1000.0 / 683.0, 1e-5);
        expectChildrenInside (*editor);
    }

    //==============================================================================
    /** A context-editor source that a view registers on a press. */
    struct Source : ContextEditorSource
    {
        // No editor is made; only registration and which source is current are checked.
        std::unique_ptr<juce::Component> createContextEditor() override { return {}; }
        juce::String getContextEditorType() override { return "source"; }
    };

    juce::MouseEvent pressOn (juce::Component& c)
    {
        const auto now = juce::Time::getCurrentTime();
        // A single unmoved press at the component's origin, timed now, click count 1, no drag; the
        // component is both event and originating component.
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f,
                                 0.0f, 0.0f, &c, &c, now, {}, now, 1, false);
    }

    TEST_F (EditorTest, aPressedViewMakesItsSourceTheFramesCurrentSource)
    {
        auto editor = open();
        auto& scene = frame.getContextEditorScene();
        juce::Component viewA, viewB;
        editor->getProductView()->addAndMakeVisible (viewA);
        editor->getProductView()->addAndMakeVisible (viewB);
        Source a, b;
        viewA.addMouseListener (&a, true);
        viewB.addMouseListener (&b, true);

        // mouseDown is called directly rather than through the desktop's event dispatch.
        a.mouseDown (pressOn (viewA));
        b.mouseDown (pressOn (viewB));
        // The press ties a to the frame's manager, found through the view's parents.
        EXPECT_EQ (a.getManager(), &frame.getContextEditorManager());
        EXPECT_TRUE (scene.isCurrent (&b));
        a.mouseDown (pressOn (viewA));
        // The list holds b, then a: a, pressed again, is not listed twice.
        EXPECT_EQ (scene.getSources(), (juce::Array<ContextEditorSource*> { &b, &a }));

        // Listeners are removed before the stack views and sources are destroyed.
        viewA.removeMouseListener (&a);
        viewB.removeMouseListener (&b);
    }

    TEST_F (EditorTest, aCurrentSourceWhoseViewMovesIntoTheEditorIsCurrentThere)
    {
        auto editor = open();
        auto& scene = frame.getContextEditorScene();
        juce::Component view;
        Source a;
        // A component listener, so that a hears when the view is given a parent.
        view.addComponentListener (&a);

        // Taken out while current (into the trash), its view then shown in the editor again.
        a.activateFrom (editor->getProductView()->getChildComponent (0));
        EXPECT_TRUE (a.unregister());
        EXPECT_FALSE (a.isRegistered());
        editor->getProductView()->addAndMakeVisible (view);
        // Giving the view a parent inside the editor makes a current again although it is
        // unregistered, and wasCurrentSource then reads false.
        EXPECT_TRUE (scene.isCurrent (&a));
        EXPECT_FALSE (a.wasCurrentSource());
        view.removeComponentListener (&a);
    }

    //==============================================================================
    TEST (EditorWithoutProduct, opensAndPaintsWithTheFramesServicesOnly)
    {
        // A frame with no product at all.
        VEXOFrame frame;
        std::unique_ptr<juce::AudioProcessorEditor> editor (frame.createEditor());
        auto* gui = dynamic_cast<VEXOFrameGUI*> (editor.get());
        ASSERT_NE (gui, nullptr);
        // Without a product there is neither a status bar nor a product view, yet the editor keeps
        // the default size and still paints.
        EXPECT_EQ (gui->getStatusBar(), nullptr);
        EXPECT_EQ (gui->getProductView(), nullptr);
        // 500 ms without a product, against 200 with one.
        EXPECT_EQ (gui->getHelpDelay(), 500);
        EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 900, 556));
        EXPECT_FALSE (editor->createComponentSnapshot (editor->getLocalBounds()).isNull());
    }

    TEST_F (EditorTest, aDeletedProductUnderALiveEditorDoesNothingHarmful)
    {
        auto editor = open();
        frame.setProduct (nullptr);
        // The local pointer is cleared so nothing below uses the removed product.
        product = nullptr;

        // A null broadcaster is passed; the callback must cope with the missing product.
        editor->changeListenerCallback (nullptr);
        editor->setSize (1000, 600);
        EXPECT_FALSE (paint (*editor).isNull());
        EXPECT_EQ (editor->getProduct(), nullptr);
        EXPECT_EQ (editor->getUIState(), nullptr);
        // The same 500 ms an editor opened without a product reports.
        EXPECT_EQ (editor->getHelpDelay(), 500);
        auto* view = dynamic_cast<ParameterSourceGUI*> (editor->getProductView());
        ASSERT_NE (view, nullptr);
        // The view's product pointer is cleared as well.
        EXPECT_EQ (view->getProduct(), nullptr);
    }

    TEST (EditorLifetime, aDeletedFrameUnderALiveEditorDoesNothingHarmful)
    {
        TemporaryDataFolders folders;
        auto frame = std::make_unique<VEXOFrame>();
        new ProductWithControl (*frame);
        auto* panel = new OverLayComponent();
        // Overlay, owner and slot are set directly on the frame, so the editor finds a kept
        // overlay when it opens.
        frame->setOverlay (panel);
        frame->overlayOwner = frame.get();
        frame->overlaySlot = "product";
        auto editor = openEditor (*frame);
        // Kept to repeat the lookups after the frame is gone.
        auto* inner = editor->getProductView()->getChildComponent (0);

        frame.reset();
        editor->changeListenerCallback (nullptr);
        editor->setSize (1000, 600);
        EXPECT_FALSE (paint (*editor).isNull());
        EXPECT_EQ (editor->getFrame(), nullptr);
        EXPECT_EQ (VEXOHistory::findHistory (inner), nullptr);
        // The lock lookup falls back to the process-wide lock rather than to null.
        EXPECT_EQ (&LockSource::findProcessLock (inner), &LockSource::getProcessWideLock());
        EXPECT_EQ (ContextEditorManager::findManager (inner), nullptr);
        EXPECT_EQ (editor->getBackdrop().getNumChildComponents(), 0);   // the store took its overlay along

        OverLayComponent another;   // without a store nothing is shown, and the caller keeps it
        // With no frame, showInSlot returns false, leaves the component without a parent and
        // leaves it with the caller.
        EXPECT_FALSE (editor->showInSlot (&another, &another, "product", {}));
        EXPECT_EQ (another.getParentComponent(), nullptr);
    }
}
