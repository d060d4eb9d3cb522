#include "../frame/SkinFixture.h"

#include "frame/Skin.h"
#include "frame/SkinComp.h"
#include "views/SkinKnob.h"

#include <gtest/gtest.h>

namespace
{
    using juce::ModifierKeys;
    using Pt = juce::Point<float>;

    /** One control of a skin read from the attributes, and the knob it makes for itself. */
    struct KnobFixture
    {
        explicit KnobFixture (const juce::String& attributes)
        {
            auto xml = juce::parseXML ("<skin><comps><c " + attributes + "/></comps></skin>");
            skin.readSkin (*xml);
            dispatchMessages();
            made = comp().createControl();
            knob = dynamic_cast<SkinKnob*> (made.get());
            if (knob != nullptr)
                knob->setSize (40, 40);
        }

        SkinComp& comp() { return *skin.getCompList().getItem (0); }

        juce::MouseEvent event (Pt at, Pt down, int mods)
        {
            const auto now = juce::Time::getCurrentTime();
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, ModifierKeys (mods),
                                     1.0f, 0.0f, 0.0f, 0.0f, 0.0f, knob, knob, now, down, now, 1, at != down);
        }

        /** Presses at (20, 30), drags `up` pixels upwards (checking the value on the way
            through `during`) and releases there with the modifiers. */
        void drag (float up, int releaseMods = 0, std::function<void()> during = {})
        {
            const Pt from { 20.0f, 30.0f }, to { 20.0f, 30.0f - up };
            const int left = ModifierKeys::leftButtonModifier;
            knob->mouseDown (event (from, from, left));
            if (up != 0.0f)
                knob->mouseDrag (event (to, from, left));
            if (during)
                during();
            knob->mouseUp (event (to, from, left | releaseMods));
            dispatchMessages();
        }

        void click (int mods = 0) { drag (0.0f, mods); }

        Skin skin;
        std::unique_ptr<juce::Component> made;
        SkinKnob* knob = nullptr;
    };

    //==============================================================================
    struct SwitchCycle : ::testing::TestWithParam<int> {};

    TEST_P (SwitchCycle, everyReleaseStepsToTheNextStateAndTheLastWrapsToTheFirst)
    {
        const int n = GetParam();
        KnobFixture f ("type='2' start='0' end='" + juce::String (n) + "'");
        ASSERT_NE (f.knob, nullptr);

        for (int k = 1; k <= n; ++k)
        {
            f.click();
            EXPECT_NEAR (f.comp().getValue(), (double) k / n, 1.0e-9) << "state " << k << " of " << n;
        }
        f.click();
        EXPECT_EQ (f.comp().getValue(), 0.0);
    }

    // Among these, six and ten frames give states whose value reads back just below the
    // state; a switch that truncated them stuck there.
    INSTANTIATE_TEST_SUITE_P (Frames, SwitchCycle, ::testing::Values (1, 3, 6, 10, 22, 64));

    TEST (SkinKnob, aSwitchOfOneFrameStaysAtItsOnlyState)
    {
        KnobFixture f ("type='2' start='4' end='4'");
        ASSERT_NE (f.knob, nullptr);
        f.comp().setValue (0.7);
        f.click();
        EXPECT_EQ (f.comp().getValue(), 0.0);
        f.click();
        EXPECT_EQ (f.comp().getValue(), 0.0);
    }

    TEST (SkinKnob, aDragOnASwitchMovesItContinuouslyAndTheReleaseStepsOnFromThere)
    {
        KnobFixture f ("type='2' start='0' end='3' sensitivity='100'");
        double duringDrag = -1.0;
        f.drag (50.0f, 0, [&] { duringDrag = f.comp().getValue(); });
        EXPECT_DOUBLE_EQ (duringDrag, 0.5);
        EXPECT_NEAR (f.comp().getValue(), 2.0 / 3.0, 1.0e-9);   // 0.5 lies in state 1
    }

    TEST (SkinKnob, aDragMovesTheValueFromWhereItWasNotFromWhereThePressWas)
    {
        KnobFixture f ("type='1' sensitivity='200'");
        f.comp().setValue (0.25);
        dispatchMessages();

        f.click();   // a press low on the knob: a slider that snapped would jump
        EXPECT_DOUBLE_EQ (f.comp().getValue(), 0.25);

        f.drag (50.0f);   // a quarter of the 200 pixels for the full range
        EXPECT_DOUBLE_EQ (f.comp().getValue(), 0.5);
    }

    TEST (SkinKnob, aCtrlReleaseResetsToTheDefaultAlsoAtTheEndOfADrag)
    {
        KnobFixture f ("type='1' sensitivity='100'");
        double duringDrag = -1.0;
        f.drag (40.0f, ModifierKeys::ctrlModifier, [&] { duringDrag = f.comp().getValue(); });
        EXPECT_DOUBLE_EQ (duringDrag, 0.4);
        EXPECT_EQ (f.comp().getValue(), 0.0);
        EXPECT_EQ (f.knob->getValue(), 0.0);   // the knob follows the control's change

        KnobFixture onSwitch ("type='2' start='0' end='3'");
        onSwitch.comp().setValue (2.0 / 3.0);
        onSwitch.click (ModifierKeys::ctrlModifier);   // a reset, not a step
        EXPECT_EQ (onSwitch.comp().getValue(), 0.0);
    }

    TEST (SkinKnob, theWheelMovesAFifthOfWhatAPlainSliderMoves)
    {
        KnobFixture f ("type='1'");
        f.comp().setValue (0.5);
        dispatchMessages();

        juce::Slider plain (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
        plain.setRange (0.0, 1.0);
        plain.setValue (0.5);
        plain.setSize (40, 40);

        juce::MouseWheelDetails wheel {};
        wheel.deltaY = 0.5f;
        f.knob->mouseWheelMove (f.event ({ 20, 20 }, { 20, 20 }, 0), wheel);
        plain.mouseWheelMove (f.event ({ 20, 20 }, { 20, 20 }, 0), wheel);

        ASSERT_GT (plain.getValue(), 0.5);
        EXPECT_NEAR (f.comp().getValue() - 0.5, (plain.getValue() - 0.5) / 5.0, 1.0e-6);
    }

    TEST (SkinKnob, followsTheControlsKindValueAndSensitivity)
    {
        KnobFixture f ("type='1' sensitivity='300'");
        EXPECT_TRUE (f.knob->isVisible());
        EXPECT_EQ (f.knob->getMouseDragSensitivity(), 300);

        // The skin is read again with the control as a plain picture: the knob hides and
        // so takes no mouse.
        auto xml = juce::parseXML ("<c type='0' sensitivity='40'/>");
        f.comp().readXml (*xml);
        f.comp().setValue (0.75);
        dispatchMessages();
        EXPECT_FALSE (f.knob->isVisible());
        EXPECT_EQ (f.knob->getMouseDragSensitivity(), 40);
        EXPECT_DOUBLE_EQ (f.knob->getValue(), 0.75);

        xml = juce::parseXML ("<c type='2'/>");
        f.comp().readXml (*xml);
        dispatchMessages();
        EXPECT_TRUE (f.knob->isVisible());
    }
}
