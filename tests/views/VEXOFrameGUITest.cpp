#include "../frame/FrameTestSupport.h"
#include "../frame/TemporaryDataFolders.h"

#include "model/ContextEditorManager.h"
#include "model/DocTool.h"
#include "model/LockSource.h"
#include "model/OnOffParameter.h"
#include "model/SimpleParameter.h"
#include "toolkit/OverLayComponent.h"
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
        Parameter* getParameter (int index) override { return index == 0 ? &level : nullptr; }
        int getNumParameters() override { return 1; }
        SimpleParameter level { "level", 0.0, 1.0, 0.5 };
    };

    struct EditorTest : ::testing::Test
    {
        std::unique_ptr<VEXOFrameGUI> open()
        {
            auto* editor = dynamic_cast<VEXOFrameGUI*> (frame.createEditor());
            EXPECT_NE (editor, nullptr);
            return std::unique_ptr<VEXOFrameGUI> (editor);
        }

        /** Paints the editor into an image, as a host's window would. */
        static juce::Image paint (juce::Component& c)
        {
            return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
        }

        TemporaryDataFolders folders;
        VEXOFrame frame;
        ProductWithControl* product = new ProductWithControl (frame);
    };

    TEST_F (EditorTest, opensAtTheFramesSizeWithToolbarViewAndStatusBar)
    {
        auto editor = open();
        EXPECT_EQ (editor->getComponentID(), "UI");
        EXPECT_EQ (editor->getWidth(), 900);
        EXPECT_EQ (editor->getHeight(), 556);

        ASSERT_NE (editor->getStatusBar(), nullptr);
        ASSERT_NE (editor->getToolbar(), nullptr);
        ASSERT_NE (editor->getProductView(), nullptr);
        EXPECT_EQ (editor->getStatusBar()->getComponentID(), "InlineHelpBar");
        EXPECT_EQ (editor->getToolbar()->getBounds(), juce::Rectangle<int> (0, 0, 900, 24));
        EXPECT_EQ (editor->getStatusBar()->getBounds(), juce::Rectangle<int> (0, 532, 900, 24));
        EXPECT_EQ (editor->getProductView()->getBounds(), juce::Rectangle<int> (0, 24, 900, 508));
        EXPECT_TRUE (editor->hasSlot ("product"));

        auto* view = dynamic_cast<ParameterSourceGUI*> (editor->getProductView());
        ASSERT_NE (view, nullptr);
        EXPECT_EQ (view->getNumControls(), 1);
    }

    TEST_F (EditorTest, paintsWithoutADisplayPoweredAndBypassed)
    {
        auto editor = open();
        const auto on = paint (*editor);
        EXPECT_EQ (on.getWidth(), 900);

        frame.setBypassed (true);
        const auto off = paint (*editor);
        const auto p = juce::Point<int> (450, 300);
        EXPECT_LT (off.getPixelAt (p.x, p.y).getBrightness(), on.getPixelAt (p.x, p.y).getBrightness());
    }

    TEST_F (EditorTest, drawsThroughOpenGLWhileTheProductAsksAndStillPaintsWithoutADisplay)
    {
        auto& openGL = product->getOpenGL();
        openGL.setValue (nullptr, {}, true, 1.0);
        openGL.dispatchPendingMessages();

        auto editor = open();
        EXPECT_TRUE (editor->isUsingOpenGL());
        EXPECT_EQ (paint (*editor).getWidth(), 900);

        openGL.setValue (nullptr, {}, true, 0.0);
        openGL.dispatchPendingMessages();
        EXPECT_FALSE (editor->isUsingOpenGL());

        openGL.setValue (nullptr, {}, true, 1.0);
        openGL.dispatchPendingMessages();
        EXPECT_TRUE (editor->isUsingOpenGL());
        EXPECT_EQ (editor->getProductView()->getBounds(), juce::Rectangle<int> (0, 24, 900, 508));
        EXPECT_FALSE (paint (*editor).isNull());
    }

    TEST_F (EditorTest, followsTheOpenGLSwitchOfAReplacingProductAndOutlivesTheFormerOne)
    {
        product->getOpenGL().setValue (nullptr, {}, true, 1.0);
        auto editor = open();
        ASSERT_TRUE (editor->isUsingOpenGL());

        // The new product starts with OpenGL off; the former one is deleted by the frame.
        auto* next = new ProductWithControl (frame);
        product = nullptr;
        editor->changeListenerCallback (nullptr);
        EXPECT_FALSE (editor->isUsingOpenGL());

        next->getOpenGL().setValue (nullptr, {}, true, 1.0);
        next->getOpenGL().dispatchPendingMessages();
        EXPECT_TRUE (editor->isUsingOpenGL());

        // Without any product the editor stops drawing through OpenGL and closes cleanly.
        frame.setProduct (nullptr);
        editor->changeListenerCallback (nullptr);
        EXPECT_FALSE (editor->isUsingOpenGL());
        EXPECT_FALSE (paint (*editor).isNull());
    }

    TEST_F (EditorTest, viewsInsideFindTheFramesHistoryLockAndManager)
    {
        auto editor = open();
        auto* inner = editor->getProductView()->getChildComponent (0);
        ASSERT_NE (inner, nullptr);

        EXPECT_EQ (VEXOHistory::findHistory (inner), frame.getHistory());
        EXPECT_EQ (&LockSource::findProcessLock (inner), &frame.getLock());
        EXPECT_EQ (ContextEditorManager::findManager (inner), &frame.getContextEditorManager());
        EXPECT_EQ (LayoutSlotProvider::findLayoutSlotProvider (inner), editor.get());
        EXPECT_EQ (HelpRenderer::findRenderer (inner), editor.get());
    }

    TEST_F (EditorTest, waitsTheProductsHelpDelayAndShowsHelpInTheStatusBar)
    {
        auto editor = open();
        EXPECT_EQ (editor->getHelpDelay(), 200);
        product->getHelpDelay().setValue (nullptr, {}, true, 1.5);
        EXPECT_EQ (editor->getHelpDelay(), 1500);

        juce::Label control;
        control.setTooltip ("drag to change");
        editor->showHelp (&control);
        EXPECT_EQ (editor->getStatusBar()->getHelpText(), "drag to change");
        editor->showHelp (static_cast<juce::Component*> (nullptr));
        EXPECT_TRUE (editor->getStatusBar()->getHelpText().isEmpty());
    }

    TEST_F (EditorTest, resizingIsRememberedByTheFrameForTheNextEditor)
    {
        {
            auto editor = open();
            editor->setSize (1000, 640);
        }
        EXPECT_EQ (frame.getEditorWidth(), 1000);
        EXPECT_EQ (frame.getEditorHeight(), 640);
        EXPECT_EQ (frame.getActiveEditor(), nullptr);

        auto again = open();
        EXPECT_EQ (again->getWidth(), 1000);
        EXPECT_EQ (again->getHeight(), 640);
    }

    TEST_F (EditorTest, aKeptOverlayShowsAgainInAReopenedEditor)
    {
        auto* panel = new OverLayComponent();
        panel->setSize (200, 100);
        frame.setOverlay (panel);
        frame.overlaySlot = "product";
        frame.overlayOwner = &frame;

        {
            auto editor = open();
            EXPECT_EQ (panel->getParentComponent(), &editor->getBackdrop());
            EXPECT_TRUE (editor->getBackdrop().isVisible());
            EXPECT_EQ (editor->getBackdrop().getBounds(), editor->getProductView()->getBounds());
        }
        EXPECT_EQ (frame.getOverlay(), panel);

        auto again = open();
        EXPECT_EQ (panel->getParentComponent(), &again->getBackdrop());
        paint (*again);
    }

    TEST (EditorWithoutProduct, opensAndPaintsWithTheFramesServicesOnly)
    {
        VEXOFrame frame;
        std::unique_ptr<juce::AudioProcessorEditor> editor (frame.createEditor());
        auto* gui = dynamic_cast<VEXOFrameGUI*> (editor.get());
        ASSERT_NE (gui, nullptr);
        EXPECT_EQ (gui->getStatusBar(), nullptr);
        EXPECT_EQ (gui->getProductView(), nullptr);
        EXPECT_EQ (gui->getHelpDelay(), 500);
        EXPECT_FALSE (editor->createComponentSnapshot (editor->getLocalBounds()).isNull());
    }

    TEST (StatusBarHelp, showsTheHelpTextOfTheNearestKeyedComponent)
    {
        TemporaryDataFolders folders;
        TemporaryDataFolders::write (folders.common(), "e-tork/help.txt", "#Threshold\nlevel where clipping starts\n");
        DocTool::getInstance()->loadHelp (folders.common().getChildFile ("e-tork"));

        StatusBar bar;
        juce::Component keyed, inside;
        keyed.setName ("Threshold");
        keyed.addChildComponent (inside);

        bar.showHelp (&inside);
        EXPECT_EQ (bar.getHelpText().trim(), "level where clipping starts");
        DocTool::getInstance()->loadHelp (folders.root());
    }
}
