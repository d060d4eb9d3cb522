// The mute and solo buttons: the state they show, the clicks that flip their item's flags
// under the processing lock, and what they do once the item is gone.
#include "PaintSupport.h"

#include "model/HistorySource.h"
#include "model/LockSource.h"
#include "model/MuteSoloItem.h"
#include "model/VEXOHistory.h"
#include "toolkit/MuteSoloButtons.h"
#include "toolkit/TarnyLook.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>

namespace
{
    using Look = TarnyLook;

    enum class Kind { mute, solo };

    // Returned as the common base, so the parameterised tests drive both buttons through the same
    // interface.
    std::unique_ptr<MuteSoloItemButton> makeButton (Kind kind, MuteSoloItem* item)
    {
        if (kind == Kind::mute)
            return std::make_unique<MuteButton> (item);
        return std::make_unique<SoloButton> (item);
    }

    // Reads the flag that a button of this kind flips, so tests of both kinds can check the item
    // alike.
    bool flagOf (Kind kind, const MuteSoloItem& item)
    {
        return kind == Kind::mute ? item.isMuted() : item.isSoloed();
    }

    /** The icon's colour: the most frequent colour that is neither the box nor a blend near it. */
    juce::Colour iconColour (juce::Component& button)
    {
        // The size is set first so that every case is painted at 48 × 48.
        button.setBounds (0, 0, 48, 48);
        return paint::dominant (button.createComponentSnapshot (button.getLocalBounds()), Look::baseColour);
    }

    //==============================================================================
    struct StateCase
    {
        const char* name;
        Kind kind;
        bool muted, soloed;
        juce::Colour icon;
    };

    void PrintTo (const StateCase& c, std::ostream* os) { *os << c.name; }

    class MuteSoloState : public ::testing::TestWithParam<StateCase> {};

    TEST_P (MuteSoloState, showsTheFlagsSetElsewhereOnceTheirChangeMessageArrives)
    {
        const auto& c = GetParam();
        MuteSoloItem item;
        // The flags start at the opposite of the case's values and are delivered before the button
        // exists. The state the button shows later can therefore only come from the change message
        // sent after it was made.
        item.setMuted (! c.muted);
        item.setSoloed (! c.soloed);
        item.dispatchPendingMessages();
        auto button = makeButton (c.kind, &item);

        item.setMuted (c.muted);
        item.setSoloed (c.soloed);
        // Delivers the change message now, without a message loop running.
        item.dispatchPendingMessages();

        const auto shown = iconColour (*button);
        EXPECT_TRUE (paint::near (shown, c.icon)) << shown.toDisplayString (true);
    }

    // The mute button lights up while the item plays, that is, when it is not muted. The solo
    // button lights up while the item is soloed.
    INSTANTIATE_TEST_SUITE_P (Flags, MuteSoloState, ::testing::Values (
        StateCase { "playingLightsThePower", Kind::mute, false, false, Look::accentColour },
        StateCase { "mutedLeavesThePowerWhite", Kind::mute, true, false, Look::textColour },
        StateCase { "soloedLightsSolo", Kind::solo, false, true, Look::accentColour },
        StateCase { "notSoloedLeavesSoloWhite", Kind::solo, true, false, Look::textColour }),
        [] (const auto& info) { return std::string (info.param.name); });

    TEST (MuteButton, anItemSoloedAndMutedAtOnceIsWashedInTheAccentColour)
    {
        // The average colour of the button turns blue under the wash: blue minus red.
        auto blueness = [] (bool soloed)
        {
            MuteSoloItem item;
            item.setMuted (true);
            item.setSoloed (soloed);
            // The flags are set before the button is built, so no change message is needed here.
            MuteButton button (&item);
            button.setBounds (0, 0, 48, 48);
            const auto image = button.createComponentSnapshot (button.getLocalBounds());
            float blue = 0.0f, red = 0.0f;
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 48; ++x)
                {
                    blue += image.getPixelAt (x, y).getFloatBlue();
                    red += image.getPixelAt (x, y).getFloatRed();
                }
            // Blue minus red, averaged over the 2304 pixels. A grey or white picture gives about
            // zero, and a blue wash gives a positive value.
            return (blue - red) / (48.0f * 48.0f);
        };

        // Muted alone stays neutral, while muted and soloed must tint the average blue by more
        // than 0.12.
        EXPECT_LT (std::abs (blueness (false)), 0.05f);
        EXPECT_GT (blueness (true), 0.12f);
    }

    //==============================================================================
    /** What a frame's editor is to the buttons: the processing lock and the history. */
    struct LockHost : juce::Component, LockSource, HistorySource
    {
        // The click test adds the button as its child, and that is the only link the test makes to
        // this lock and history.
        LockHost() { setSize (100, 100); }
        juce::CriticalSection& getLock() override { return lock; }
        VEXOHistory* getHistory() override { return &history; }
        juce::CriticalSection lock;
        VEXOHistory history;
    };

    /** A listener that notes, at the click, the item's flag and whether another thread
        found the host's lock taken. */
    struct ClickProbe : juce::Button::Listener
    {
        ClickProbe (juce::CriticalSection& l, Kind k, MuteSoloItem& i) : lock (l), kind (k), item (i) {}

        void buttonClicked (juce::Button*) override
        {
            ++clicks;
            flagAtClick = flagOf (kind, item);
            // The lock is probed from another thread because a CriticalSection is re-entrant, so
            // the clicking thread would always get it. get() waits for the answer, and true means
            // another holder had the lock.
            lockHeld = std::async (std::launch::async, [this]
            {
                if (! lock.tryEnter())
                    return true;
                lock.exit();
                return false;
            }).get();
        }

        juce::CriticalSection& lock;
        Kind kind;
        MuteSoloItem& item;
        int clicks = 0;
        bool flagAtClick = false, lockHeld = false;
    };

    juce::MouseEvent mouseOn (juce::Component& c)
    {
        const auto now = juce::Time::getCurrentTime();
        // A left press at (5, 5), inside the 24 × 24 buttons, that reports no drag.
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f },
                                 juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, now, { 5.0f, 5.0f }, now, 1, false);
    }

    void click (juce::Component& c)
    {
        // Calls the handlers directly, bypassing the desktop's dispatch, so no window or message
        // loop is needed.
        c.mouseDown (mouseOn (c));
        c.mouseUp (mouseOn (c));
    }

    class MuteSoloClick : public ::testing::TestWithParam<Kind> {};

    TEST_P (MuteSoloClick, flipsTheFlagUnderTheLockBeforeListenersHearAndRecordsNothing)
    {
        const Kind kind = GetParam();
        LockHost host;
        MuteSoloItem item;
        auto button = makeButton (kind, &item);
        button->setBounds (0, 0, 24, 24);
        host.addAndMakeVisible (*button);
        ClickProbe probe (host.lock, kind, item);
        button->addListener (&probe);

        click (*button);
        EXPECT_TRUE (flagOf (kind, item));
        EXPECT_EQ (probe.clicks, 1);
        // The listener saw the flag already flipped and the lock held while it was told. The flip
        // also left nothing to undo.
        EXPECT_TRUE (probe.flagAtClick);
        EXPECT_TRUE (probe.lockHeld);
        EXPECT_FALSE (host.history.canUndo());

        click (*button);
        EXPECT_FALSE (flagOf (kind, item));
        button->removeListener (&probe);
    }

    TEST_P (MuteSoloClick, aPressDraggedOffTheButtonChangesNothing)
    {
        MuteSoloItem item;
        auto button = makeButton (GetParam(), &item);
        button->setBounds (0, 0, 24, 24);
        button->setVisible (true);

        juce::Component& c = *button;
        c.mouseDown (mouseOn (c));
        c.mouseDrag (mouseOn (c));   // headless, the pointer is over nothing
        c.mouseUp (mouseOn (c));
        // With the pointer over nothing at release, the press must not count as a click.
        EXPECT_FALSE (flagOf (GetParam(), item));
    }

    TEST_P (MuteSoloClick, outlivesItsItemAndIgnoresClicksThen)
    {
        auto item = std::make_unique<MuteSoloItem>();
        item->setMuted (true);
        item->setSoloed (true);
        item->dispatchPendingMessages();
        auto button = makeButton (GetParam(), item.get());
        button->setBounds (0, 0, 24, 24);
        button->setVisible (true);
        // Notes what the button shows while the item lives, to compare with after the item is
        // gone.
        const bool shown = button->getToggleState();

        item.reset();
        // Destroying the item clears the button's pointer to it. A click afterwards changes
        // nothing, and painting still yields an image.
        EXPECT_EQ (button->getItem(), nullptr);
        click (*button);
        EXPECT_EQ (button->getToggleState(), shown);
        EXPECT_FALSE (button->createComponentSnapshot (button->getLocalBounds()).isNull());
    }

    INSTANTIATE_TEST_SUITE_P (Buttons, MuteSoloClick, ::testing::Values (Kind::mute, Kind::solo),
                              [] (const auto& info) { return std::string (info.param == Kind::mute ? "mute" : "solo"); });
}
