// setValue, listeners, normalised values and step sizes.
#include "ParameterTestSupport.h"

#include "model/DBParameter.h"
#include "model/OnOffParameter.h"
#include "model/PercentageParameter.h"
#include "model/SimpleParameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using paramtest::Call;
using paramtest::ChangeCounter;
using paramtest::RecordingListener;

namespace
{
    // Non-finite inputs: NaN must leave the value alone, while infinity is clamped like any other
    // out-of-range input.
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();

    // Range 0..4. With options, five options carry the values 0 to 4, so a stored value must land
    // on a whole number.
    std::unique_ptr<SimpleParameter> makeParameter (bool withOptions, double initial)
    {
        auto p = std::make_unique<SimpleParameter> ("p", 0.0, 4.0, initial);
        if (withOptions)
            for (int i = 0; i <= 4; ++i)
                p->addOption (new ParameterOption ("o" + juce::String (i), nullptr, 0, i));
        return p;
    }

    // One row of the setValue table: whether the parameter has options, the value before, the
    // input, the value expected afterwards, and whether listeners and change messages should fire.
    struct SetCase
    {
        const char* name;
        bool options;
        double initial;
        double input;
        double stored;
        bool notifies;
    };

    class SetValue : public ::testing::TestWithParam<SetCase> {};

    TEST_P (SetValue, storesAndNotifiesOnlyRealChanges)
    {
        const auto& c = GetParam();
        auto p = makeParameter (c.options, c.initial);
        ASSERT_EQ (p->getValue(), c.initial);

        std::vector<Call> calls;
        RecordingListener listener ("l", calls);
        p->addParameterListener (&listener);
        // settle is called and count zeroed before the change so that messages caused by the setup
        // are not counted. The later settle must report a message exactly when the value really
        // changed.
        ChangeCounter messages (*p);
        messages.settle();
        messages.count = 0;

        p->setValue (nullptr, {}, true, c.input);

        EXPECT_EQ (p->getValue(), c.stored);
        EXPECT_EQ (calls.size(), c.notifies ? 1u : 0u);
        EXPECT_EQ (messages.settle(), c.notifies);
    }

    // Option rows round to the nearest option, with ties going to the even one: 1.5 and 2.5 both
    // give 2, and 0.4 gives 0. 2.4 gives the 2 already stored, so nothing is reported.
    INSTANTIATE_TEST_SUITE_P (Cases, SetValue, ::testing::Values (
        SetCase { "plainChange", false, 1.0, 2.5, 2.5, true },
        SetCase { "equalValue", false, 1.0, 1.0, 1.0, false },
        SetCase { "notANumber", false, 1.0, nan, 1.0, false },
        SetCase { "aboveMaximumClamps", false, 1.0, 9.0, 4.0, true },
        SetCase { "belowMinimumClamps", false, 1.0, -3.0, 0.0, true },
        SetCase { "infinityClamps", false, 1.0, inf, 4.0, true },
        // Past the end while already at the end: no change, so nobody is told (the
        // oversampler settings would otherwise rebuild their filters on every host call).
        SetCase { "pastTheEndAtTheEnd", false, 4.0, 7.0, 4.0, false },
        SetCase { "pastTheStartAtTheStart", false, 0.0, -1.0, 0.0, false },
        SetCase { "optionRoundsDown", true, 3.0, 0.4, 0.0, true },
        SetCase { "optionHalfToEvenUp", true, 0.0, 1.5, 2.0, true },
        SetCase { "optionHalfToEvenDown", true, 0.0, 2.5, 2.0, true },
        SetCase { "optionRoundsToStored", true, 2.0, 2.4, 2.0, false }),
        [] (const auto& info) { return paramtest::testName (info.param.name); });

    TEST (ParameterListeners, areToldInOrderWithTheNewValueAndTheHistory)
    {
        SimpleParameter p ("p", 0.0, 10.0, 0.0);
        std::vector<Call> calls;
        RecordingListener a ("a", calls), b ("b", calls);
        p.addParameterListener (&a);
        p.addParameterListener (&b);
        p.addParameterListener (&a);   // no second entry

        VEXOHistory history;
        // The history handed to setValue reaches each listener unchanged, together with the new
        // value 3.
        p.setValue (&history, {}, true, 3.0);

        ASSERT_EQ (calls.size(), 2u);
        EXPECT_EQ (calls[0].who, "a");
        EXPECT_EQ (calls[1].who, "b");
        EXPECT_EQ (calls[0].value, 3.0);
        EXPECT_EQ (calls[0].history, &history);
    }

    TEST (ParameterListeners, aFollowingParameterTakesTheValueAtOnce)
    {
        SimpleParameter leader ("leader", 0.0, 10.0, 7.0);
        SimpleParameter follower ("follower", 0.0, 10.0, 0.0);

        // Adding a parameter as a listener copies the leader's value into it at once, so the
        // follower shows 7 before the leader ever changes.
        leader.addParameterListener (&follower);
        EXPECT_EQ (follower.getValue(), 7.0);

        follower.setValue (nullptr, {}, true, 1.0);
        leader.addParameterListener (&follower);   // again: not added twice, but set again
        EXPECT_EQ (follower.getValue(), 7.0);
        EXPECT_EQ (leader.getNumParameterListeners(), 1);

        // After that, every change of the leader is passed on, here 2.
        leader.setValue (nullptr, {}, true, 2.0);
        EXPECT_EQ (follower.getValue(), 2.0);
    }

    TEST (ParameterListeners, aDestroyedListenerLeavesTheParameter)
    {
        SimpleParameter p ("p", 0.0, 10.0, 0.0);
        std::vector<Call> calls;
        {
            RecordingListener gone ("gone", calls);
            auto follower = std::make_unique<SimpleParameter> ("follower", 0.0, 10.0, 0.0);
            p.addParameterListener (&gone);
            p.addParameterListener (follower.get());
            EXPECT_EQ (p.getNumParameterListeners(), 2);
        }
        EXPECT_EQ (p.getNumParameterListeners(), 0);
        p.setValue (nullptr, {}, true, 5.0);   // would call into freed memory before
        EXPECT_TRUE (calls.empty());
    }

    TEST (ParameterListeners, aListenerOutlivingItsParameterIsSafe)
    {
        std::vector<Call> calls;
        auto survivor = std::make_unique<RecordingListener> ("s", calls);
        SimpleParameter q ("q", 0.0, 10.0, 0.0);
        {
            // p is destroyed while survivor still listens to it, and survivor must cope with that
            // when it is destroyed later.
            SimpleParameter p ("p", 0.0, 10.0, 0.0);
            p.addParameterListener (survivor.get());
            q.addParameterListener (survivor.get());
        }
        // q is still alive, so its change reaches survivor exactly once.
        q.setValue (nullptr, {}, true, 1.0);
        EXPECT_EQ (calls.size(), 1u);
        survivor.reset();   // leaves q, and skips the parameter that is gone
        EXPECT_EQ (q.getNumParameterListeners(), 0);
    }

    TEST (ParameterListeners, removeTakesEveryOccurrence)
    {
        SimpleParameter p ("p", 0.0, 10.0, 0.0);
        std::vector<Call> calls;
        RecordingListener a ("a", calls);
        p.addParameterListener (&a);
        // After removal, the listener is not called on the next change.
        p.removeParameterListener (&a);
        p.setValue (nullptr, {}, true, 1.0);
        EXPECT_TRUE (calls.empty());
    }

    //==============================================================================
    TEST (ParameterNormalised, mapsTheRangeLinearly)
    {
        // Normalised values map the range linearly: 0 in -24..24 is (0 + 24) / 48 = 0.5, and 0.25
        // maps back to -24 + 0.25 * 48 = -12.
        SimpleParameter p ("p", -24.0, 24.0, 0.0);
        EXPECT_DOUBLE_EQ (p.getNormalisedValue(), 0.5);
        EXPECT_DOUBLE_EQ (p.getDefaultNormalisedValue(), 0.5);
        p.setNormalisedValue (nullptr, true, 0.25);
        EXPECT_DOUBLE_EQ (p.getValue(), -12.0);
        // 3.0 maps to -24 + 3 * 48 = 120, and the stored result is the maximum, 24.
        p.setNormalisedValue (nullptr, true, 3.0);   // not limited before setValue clamps
        EXPECT_DOUBLE_EQ (p.getValue(), 24.0);
    }

    TEST (ParameterNormalised, anEmptyRangeGivesZero)
    {
        // With the minimum equal to the maximum there is no span to divide by. The normalised
        // value, the default and the step size all come out as 0, and any normalised input leaves
        // the value at 3.
        SimpleParameter p ("p", 3.0, 3.0, 3.0);
        EXPECT_EQ (p.getNormalisedValue(), 0.0);
        EXPECT_EQ (p.getDefaultNormalisedValue(), 0.0);
        EXPECT_EQ (p.getStepSize (juce::ModifierKeys(), true), 0.0);
        p.setNormalisedValue (nullptr, true, 0.7);
        EXPECT_EQ (p.getValue(), 3.0);
    }

    TEST (ParameterDrag, movesFromTheStartValue)
    {
        SimpleParameter p ("p", 0.0, 10.0, 0.0);
        // setFromDrag takes a distance and a step. On 0..10 the plain drag step is 1/500, so 250
        // gives 250 / 500 = 0.5 of the range, which is the value 5.
        p.storeStartValue();
        const double step = p.getStepSize (juce::ModifierKeys(), false);
        p.setFromDrag (250.0, step);
        EXPECT_DOUBLE_EQ (p.getValue(), 5.0);
        // 100 * (1/500) = 0.2 of the range from a start of 0 gives 2.
        p.setFromDrag (100.0, step);   // measured from the start again, not from 5
        EXPECT_DOUBLE_EQ (p.getValue(), 2.0);
    }

    //==============================================================================
    using juce::ModifierKeys;

    // One step-size row: a factory for the parameter, the modifier flags, whether the step is for
    // the wheel rather than a drag, and the expected normalised step.
    struct StepCase
    {
        const char* name;
        std::function<std::unique_ptr<SimpleParameter>()> make;
        int flags;
        bool wheel;
        double expected;
    };

    class StepSize : public ::testing::TestWithParam<StepCase> {};

    TEST_P (StepSize, isTheNormalisedChangeOfOneStep)
    {
        auto p = GetParam().make();
        // The result is a fraction of the whole range, not an amount in the parameter's units.
        EXPECT_DOUBLE_EQ (p->getStepSize (ModifierKeys (GetParam().flags), GetParam().wheel), GetParam().expected);
    }

    // Factories for the parameters the step table uses; each returns a new parameter through the
    // SimpleParameter base.
    std::unique_ptr<SimpleParameter> zeroToTen() { return std::make_unique<SimpleParameter> ("p", 0.0, 10.0, 0.0); }
    std::unique_ptr<SimpleParameter> zeroToTwo() { return std::make_unique<SimpleParameter> ("p", 0.0, 2.0, 0.0); }
    std::unique_ptr<SimpleParameter> decibels() { return std::make_unique<DBParameter> ("p", -24.0, 24.0, 0.0); }
    std::unique_ptr<SimpleParameter> percentage() { return std::make_unique<PercentageParameter> ("p", 0.5, 0.0, 1.0); }
    std::unique_ptr<SimpleParameter> onOff() { return std::make_unique<OnOffParameter> ("p", false); }

    constexpr int shift = ModifierKeys::shiftModifier;
    constexpr int ctrl = ModifierKeys::ctrlModifier;
    constexpr int leftButton = ModifierKeys::leftButtonModifier;

    // Read as units: a plain drag moves 1/500 of the range per unit, and shift makes it ten times
    // finer. The wheel moves 1 on 0..10 but 0.01 on 0..2, and 1 dB on -24..24, where ctrl makes it
    // 0.1 dB. It moves 10% on a percentage, where shift makes it 1%, and 1/100 on an on/off
    // switch.
    INSTANTIATE_TEST_SUITE_P (Cases, StepSize, ::testing::Values (
        StepCase { "dragPlain", zeroToTen, leftButton, false, 1.0 / 500 },
        StepCase { "dragShift", zeroToTen, leftButton | shift, false, 1.0 / 5000 },
        StepCase { "wheelRangeAboveTwo", zeroToTen, 0, true, 1.0 / 10 },
        StepCase { "wheelRangeOfTwo", zeroToTwo, 0, true, 1.0 / 200 },
        StepCase { "wheelDecibels", decibels, 0, true, 1.0 / 48 },
        StepCase { "wheelDecibelsCtrl", decibels, ctrl, true, 1.0 / 480 },
        StepCase { "wheelOnOff", onOff, 0, true, 1.0 / 100 },
        StepCase { "wheelPercentage", percentage, 0, true, 1.0 / 10 },
        StepCase { "wheelPercentageShift", percentage, shift, true, 1.0 / 100 }),
        [] (const auto& info) { return paramtest::testName (info.param.name); });

    TEST (StepSizeEntries, applyToExactlyTheirKeysWithoutRefinement)
    {
        auto p = zeroToTen();
        // Two stored drag entries: flags 17 with 50 steps and flags 1 with 20 steps. An entry's
        // step is one over its value.
        auto xml = juce::parseXML ("<parent><parameter name=\"p\" value=\"0\"/>"
                                   "<stepsize flags=\"17\" value=\"50\"/><stepsize flags=\"1\" value=\"20\"/></parent>");
        p->readFromXml (*xml, 0, nullptr, {});

        // The flags 17 entry matches shift with the left button and gives 1/50. The button alone
        // has no entry and keeps the default 1/500.
        EXPECT_DOUBLE_EQ (p->getStepSize (ModifierKeys (shift | leftButton), false), 1.0 / 50);
        EXPECT_DOUBLE_EQ (p->getStepSize (ModifierKeys (leftButton), false), 1.0 / 500);
        // A drag always carries the button bit, so flags 1 never matches one...
        EXPECT_DOUBLE_EQ (p->getStepSize (ModifierKeys (shift | leftButton | ctrl), false), 1.0 / 5000);
        // ...and drag entries never touch the wheel.
        EXPECT_DOUBLE_EQ (p->getStepSize (ModifierKeys (shift | leftButton), true), 1.0 / 100);
    }

    TEST (StepSizeEntries, setStepSizeSetsTheWheelEntry)
    {
        auto p = zeroToTen();
        // setStepSize takes a number of steps per range: 4 steps with shift means 1/4 = 0.25 on
        // the wheel.
        p->setStepSize (ModifierKeys (shift), 4.0);
        EXPECT_DOUBLE_EQ (p->getStepSize (ModifierKeys (shift), true), 0.25);
        p->setStepSize (ModifierKeys(), 20.0);
        EXPECT_DOUBLE_EQ (p->getStepSize (ModifierKeys(), true), 1.0 / 20);
        // ctrl has no entry of its own and comes out as one tenth of the plain entry, 1/200.
        EXPECT_DOUBLE_EQ (p->getStepSize (ModifierKeys (ctrl), true), 1.0 / 200);
    }
}
