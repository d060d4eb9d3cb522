// The editor of a new user's instance on a 1920 × 1080 screen, at the screen's default scale
// and at 0.76: after the curve list's row is clicked with the real pointer, the screen shows
// the editor as it paints, and nothing of the default "clean" highlight the skin's
// background holds shows in the columns beside the list.
#include "ScreenPointer.h"
#include "VirtualDisplay.h"

#include "../MessagePump.h"
#include "../frame/ShippedInstance.h"
#include "../toolkit/PaintSupport.h"

#include "frame/VEXOSkin.h"
#include "plugin/OwnXErrors.h"
#include "toolkit/VEXOSkinCompParameterSlider.h"
#include "views/SkinGUI.h"
#include "views/VEXOFrameGUI.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace
{
    struct ScaleCase
    {
        const char* label;
        double scale;   // 0: the screen's default for a new instance
    };

    void PrintTo (const ScaleCase& c, std::ostream* os) { *os << c.label; }

    struct CurveListOnScreen : ::testing::TestWithParam<ScaleCase>
    {
        ~CurveListOnScreen() override
        {
            if (editor != nullptr)
                instance.plugin.processor->editorBeingDeleted (editor.get());
            editor.reset();
        }

        /** Whatever differs in the column from its top pixel by more than `tolerance` per channel. */
        static int pixelsUnlikeTheTop (const juce::Image& shown, int x, juce::String& first)
        {
            const auto top = shown.getPixelAt (x, 0);
            int count = 0;
            for (int y = 0; y < shown.getHeight(); ++y)
                if (! paint::near (shown.getPixelAt (x, y), top, 2) && count++ == 0)
                    first << "y " << y << ": " << shown.getPixelAt (x, y).toDisplayString (false)
                          << " under " << top.toDisplayString (false);
            return count;
        }

        ShippedInstance instance;
        std::unique_ptr<VEXOFrameGUI> editor;
    };

    TEST_P (CurveListOnScreen, aChosenCurveLeavesNoEdgeOfTheDefaultBesideTheList)
    {
        auto& skin = instance.plugin.product().getSkin();
        editor.reset (dynamic_cast<VEXOFrameGUI*> (instance.plugin.processor->createEditorIfNeeded()));
        ASSERT_NE (editor, nullptr);
        editor->addToDesktop (0);
        editor->setTopLeftPosition (20, 20);
        editor->setVisible (true);
        if (GetParam().scale > 0.0)
            skin.setScale (GetParam().scale, true);

        auto* page = dynamic_cast<SkinGUI*> (editor->getProductView());
        ASSERT_NE (page, nullptr);
        ASSERT_TRUE (MessagePump::runUntil ([&]
        {
            const auto* background = skin.getBackground();
            return editor->isShowing() && skin.getLoaderProgress() == 1.0 && background != nullptr
                && background->scale >= Skin::imageScaleFor (skin.getScale());
        }, 20000));

        auto* comp = dynamic_cast<VEXOSkinComp*> (skin.findComp ("type"));
        ASSERT_NE (comp, nullptr);
        VEXOSkinCompParameterSlider* rows = nullptr;
        for (auto* holder : page->getCompControls())
            if (auto* s = dynamic_cast<VEXOSkinCompParameterSlider*> (holder->getControl()); s != nullptr && s->getParameter() == comp->getParameter())
                rows = s;
        ASSERT_NE (rows, nullptr);
        ASSERT_EQ (comp->getFramePosition(), 2.0) << "a new instance's curve is \"clean\"";

        // "classic", the first of the list's five rows, clicked as a user does.
        ScreenPointer pointer;
        ASSERT_TRUE (pointer.isConnected());
        ASSERT_TRUE (pointer.pointAt (*rows, { rows->getWidth() / 2, rows->getHeight() / 10 }));
        auto& desktop = juce::Desktop::getInstance();
        const int presses = desktop.getMouseButtonClickCounter();
        pointer.press();
        ASSERT_TRUE (MessagePump::runUntil ([&] { return desktop.getMouseButtonClickCounter() > presses; }, 10000));
        pointer.release();
        ASSERT_TRUE (MessagePump::runUntil ([&]
        {
            return comp->getFramePosition() == 0.0 && ! juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown();
        }, 10000));
        ASSERT_TRUE (MessagePump::runUntil ([&] { return pointer.showsAsPainted (*editor, 2); }, 10000))
            << "the screen shows the editor as it paints";

        // One column on each side of the list, as tall as the list.
        const auto list = rows->getParentComponent()->getScreenBounds();
        const auto shown = pointer.grab (list.withX (list.getX() - 1).withWidth (list.getWidth() + 2));
        // For a look at what the screen showed: ETORK_SCREEN_SHOTS names a folder for it.
        if (const auto* folder = std::getenv ("ETORK_SCREEN_SHOTS"))
            if (auto out = juce::File (folder).getChildFile (juce::String ("curve-list-") + GetParam().label + ".png").createOutputStream())
                juce::PNGImageFormat().writeImageToStream (pointer.grab (editor->getScreenBounds()), *out);

        juce::String left, right;
        EXPECT_EQ (pixelsUnlikeTheTop (shown, 0, left), 0) << "scale " << skin.getScale() << ", left of " << list.toString() << ", " << left;
        EXPECT_EQ (pixelsUnlikeTheTop (shown, shown.getWidth() - 1, right), 0) << "scale " << skin.getScale() << ", right, " << right;
    }

    INSTANTIATE_TEST_SUITE_P (DefaultSkin, CurveListOnScreen,
        ::testing::Values (ScaleCase { "defaultScale", 0.0 }, ScaleCase { "typed076", 0.76 }),
        [] (const auto& info) { return std::string (info.param.label); });
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    // The screen of the user's report: 1920 wide.
    VirtualDisplay display;
    if (! display.start (1920, 1080))
    {
        std::cerr << display.getError() << "\n";
        return 1;
    }
    const juce::ScopedJuceInitialiser_GUI juce;
    // These tests make the editor's window themselves, as GuiMain's do.
    OwnXErrors::keep();
    return RUN_ALL_TESTS();
}
