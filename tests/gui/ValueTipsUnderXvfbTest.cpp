// The toolbar's value tips with the real pointer: the tooltip window lives only while the
// pointer is over the toolbar (as long as it exists it asks the display where the pointer
// is every 123 ms, waking the host for nothing), and a tip still shows under the pointer.
#include "ScreenPointer.h"

#include "../MessagePump.h"
#include "../frame/TemporaryDataFolders.h"

#include "dsp/ETork.h"
#include "frame/MultiFxFrame.h"
#include "frame/MultiFxProduct.h"
#include "toolkit/ParameterSlider.h"
#include "views/MultiFxToolbar.h"
#include "views/StatusBar.h"
#include "views/VEXOFrameGUI.h"

#include <gtest/gtest.h>

namespace
{
    /** Every tooltip window inside the component, however deep. */
    int countTooltipWindows (juce::Component& c)
    {
        int n = dynamic_cast<juce::TooltipWindow*> (&c) != nullptr ? 1 : 0;
        for (auto* child : c.getChildren())
            n += countTooltipWindows (*child);
        return n;
    }

    /** The plug-in's editor on the desktop, with a window of the host's beside it. */
    struct ValueTipsUnderXvfb : ::testing::Test
    {
        ValueTipsUnderXvfb()
        {
            new MultiFxProduct (frame, std::make_unique<ETork::Factory>());   // the frame owns it
            editor.reset (dynamic_cast<VEXOFrameGUI*> (frame.createEditor()));
            toolbar = editor != nullptr ? dynamic_cast<MultiFxToolbar*> (editor->getToolbar()) : nullptr;

            hostWindow.setSize (200, 60);
            hostWindow.addToDesktop (0);
            hostWindow.setTopLeftPosition (1000, 700);
            hostWindow.setVisible (true);
            if (editor == nullptr)
                return;
            editor->addToDesktop (0);
            editor->setTopLeftPosition (20, 20);
            editor->setVisible (true);
        }

        ~ValueTipsUnderXvfb() override
        {
            pointer.release();
            if (editor != nullptr)
                editor->removeFromDesktop();
            hostWindow.removeFromDesktop();
            editor.reset();
        }

        /** Puts the pointer on the screen point and waits until JUCE has seen it there, in
            the editor or not; false if that has not happened within ten seconds. */
        bool pointAt (juce::Point<int> screenPoint, bool inTheEditor)
        {
            return MessagePump::runUntil ([&]
            {
                pointer.moveTo (screenPoint);
                MessagePump::run (20);
                return editor->isMouseOver (true) == inTheEditor && ! toolbar->isMouseOver (true);
            }, 10000);
        }

        /** Waits until the tips show the text at the pointer's screen point, as JUCE places
            a tip, in the editor. */
        bool showsTip (const juce::String& text, juce::Point<int> screenPoint)
        {
            return MessagePump::runUntil ([&]
            {
                auto* tips = toolbar->getValueTips();
                return tips != nullptr && tips->isVisible()
                       && tips->getBounds() == tips->getLookAndFeel().getTooltipBounds (text, editor->getLocalPoint (nullptr, screenPoint),
                                                                                        editor->getLocalBounds());
            }, 10000);
        }

        static juce::Point<int> centreOf (juce::Component& c) { return c.localPointToGlobal (c.getLocalBounds().getCentre()); }

        TemporaryDataFolders folders;
        MultiFxFrame frame;
        std::unique_ptr<VEXOFrameGUI> editor;
        MultiFxToolbar* toolbar = nullptr;
        juce::Component hostWindow;
        ScreenPointer pointer;
    };

    //==============================================================================
    TEST_F (ValueTipsUnderXvfb, aTipStillShowsUnderThePointerAndPassesToTheNextControl)
    {
        ASSERT_NE (toolbar, nullptr);
        ASSERT_TRUE (pointer.isConnected());
        auto& dry = *toolbar->getDrySlider();
        auto& wet = *toolbar->getWetSlider();

        // Off the controls' centres, where other tests press: JUCE shows no tip at the point
        // of the last press.
        const auto restingPoint = [] (juce::Component& c) { return juce::Point<int> (c.getWidth() / 3, c.getHeight() / 3); };
        ASSERT_TRUE (pointer.pointAt (dry, restingPoint (dry)));
        EXPECT_TRUE (showsTip (dry.getSliderName() + ": 0.00%", dry.localPointToGlobal (restingPoint (dry))));
        auto* tips = toolbar->getValueTips();
        ASSERT_NE (tips, nullptr);
        EXPECT_EQ (tips->getParentComponent(), editor.get()) << "a tip over the skin belongs to the editor, not the bar";
        // Only the value tips: other controls' help texts go to the status bar.
        EXPECT_EQ (tips->getTipFor (toolbar->getSettingsButton()), "");
        EXPECT_EQ (tips->getTipFor (*editor->getProductView()), "");

        // The tip showing passes to the next control at once, in the same window.
        ASSERT_TRUE (pointer.pointAt (wet, restingPoint (wet)));
        EXPECT_TRUE (showsTip (wet.getSliderName() + ": 100.00%", wet.localPointToGlobal (restingPoint (wet))));
        EXPECT_EQ (toolbar->getValueTips(), tips);
    }

    //==============================================================================
    // Where the pointer goes from a control of the toolbar.
    enum class Away
    {
        anotherControl,
        theSettingsButton,   // a part of the toolbar without a tip
        theSkin,
        theStatusBar,
        anotherWindow,
        theDesktop,
        dragOntoTheSkin      // the button held down from the control, released over the skin
    };

    struct AwayCase
    {
        const char* label;
        Away away;
        bool keepsTheTips;
    };

    struct PointerLeaves : ValueTipsUnderXvfb, ::testing::WithParamInterface<AwayCase>
    {
    };

    TEST_P (PointerLeaves, theTipsWindowLivesOnlyWhileThePointerIsOverTheToolbar)
    {
        ASSERT_NE (toolbar, nullptr);
        ASSERT_TRUE (pointer.isConnected());
        const juce::Point<int> desktop (1270, 790);
        ASSERT_FALSE (editor->getScreenBounds().contains (desktop));

        // Elsewhere at first: no tooltip window anywhere in the editor.
        ASSERT_TRUE (pointAt (desktop, false));
        EXPECT_EQ (toolbar->getValueTips(), nullptr);
        EXPECT_EQ (countTooltipWindows (*editor), 0);

        auto& dry = *toolbar->getDrySlider();
        ASSERT_TRUE (pointer.pointAt (dry));
        auto* tips = toolbar->getValueTips();
        ASSERT_NE (tips, nullptr);
        EXPECT_EQ (countTooltipWindows (*editor), 1);

        auto& skin = *editor->getProductView();
        switch (GetParam().away)
        {
            case Away::anotherControl:    ASSERT_TRUE (pointer.pointAt (*toolbar->getWetSlider())); break;
            case Away::theSettingsButton: ASSERT_TRUE (pointer.pointAt (toolbar->getSettingsButton())); break;
            case Away::theSkin:           ASSERT_TRUE (pointer.pointAt (skin)); break;
            case Away::theStatusBar:      ASSERT_TRUE (pointAt (centreOf (*editor->getStatusBar()), true)); break;
            case Away::anotherWindow:     ASSERT_TRUE (pointer.pointAt (hostWindow)); break;
            case Away::theDesktop:        ASSERT_TRUE (pointAt (desktop, false)); break;
            case Away::dragOntoTheSkin:
                pointer.press();
                ASSERT_TRUE (MessagePump::runUntil ([&] { return dry.isMouseButtonDown(); }, 10000));
                pointer.moveTo (centreOf (skin));
                pointer.release();
                ASSERT_TRUE (MessagePump::runUntil ([&] { return ! dry.isMouseButtonDown() && skin.isMouseOver (true); }, 10000));
                break;
        }

        if (GetParam().keepsTheTips)
        {
            EXPECT_EQ (toolbar->getValueTips(), tips);
            EXPECT_EQ (countTooltipWindows (*editor), 1);
        }
        else
        {
            EXPECT_EQ (toolbar->getValueTips(), nullptr);
            EXPECT_EQ (countTooltipWindows (*editor), 0);
        }
    }

    INSTANTIATE_TEST_SUITE_P (ValueTipsUnderXvfb, PointerLeaves,
                              ::testing::Values (AwayCase { "anotherControl", Away::anotherControl, true },
                                                 AwayCase { "theSettingsButton", Away::theSettingsButton, true },
                                                 AwayCase { "theSkin", Away::theSkin, false },
                                                 AwayCase { "theStatusBar", Away::theStatusBar, false },
                                                 AwayCase { "anotherWindow", Away::anotherWindow, false },
                                                 AwayCase { "theDesktop", Away::theDesktop, false },
                                                 AwayCase { "dragOntoTheSkin", Away::dragOntoTheSkin, false }),
                              [] (const auto& info) { return std::string (info.param.label); });
}
