// The value popup with a real pointer: a window of its own under the pressed control that
// shows the parameter, stays while the pointer is in it and goes once the pointer has left.
#include "ScreenPointer.h"

#include "../MessagePump.h"
#include "../toolkit/PaintSupport.h"

#include "model/HistorySource.h"
#include "model/LockSource.h"
#include "model/ParameterGroup.h"
#include "model/SimpleParameter.h"
#include "model/VEXOHistory.h"
#include "toolkit/CompPopup.h"
#include "toolkit/ParameterPopup.h"
#include "toolkit/ParameterSlider.h"
#include "toolkit/TarnyLook.h"

#include <gtest/gtest.h>

namespace
{
    /** An editor window whose controls show readouts, with one control of a parameter. */
    struct Editor : juce::Component, LockSource, HistorySource, ParameterGroup
    {
        explicit Editor (Parameter& p) : slider (&p, {}, false)
        {
            setSize (400, 200);
            addAndMakeVisible (slider);
            slider.setBounds (150, 20, 100, 24);
        }

        void paint (juce::Graphics& g) override { g.fillAll (TarnyLook::darkColour); }
        juce::CriticalSection& getLock() override { return lock; }
        VEXOHistory* getHistory() override { return &history; }
        bool isShowingReadouts() override { return true; }

        juce::CriticalSection lock;
        VEXOHistory history;
        ParameterSlider slider;
    };

    struct PopupUnderXvfb : ::testing::Test
    {
        PopupUnderXvfb()
        {
            juce::LookAndFeel::setDefaultLookAndFeel (TarnyLook::getInstance());
            knee.setValue (nullptr, {}, true, 4.0);
            knee.setIconName ("knee");
            editor = std::make_unique<Editor> (knee);
            editor->addToDesktop (0);
            editor->setTopLeftPosition (100, 100);
            editor->setVisible (true);
        }

        ~PopupUnderXvfb() override
        {
            pointer.release();
            juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false);
            CompPopup::deleteInstance();
            editor.reset();
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        }

        static bool shown()
        {
            auto* popup = CompPopup::getInstanceWithoutCreating();
            return popup != nullptr && popup->isOnDesktop() && popup->isVisible()
                && std::abs (popup->getAlpha() - CompPopup::shownAlpha) < 0.01f;
        }

        SimpleParameter knee { "knee", 0.0, 10.0, 4.0 };
        std::unique_ptr<Editor> editor;
        ScreenPointer pointer;
    };

    TEST_F (PopupUnderXvfb, opensUnderThePressedControlAndClosesOnceThePointerHasLeft)
    {
        ASSERT_TRUE (pointer.isConnected());
        ASSERT_TRUE (pointer.pointAt (editor->slider));
        pointer.press();
        ASSERT_TRUE (MessagePump::runUntil ([&] { return editor->slider.isMouseButtonDown(); }, 10000));
        ASSERT_TRUE (MessagePump::runUntil (shown, 10000));

        auto& popup = *CompPopup::getInstance();
        auto* content = dynamic_cast<ParameterPopup*> (popup.getContent());
        ASSERT_NE (content, nullptr);
        EXPECT_EQ (content->getParameter(), &knee);

        // Centred under the control, as large as its content: the name above the value.
        const auto under = editor->slider.getScreenBounds();
        const auto bounds = popup.getScreenBounds();
        EXPECT_EQ (bounds.getY(), under.getBottom());
        EXPECT_NEAR (bounds.getCentreX(), under.getCentreX(), 1);
        EXPECT_EQ (bounds.getHeight(), 48);

        // On the screen: white text on the name row, the value's box in the base colour below.
        juce::Image shot;
        EXPECT_TRUE (MessagePump::runUntil ([&]
        {
            shot = pointer.grab (bounds);
            return paint::count (shot.getClippedImage ({ 0, 0, bounds.getWidth(), 24 }), juce::Colours::white, 60) > 5
                && paint::count (shot.getClippedImage ({ 0, 24, bounds.getWidth(), 24 }), TarnyLook::baseColour, 4) > 100;
        }, 10000));

        // The press ends and the pointer goes straight into the popup, well within the second
        // a popup waits after a release: it stays, with no close pending.
        pointer.release();
        pointer.moveTo (bounds.getCentre());
        ASSERT_TRUE (MessagePump::runUntil ([&] { return popup.isMouseOver (true); }, 10000));
        EXPECT_TRUE (shown());
        EXPECT_FALSE (popup.isTimerRunning());

        // It leaves: a second later the popup fades out and hides.
        pointer.moveTo (editor->localPointToGlobal (juce::Point<int> (20, 180)));
        EXPECT_TRUE (MessagePump::runUntil ([&] { return ! popup.isVisible(); }, 10000));
        EXPECT_EQ (popup.getTargetAlpha(), 0.0f);
    }
}
