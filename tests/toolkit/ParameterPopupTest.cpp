// The value popup of a parameter control: when it opens, what it shows, whom it edits for.
#include "SliderTestSupport.h"

#include "model/AsyncMenu.h"
#include "model/SimpleParameter.h"
#include "toolkit/CompPopup.h"
#include "toolkit/ParameterPopup.h"

#include <gtest/gtest.h>

namespace
{
    using namespace slidertest;

    // Builds the parameter each popup test edits: range 0 to 10 with default 4, left at 4. The
    // icon name decides whether a press may open the popup: an empty name keeps it shut, as the
    // table's NotWithoutAnIcon case shows.
    std::unique_ptr<SimpleParameter> knee (const juce::String& icon = "knee")
    {
        auto p = std::make_unique<SimpleParameter> ("knee", 0.0, 10.0, 4.0);
        p->setValue (nullptr, {}, true, 4.0);
        p->setIconName (icon);
        return p;
    }

    /** Every test starts and ends without a popup. */
    class PopupTestBase : public ::testing::Test
    {
    protected:
        // The popup is a single shared window, so one left over from an earlier test is deleted
        // before a gesture's result is read.
        void SetUp() override { CompPopup::deleteInstance(); }
        void TearDown() override
        {
            // Pending fades are stopped before the shared window is deleted, so none is still
            // running on it when the next test starts.
            juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false);
            CompPopup::deleteInstance();
        }

        /** The parameter popup being shown, or null. */
        static ParameterPopup* shown()
        {
            // The lookup does not create the window, so asking never makes a popup appear. The
            // cast yields null when the window shows something other than a parameter popup.
            auto* popup = CompPopup::getInstanceWithoutCreating();
            return popup != nullptr ? dynamic_cast<ParameterPopup*> (popup->getContent()) : nullptr;
        }

        // A running timer is the countdown that closes the window. getInstance creates a window if
        // none exists, so this is only called once a popup is known to be shown.
        static bool closing() { return CompPopup::getInstance()->isTimerRunning(); }

        /** A control of the parameter in an editor whose controls show readouts. */
        static std::unique_ptr<SliderFixture> control (Parameter& p)
        {
            // With readouts switched off in the host, a press opens no popup (the table's
            // NotInAGroupWithoutReadouts case), so every fixture built here turns them on.
            auto f = std::make_unique<SliderFixture> (p);
            f->host.readouts = true;
            return f;
        }
    };

    /** One control of a parameter with an icon, in an editor that shows readouts. */
    class ParameterPopupTest : public PopupTestBase
    {
    protected:
        /** The popup that a click on the control opens. */
        ParameterPopup& openByClick()
        {
            // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in
            // functions that return void.
            f->click();
            auto* popup = shown();
            EXPECT_NE (popup, nullptr);
            return *popup;
        }

        // The parameter is declared before its control, so the control is destroyed first and
        // never outlives the parameter it shows.
        std::unique_ptr<SimpleParameter> p = knee();
        std::unique_ptr<SliderFixture> f = control (*p);
    };

    //==============================================================================
    enum class Gesture { press, wheel, doubleClick, rightClick };

    // One way of opening the popup. The first four flags and the gesture are the conditions; opens
    // and editing are the expected result, where editing means the popup's slider has its text
    // editor open.
    struct OpenCase
    {
        const char* name;
        bool readouts, icon, popupEnabled;
        Gesture gesture;
        bool opens, editing;
    };

    class PopupOpening : public PopupTestBase, public ::testing::WithParamInterface<OpenCase> {};

    TEST_P (PopupOpening, followsTheGroupTheIconAndTheSwitch)
    {
        const auto& c = GetParam();
        auto p = knee (c.icon ? "knee" : "");
        SliderFixture f (*p);
        f.host.readouts = c.readouts;
        f.slider.setPopupEnabled (c.popupEnabled);

        // Any menu that opens is answered with 0, which dismisses it, so the right-click case
        // leaves its menu without changing anything.
        AsyncMenu::ScopedChoice dismiss (0);
        switch (c.gesture)
        {
            case Gesture::press:       f.click(); break;
            case Gesture::wheel:       f.wheel (1.0f); break;
            case Gesture::doubleClick: f.doubleClick(); break;
            case Gesture::rightClick:  f.click (0, right); break;
        }

        // When no popup is expected, not even the shared window may exist.
        if (! c.opens)
        {
            EXPECT_EQ (CompPopup::getInstanceWithoutCreating(), nullptr);
            return;
        }

        auto* popup = shown();
        ASSERT_NE (popup, nullptr);
        EXPECT_EQ (popup->getParameter(), p.get());
        EXPECT_EQ (popup->getOwner(), &f.slider);
        EXPECT_EQ (CompPopup::getInstance()->getOwner(), &f.slider);
        // The window is fading in towards its shown opacity rather than out.
        EXPECT_EQ (CompPopup::getInstance()->getTargetAlpha(), CompPopup::shownAlpha);
        EXPECT_EQ (popup->getSlider().isBeingEdited(), c.editing);
        // Typing keeps the popup open; a press closes it a second after the release.
        EXPECT_EQ (closing(), c.gesture == Gesture::press);
    }

    // Only a press, a wheel notch and a double-click open the popup; a right-click opens the menu
    // instead. Turning off any single condition (readouts, icon or switch) keeps the popup shut.
    INSTANTIATE_TEST_SUITE_P (Table, PopupOpening, ::testing::Values (
        OpenCase { "PressOpensIt", true, true, true, Gesture::press, true, false },
        OpenCase { "WheelStepOpensIt", true, true, true, Gesture::wheel, true, false },
        OpenCase { "DoubleClickOpensItWithTheTextEditor", true, true, true, Gesture::doubleClick, true, true },
        OpenCase { "RightClickOpensTheMenuInstead", true, true, true, Gesture::rightClick, false, false },
        OpenCase { "NotInAGroupWithoutReadouts", false, true, true, Gesture::press, false, false },
        OpenCase { "NotWithoutAnIcon", true, false, true, Gesture::press, false, false },
        OpenCase { "NotWhenSwitchedOff", true, true, false, Gesture::wheel, false, false }),
        [] (const auto& info) { return std::string (info.param.name); });

    //==============================================================================
    TEST_F (ParameterPopupTest, aSecondControlOfTheParameterMovesItAndAnotherParameterReplacesIt)
    {
        // a is shown by two controls and b by one, so the test covers both moving the popup to
        // another control of the same parameter and replacing it for a different parameter.
        auto a = knee(), b = knee();
        auto first = control (*a), second = control (*a), other = control (*b);

        first->click();
        // The safe pointer becomes null once the popup component is deleted, which is how the end
        // of the test sees that the replacement destroyed the old content.
        juce::Component::SafePointer<ParameterPopup> popup (shown());
        ASSERT_NE (popup, nullptr);

        // The same popup object stays and changes owner, and with the owner it changes the history
        // its edits go to.
        second->click();
        EXPECT_EQ (shown(), popup.getComponent());
        EXPECT_EQ (popup->getOwner(), &second->slider);
        EXPECT_EQ (CompPopup::getInstance()->getOwner(), &second->slider);
        // Its edits now go into the second editor's history.
        EXPECT_EQ (popup->getHistory(), &second->history());

        // A different parameter gets a new popup and the old one is deleted.
        other->click();
        ASSERT_NE (shown(), nullptr);
        EXPECT_EQ (shown()->getParameter(), b.get());
        EXPECT_EQ (popup.getComponent(), nullptr);
    }

    TEST_F (ParameterPopupTest, editsInItGoToTheOwnersEditorUnderItsLockAndKeepItOpen)
    {
        // The popup's slider finds the owning editor's processing lock through its ancestors, not
        // a lock of its own.
        auto& slider = openByClick().getSlider();
        EXPECT_EQ (&LockSource::findProcessLock (&slider), &f->host.lock);

        // The mouse moves into the popup, then drags its slider 50 pixels up: a tenth of the range.
        SliderDriver inPopup (slider);
        CompPopup::getInstance()->mouseEnter (inPopup.event ({ 10, 10 }, { 10, 10 }, 0));
        // A 50-pixel drag is a tenth of the 500 pixels that cover the whole range, so 0 to 10
        // moves by 1, from 4 to 5.
        inPopup.drag ({ 10, 10 }, { { 10, -40 } }, 0);
        EXPECT_DOUBLE_EQ (p->getValue(), 5.0);
        EXPECT_FALSE (closing());

        // The step lands in the owner's history, so undoing it there brings the value back to 4.
        ASSERT_TRUE (f->history().canUndo());
        f->history().undo();
        EXPECT_DOUBLE_EQ (p->getValue(), 4.0);
    }

    TEST_F (ParameterPopupTest, onceItsOwnerIsGoneItDropsTheTypedValueAndFindsNoHistory)
    {
        // A double-click opens the popup with its text editor. "9" is typed into it but never
        // committed.
        f->doubleClick();
        auto* popup = shown();
        ASSERT_NE (popup, nullptr);
        auto* editor = popup->getSlider().getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        editor->setText ("9", false);

        f.reset();   // the editor closes
        EXPECT_EQ (shown(), popup);
        EXPECT_EQ (popup->getOwner(), nullptr);
        EXPECT_FALSE (popup->getSlider().isBeingEdited());
        EXPECT_EQ (popup->getHistory(), nullptr);
        // Once the owner is gone, pumping messages leaves the value at 4, so the typed text was
        // dropped rather than applied, and the window's target opacity of 0 means it is fading
        // out.
        MessagePump::run (20);
        EXPECT_DOUBLE_EQ (p->getValue(), 4.0);
        EXPECT_EQ (CompPopup::getInstance()->getTargetAlpha(), 0.0f);
    }

    TEST_F (ParameterPopupTest, theEndOfAWheelGestureStartsItsCloseTimer)
    {
        // Two notches in a row form one open wheel gesture, so the close countdown has not started
        // yet.
        f->wheel (1.0f);
        f->wheel (1.0f);
        ASSERT_NE (shown(), nullptr);
        EXPECT_FALSE (closing());

        f->slider.timerCallback();   // half a second after the last notch
        // Ending the wheel gesture is what starts the popup's close countdown.
        EXPECT_TRUE (closing());
        EXPECT_FALSE (f->slider.isWheelGestureOpen());
    }

    TEST_F (ParameterPopupTest, isDraggedByItsNameOnly)
    {
        auto* popup = &openByClick();
        auto& window = *CompPopup::getInstance();
        const auto start = window.getPosition();

        // Builds a left-button event on c at pos, pressed at down. It counts as a drag whenever
        // the two points differ.
        auto on = [] (juce::Component& c, juce::Point<float> pos, juce::Point<float> down)
        {
            const auto now = juce::Time::getCurrentTime();
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, juce::ModifierKeys (left),
                                     1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, down, now, 1, pos != down);
        };

        // Dragging on the popup's slider edits the value and leaves the window where it is.
        popup->mouseDown (on (popup->getSlider(), { 5, 5 }, { 5, 5 }));
        popup->mouseDrag (on (popup->getSlider(), { 35, 20 }, { 5, 5 }));
        EXPECT_EQ (window.getPosition(), start);

        // Dragging on the name label moves the window by the mouse's offset: (5, 5) to (35, 20)
        // shifts it by (30, 15).
        popup->mouseDown (on (popup->getLabel(), { 5, 5 }, { 5, 5 }));
        popup->mouseDrag (on (popup->getLabel(), { 35, 20 }, { 5, 5 }));
        EXPECT_EQ (window.getPosition(), start + juce::Point<int> (30, 15));
    }

    //==============================================================================
    /** The popup's size for a name and a value text. */
    struct SizeCase
    {
        const char* name;
        const char* label;   // the parameter's display name
        double maximum;      // sets the length of the value text
    };

    class PopupSize : public ::testing::TestWithParam<SizeCase> {};

    TEST_P (PopupSize, isTheWiderTextPlusTenAndTwoRowsHigh)
    {
        const auto& c = GetParam();
        // The value is set to the maximum, so the value text is as long as the range allows; 1.0e9
        // gives a text wider than the one-letter name.
        SimpleParameter p ("amount", 0.0, c.maximum, c.maximum);
        p.setLabel (c.label);
        // Built without an owner and outside any window, so only its layout is measured.
        ParameterPopup popup (&p, nullptr);

        // Two rows of 24 pixels each: the name on top, the slider below.
        EXPECT_EQ (popup.getHeight(), 2 * 24);
        EXPECT_EQ (popup.getLabel().getText(), p.getDisplayName());

        const juce::Font font;
        // The width is the wider of the two texts plus 10. The 1.5 tolerance allows for the
        // fractional string width being rounded to whole pixels.
        const float widest = juce::jmax (font.getStringWidthFloat (p.getDisplayName()),
                                         font.getStringWidthFloat (p.getTextForValue()));
        EXPECT_NEAR (popup.getWidth(), widest + 10.0f, 1.5f) << p.getDisplayName() << " / " << p.getTextForValue();
        // Its slider fills the lower row; the disabled button lies outside.
        EXPECT_EQ (popup.getSlider().getBounds(), juce::Rectangle<int> (0, 24, popup.getWidth(), 24));
        EXPECT_EQ (popup.getLabel().getBounds(), juce::Rectangle<int> (0, 0, popup.getWidth(), 24));
    }

    INSTANTIATE_TEST_SUITE_P (Table, PopupSize, ::testing::Values (
        SizeCase { "ShortName", "knee", 10.0 },
        SizeCase { "LongValueText", "x", 1.0e9 }),
        [] (const auto& info) { return std::string (info.param.name); });

    TEST (ParameterPopup, aLongNameWrapsAtTwoHundredAndFiftyPixels)
    {
        SimpleParameter p ("amount", 0.0, 10.0, 1.0);
        p.setLabel ("the depth by which the curve softens the corner between the clean and the clipped signal");
        // Guards the premise: the name must really be wider than 400 pixels, or the width limit
        // below would prove nothing.
        ASSERT_GT (juce::Font().getStringWidthFloat (p.getDisplayName()), 400.0f);

        ParameterPopup popup (&p, nullptr);
        // Wrapping at 250 plus the 10 of padding keeps the width in the range 200 to 260, while
        // the height stays at the two 24-pixel rows.
        EXPECT_LE (popup.getWidth(), 260);
        EXPECT_GT (popup.getWidth(), 200);
        EXPECT_EQ (popup.getHeight(), 48);
    }

    TEST_F (ParameterPopupTest, withoutAParameterIsEmptyAndHarmless)
    {
        // The parameter is destroyed while the popup still refers to it, so the popup must notice
        // and report null from then on.
        auto gone = knee();
        ParameterPopup popup (gone.get(), nullptr);
        gone.reset();
        popup.updateSize();
        EXPECT_EQ (popup.getParameter(), nullptr);
        EXPECT_EQ (popup.getLabel().getText(), juce::String());
        EXPECT_EQ (popup.getHistory(), nullptr);
        // Showing for no owner creates no window at all.
        ParameterPopup::showFor (nullptr, &popup, false);
        EXPECT_EQ (CompPopup::getInstanceWithoutCreating(), nullptr);
    }
}
