// The floating popup: where it goes, how it fades and closes, whom it answers for.
#include "MessagePump.h"

#include "model/VEXOHistory.h"
#include "toolkit/CompPopup.h"

#include <gtest/gtest.h>

namespace
{
    using Bounds = juce::Rectangle<int>;

    // The desktop's shared animator, which runs the popup's fades; the tests ask it whether the
    // popup is still fading.
    juce::ComponentAnimator& animator() { return juce::Desktop::getInstance().getAnimator(); }

    /** An editor-like window (lock and history source) with one owner control in it. */
    struct Editor : public juce::Component, public LockSource, public HistorySource
    {
        // The editor sits at the origin, so the owner's bounds set by each test are also its place
        // in the editor.
        Editor (int w = 800, int h = 600)
        {
            setBounds (0, 0, w, h);
            addAndMakeVisible (owner);
        }

        // These two overrides are the services that a control inside the popup finds through it
        // while this editor owns it.
        juce::CriticalSection& getLock() override { return lock; }
        VEXOHistory* getHistory() override { return &history; }

        juce::CriticalSection lock;
        VEXOHistory history;
        juce::Component owner;
    };

    // Each call makes a fresh component whose ownership passes to showPopup.
    std::unique_ptr<juce::Component> content (int w, int h)
    {
        auto c = std::make_unique<juce::Component>();
        c->setSize (w, h);
        return c;
    }

    /** Every test starts and ends without a popup. */
    class CompPopupTest : public ::testing::Test
    {
    protected:
        // The popup is a single shared instance, so it is deleted before and after every test to
        // keep the tests apart.
        void SetUp() override { CompPopup::deleteInstance(); }
        void TearDown() override
        {
            // Animations are cancelled, without moving to their end state, before the instance is
            // deleted, so the animator no longer drives it.
            animator().cancelAllAnimations (false);
            CompPopup::deleteInstance();
        }

        CompPopup& popup() { return *CompPopup::getInstance(); }

        /** Pumps the message loop until the popup's fade is over. */
        void settle()
        {
            // The fade must end within five seconds, or the test stops here.
            ASSERT_TRUE (MessagePump::runUntil ([] { return ! animator().isAnimating (CompPopup::getInstance()); }, 5000));
            MessagePump::run (30);   // the animator's last change message
        }

        void expectShown()
        {
            EXPECT_TRUE (popup().isVisible());
            EXPECT_NEAR (popup().getAlpha(), CompPopup::shownAlpha, 0.005f);   // alpha is kept in 8 bits
            EXPECT_EQ (popup().getTargetAlpha(), CompPopup::shownAlpha);
        }

        void expectHidden()
        {
            EXPECT_FALSE (popup().isVisible());
            EXPECT_EQ (popup().getAlpha(), 0.0f);
            EXPECT_EQ (popup().getTargetAlpha(), 0.0f);
        }
    };

    struct PlaceCase
    {
        const char* name;
        Bounds editor, owner;
        // Worked cases, for an owner at x 100 and width 80: its centre 140 minus half of 200 gives
        // x 40. Below it y is 200 + 20 = 220. At y 560, 580 + 50 would pass 600, so the popup goes
        // above at 560 − 50 = 510. When neither side fits, it stays below. The x is clamped into
        // the window, 670 to 600 and −80 to 0, and the left edge wins when the popup is wider than
        // the window.
        juce::Point<int> expected;   // of a 200 × 50 content
    };

    class CompPopupPlacement : public CompPopupTest, public ::testing::WithParamInterface<PlaceCase> {};

    TEST_P (CompPopupPlacement, staysInsideTheOwnersWindow)
    {
        Editor editor (GetParam().editor.getWidth(), GetParam().editor.getHeight());
        editor.owner.setBounds (GetParam().owner);

        CompPopup::showPopup (content (200, 50), &editor.owner);
        EXPECT_EQ (popup().getBounds(), Bounds (200, 50).withPosition (GetParam().expected));
    }

    INSTANTIATE_TEST_SUITE_P (Places, CompPopupPlacement, ::testing::Values (
        PlaceCase { "centredBelow", { 800, 600 }, { 100, 200, 80, 20 }, { 40, 220 } },
        PlaceCase { "aboveWhenNoRoomBelow", { 800, 600 }, { 100, 560, 80, 20 }, { 40, 510 } },
        PlaceCase { "belowWhenNoRoomEitherWay", { 800, 100 }, { 100, 40, 80, 20 }, { 40, 60 } },
        PlaceCase { "leftOfTheRightEdge", { 800, 600 }, { 740, 100, 60, 20 }, { 600, 120 } },
        PlaceCase { "rightOfTheLeftEdge", { 800, 600 }, { 0, 100, 40, 20 }, { 0, 120 } },
        PlaceCase { "atTheLeftOfANarrowWindow", { 150, 600 }, { 50, 100, 40, 20 }, { 0, 120 } }),
        [] (const auto& info) { return std::string (info.param.name); });

    TEST_F (CompPopupTest, closingBeforeAnyPopupMakesNone)
    {
        // Closing with or without a delay must not create the shared instance.
        CompPopup::closePopup (0);
        CompPopup::closePopup (1000);
        EXPECT_EQ (CompPopup::getInstanceWithoutCreating(), nullptr);
    }

    TEST_F (CompPopupTest, fadesInToItsAlphaAndOutToHidden)
    {
        Editor editor;
        editor.owner.setBounds (100, 200, 80, 20);

        CompPopup::showPopup (content (200, 50), &editor.owner);
        EXPECT_TRUE (animator().isAnimating (&popup()));
        settle();
        expectShown();
        bool self = false, children = false;
        // A shown popup takes clicks for itself and for its content.
        popup().getInterceptsMouseClicks (self, children);
        EXPECT_TRUE (self && children);

        CompPopup::closePopup (0);
        // Clicks are given up as soon as closing starts, before the fade has finished.
        popup().getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self || children);
        EXPECT_TRUE (animator().isAnimating (&popup()));
        settle();
        expectHidden();
        EXPECT_NE (popup().getContent(), nullptr);   // kept for the next show
    }

    // The other animation ends mid-fade and the animator reports it. The popup must still hide
    // only when its own fade ends.
    TEST_F (CompPopupTest, hidesAtTheEndOfItsFadeWhileOtherComponentsAnimate)
    {
        Editor editor;
        editor.owner.setBounds (100, 200, 80, 20);
        CompPopup::showPopup (content (200, 50), &editor.owner);
        settle();

        // A shorter animation of something else ends (and is reported) half way through.
        juce::Component backdrop;
        backdrop.setBounds (0, 0, 10, 10);
        // Fade the backdrop to alpha 0.5 in 100 ms, without a proxy and with zero start and end
        // speeds.
        animator().animateComponent (&backdrop, backdrop.getBounds(), 0.5f, 100, false, 0.0, 0.0);
        CompPopup::closePopup (0);
        settle();
        expectHidden();
    }

    TEST_F (CompPopupTest, aRepeatedShowDuringTheFadeInStillEndsShown)
    {
        Editor editor;
        editor.owner.setBounds (100, 200, 80, 20);

        CompPopup::showPopup (content (200, 50), &editor.owner);
        // A null content keeps the content from the first show.
        CompPopup::showPopup (nullptr, &editor.owner);
        settle();
        expectShown();
    }

    TEST_F (CompPopupTest, aShowDuringTheFadeOutTurnsIntoAFadeIn)
    {
        Editor editor;
        editor.owner.setBounds (100, 200, 80, 20);
        CompPopup::showPopup (content (200, 50), &editor.owner);
        settle();

        CompPopup::closePopup (0);
        // Waits until the alpha has really dropped, so the next show meets a fade-out already
        // under way.
        ASSERT_TRUE (MessagePump::runUntil ([this] { return popup().getAlpha() < CompPopup::shownAlpha - 0.05f; }));
        // With null content and null owner the popup still returns while it has an owner, unlike
        // the case where the owner is gone.
        CompPopup::showPopup (nullptr, nullptr);
        settle();
        expectShown();
    }

    TEST_F (CompPopupTest, closesAfterTheMouseLeavesUnlessItComesBack)
    {
        Editor editor;
        editor.owner.setBounds (100, 200, 80, 20);
        CompPopup::showPopup (content (200, 50), &editor.owner);
        settle();
        auto& shown = *popup().getContent();

        // A mouse event on the popup's content, which is enough for mouseEnter and mouseExit.
        auto event = [&shown]
        {
            const auto now = juce::Time::getCurrentTime();
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                                     0.0f, &shown, &shown, now, {}, now, 0, false);
        };

        // A delayed close only starts the popup's timer.
        CompPopup::closePopup (1000);            // the slider was released
        EXPECT_TRUE (popup().isTimerRunning());
        popup().mouseEnter (event());            // into the popup in time
        EXPECT_FALSE (popup().isTimerRunning());
        // Longer than the delay, so this shows that entering really cancelled the close.
        MessagePump::run (1100);
        expectShown();

        popup().mouseExit (event());
        EXPECT_TRUE (popup().isTimerRunning());
        MessagePump::run (300);
        expectShown();                           // a second has not passed yet
        // The timer stops once the fade out has begun.
        ASSERT_TRUE (MessagePump::runUntil ([this] { return popup().getTargetAlpha() == 0.0f; }, 5000));
        EXPECT_FALSE (popup().isTimerRunning());
        settle();
        expectHidden();
    }

    TEST_F (CompPopupTest, newContentDeletesTheOld)
    {
        Editor editor;
        editor.owner.setBounds (100, 200, 80, 20);
        CompPopup::showPopup (content (200, 50), &editor.owner);
        // The safe pointer becomes null when the old content is deleted.
        juce::Component::SafePointer<juce::Component> first (popup().getContent());

        CompPopup::showPopup (content (100, 30), nullptr);
        EXPECT_EQ (first, nullptr);
        // The new content replaces the old one as the only child.
        EXPECT_EQ (popup().getNumChildComponents(), 1);
        EXPECT_EQ (popup().getContent()->getBounds(), Bounds (0, 0, 100, 30));
    }

    TEST_F (CompPopupTest, followsItsContentsSizeAndItsOwnersPlace)
    {
        Editor editor;
        editor.owner.setBounds (100, 200, 80, 20);
        CompPopup::showPopup (content (200, 50), &editor.owner);
        settle();

        popup().getContent()->setSize (120, 80);
        // The new size takes effect at once, and the popup stays at the same top left.
        EXPECT_EQ (popup().getBounds(), Bounds (40, 220, 120, 80));

        editor.owner.setTopLeftPosition (300, 100);
        settle();
        // Moving the owner moves the popup: 300 + 40 − 60 = 280 for the new 120 width, and 100 +
        // 20 = 120.
        EXPECT_EQ (popup().getBounds(), Bounds (280, 120, 120, 80));
        expectShown();
    }

    TEST_F (CompPopupTest, answersForItsOwnersEditorAndForNobodyOnceItIsGone)
    {
        auto editor = std::make_unique<Editor>();
        editor->owner.setBounds (100, 200, 80, 20);
        CompPopup::showPopup (content (200, 50), &editor->owner);
        settle();

        // A control inside the content finds the editor's services through the popup.
        auto* control = new juce::Component();
        popup().getContent()->addAndMakeVisible (control);
        EXPECT_EQ (&LockSource::findProcessLock (control), &editor->lock);
        EXPECT_EQ (VEXOHistory::findHistory (control), &editor->history);

        editor.reset();
        // Deleting the editor clears the popup's owner, so the lookups fall back to the
        // process-wide lock and to no history.
        EXPECT_EQ (popup().getOwner(), nullptr);
        EXPECT_EQ (&LockSource::findProcessLock (control), &LockSource::getProcessWideLock());
        EXPECT_EQ (VEXOHistory::findHistory (control), nullptr);

        // and leaves the screen instead of staying over the host.
        settle();
        expectHidden();
        // With no owner left and no new one given, a show leaves the popup hidden.
        CompPopup::showPopup (nullptr, nullptr);   // nowhere to go: nothing happens
        expectHidden();
        delete control;
    }
}
