/*
 * Tests for the ETork clipper element, from its parameter list and factory to the audio it
 * renders. Parameterised suites check each parameter's range, default, icon and options. They also
 * cover the type names the factory accepts, worked output values, every change between the five
 * curves, gain staging, and stored values outside a range. Audio tests build a Prepared clipper,
 * set parameters through setValue, and call process on an SSE2Buffer or processBlock on a juce
 * buffer. Meter tests call timerCallback themselves, so readings depend only on the blocks
 * processed.
 */
#include "dsp/ETork.h"
#include "dsp/ClipperTestSupport.h"
#include "dsp/NoiseMap.h"
#include "model/Identifiers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
    // Every parameter change in these tests goes through this helper, so all of them reach a
    // parameter the same way.
    void setValue (Parameter& p, double v) { p.setValue (nullptr, {}, true, v); }

    // ---- the parameter list ----

    struct ParameterCase
    {
        int index;
        const char* name;
        double minimum, maximum, defaultValue;
        const char* icon;
        int numOptions;
        bool readOnly;
    };

    class ETorkParameters : public ::testing::TestWithParam<ParameterCase> {};

    TEST_P (ETorkParameters, TheListHoldsTheNineParametersInOrder)
    {
        const auto& c = GetParam();
        ETork e;
        const auto all = e.getParameters();
        // The list must hold exactly nine entries; each case then checks the one at its index.
        ASSERT_EQ (all.size(), 9);
        auto* p = all[c.index];
        EXPECT_EQ (p->getName(), c.name);
        EXPECT_EQ (e.getParameterList().getParameterName (c.index), c.name); // listed under its display name
        EXPECT_EQ (p->getMinimum(), c.minimum);
        EXPECT_EQ (p->getMaximum(), c.maximum);
        EXPECT_EQ (p->getDefaultValue(), c.defaultValue);
        EXPECT_EQ (p->getIconName(), c.icon);
        EXPECT_EQ (p->getNumOptions(), c.numOptions);
        EXPECT_EQ (p->isReadOnly(), c.readOnly);
    }

    // Toggles report two options and type reports five. Reduction is the only read-only entry, and
    // ceiling and type are the only defaults inside their range rather than at an end.
    INSTANTIATE_TEST_SUITE_P (Clipper, ETorkParameters, ::testing::Values (
        ParameterCase { 0, "threshold", -24, 0, 0, "threshold", 0, false },
        ParameterCase { 1, "knee", 0, 1, 0, "knee", 0, false },
        ParameterCase { 2, "makeup", 0, 24, 0, "makeup", 0, false },
        ParameterCase { 3, "autoGain", 0, 1, 0, "autoMakeup", 2, false },
        ParameterCase { 4, "bypass", 0, 1, 0, "power", 2, false },
        ParameterCase { 5, "monitor", 0, 1, 0, "listen", 2, false },
        ParameterCase { 6, "reduction", 0, 24, 0, "gauge", 0, true },
        ParameterCase { 7, "ceiling", -6, 0, -0.5, "ceiling", 0, false },
        ParameterCase { 8, "type", 0, 4, 2, "saturation", 5, false }),
        [] (const auto& info) { return std::string (info.param.name); });

    TEST (ETork, TypeOffersTheFiveCurvesUnderItsTranslationKey)
    {
        ETork e;
        auto& type = e.getType();
        EXPECT_EQ (type.getTranslationKey(), "ClipType");
        // Type starts at 2, the option named clean.
        EXPECT_EQ (type.getValue(), 2.0);
        const char* names[] = { "classic", "noisy", "clean", "cleanII", "glassy" };
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_EQ (type.getOptions()[i]->getName(), names[i]);
            EXPECT_EQ (type.getOptions()[i]->getValue(), (double) i);
        }
        setValue (type, 3.4); // rounded to an option
        EXPECT_EQ (type.getValue(), 3.0);
    }

    TEST (ETork, MainAndToolbarParametersAndNoMonoRow)
    {
        ETork e;
        const auto main = e.getMainParameters();
        ASSERT_EQ (main.size(), 3);
        EXPECT_EQ (main[0]->getName(), "threshold");
        EXPECT_EQ (main[1]->getName(), "knee");
        EXPECT_EQ (main[2]->getName(), "makeup");
        const auto toolbar = e.getToolbarParameters();
        ASSERT_EQ (toolbar.size(), 2);
        EXPECT_EQ (toolbar[0]->getName(), "type");
        EXPECT_EQ (toolbar[1]->getName(), "ceiling");
        // No property components are offered, so no mono row appears there.
        EXPECT_TRUE (e.getPropertyComponents().isEmpty());
    }

    // ---- the factory ----

    struct TypeNameCase { const char* typeName; bool recognised; };
    class ETorkFactoryRecognises : public ::testing::TestWithParam<TypeNameCase> {};

    TEST_P (ETorkFactoryRecognises, TheTypeNameIgnoringCase)
    {
        ETork::Factory factory;
        juce::XmlElement element ("anything");
        // A null typeName leaves the attribute absent rather than empty.
        if (GetParam().typeName != nullptr)
            element.setAttribute (ids::elementTypeName, GetParam().typeName);
        EXPECT_EQ (factory.canCreate (element), GetParam().recognised);
    }

    INSTANTIATE_TEST_SUITE_P (Clipper, ETorkFactoryRecognises, ::testing::Values (
        TypeNameCase { "e-tork", true }, TypeNameCase { "E-Tork", true }, TypeNameCase { "E-TORK", true },
        TypeNameCase { "etork", false }, TypeNameCase { "", false }, TypeNameCase { nullptr, false }),
        [] (const auto& info) {
            // Test names may hold only letters, digits and underscores. A missing name and an
            // empty name get fixed labels. Other names have each other character replaced by '_'
            // and the case index appended, so "e-tork" becomes "e_tork_0".
            if (info.param.typeName == nullptr) return std::string ("missing");
            std::string s;
            for (const char* c = info.param.typeName; *c != 0; ++c)
                s += std::isalnum ((unsigned char) *c) ? *c : '_';
            return s.empty() ? std::string ("empty") : s + "_" + std::to_string (info.index);
        });

    TEST (ETorkFactory, NamesItsKindAndMakesClippers)
    {
        ETork::Factory factory;
        EXPECT_EQ (factory.getName(), "e-tork");
        EXPECT_EQ (factory.getIconName(), "etorkIcon");
        EXPECT_TRUE (factory.getFactoryFlag());
        EXPECT_TRUE (factory.isAvailableIn (0));
        EXPECT_TRUE (factory.isAvailableIn (1));
        // The product, created with a null argument, must be an ETork carrying the factory's flag,
        // icon and name.
        auto made = factory.createTypedProduct (nullptr);
        ASSERT_NE (dynamic_cast<ETork*> (made.get()), nullptr);
        EXPECT_TRUE (made->getFactoryFlag());
        EXPECT_EQ (made->getIconName(), "etorkIcon");
        EXPECT_EQ (made->getPropertySectionTitle(), "e-tork");

        juce::XmlElement saved ("product");
        made->writeXml (saved, XmlAble::fullState);
        // The saved state names the element's type, the attribute canCreate reads when recognising
        // an element.
        EXPECT_EQ (saved.getStringAttribute (ids::elementTypeName), "e-tork");
    }

    // ---- the clipper in its element ----

    /** A clipper prepared at 1x and 44.1 kHz. */
    struct Prepared
    {
        ETork e;
        // exponent is the power of two of the oversampling ratio and filterType the oversampler's
        // filter choice. Both are set before prepareToPlay so it prepares with them.
        explicit Prepared (double rate = 44100.0, int exponent = 0, int filterType = 0)
        {
            setValue (e.getRealtimeOversampler().getTypeParameter(), filterType);
            setValue (e.getRealtimeOversampler().getRatioParameter(), exponent);
            e.prepareToPlay (rate, 256);
            e.getMeter().stopTimer(); // ticks by hand
        }
    };

    struct WorkedCase { const char* name; int type; double knee, x, first0, first1, second0, second1; };
    class ETorkWorkedValues : public ::testing::TestWithParam<WorkedCase> {};

    TEST_P (ETorkWorkedValues, FromAPreparationAt44100)
    {
        const auto& c = GetParam();
        Prepared p;
        setValue (p.e.getType(), c.type);
        setValue (p.e.knee, c.knee);
        // Two samples with both lanes set to x, so each case checks the first two outputs of a
        // fresh clipper on each lane.
        SSE2Buffer block (2);
        block[0] = block[1] = Vec2d::broadcast (c.x);
        p.e.process (&block, p.e.getStateStorage());
        // At threshold 0 the outputs follow LaneModel's formulas. Classic with knee 0.5 and x = 2
        // gives 0.5 + 0.5·tanh(3) ≈ 0.9975274 on every sample, since it keeps no state.
        EXPECT_NEAR (block[0].get0(), c.first0, 5e-8);
        EXPECT_NEAR (block[0].get1(), c.first1, 5e-8);
        EXPECT_NEAR (block[1].get0(), c.second0, 5e-8);
        EXPECT_NEAR (block[1].get1(), c.second1, 5e-8);
    }

    // The power curves use x = 1, where |x|^p is 1 and the output is tanhCF(1)^(1/p): clean
    // reaches p ≈ 3.5 on its first sample, cleanII p ≈ 3.487 and glassy p ≈ 5.56. Noisy's two
    // lanes differ because the noise state holds a separate value per lane.
    INSTANTIATE_TEST_SUITE_P (Clipper, ETorkWorkedValues, ::testing::Values (
        WorkedCase { "classic", 0, 0.5, 2.0, 0.9975274, 0.9975274, 0.9975274, 0.9975274 },
        WorkedCase { "noisy", 1, 0.5, 2.0, 0.9969027, 0.9961869, 0.9965931, 0.9952329 },
        WorkedCase { "clean", 2, 0.0, 1.0, 0.9251359, 0.9251359, 0.9251385, 0.9251385 },
        WorkedCase { "cleanII", 3, 0.0, 1.0, 0.9248792, 0.9248792, 0.9251359, 0.9251359 },
        WorkedCase { "glassy", 4, 0.0, 1.0, 0.9522342, 0.9522342, 0.9494210, 0.9494210 }),
        [] (const auto& info) { return std::string (info.param.name); });

    // ---- a change of curve while the shared envelope holds the old curve's state ----

    struct CurveChange { int from, to; std::string signal; int exponent; };
    // Gives gtest a readable description of a case when it fails.
    void PrintTo (const CurveChange& c, std::ostream* os) { *os << c.from << "->" << c.to << " " << c.signal << " 2^" << c.exponent; }

    // Every ordered pair of distinct curves, each with three signals at 1x and 8x: 5 × 4 × 3 × 2 =
    // 120 cases.
    std::vector<CurveChange> everyCurveChange()
    {
        std::vector<CurveChange> cases;
        for (int from = 0; from < 5; ++from)
            for (int to = 0; to < 5; ++to)
                for (const char* signal : { "positive", "negative", "dc" })
                    for (int exponent : { 0, 3 })
                        if (from != to)
                            cases.push_back ({ from, to, signal, exponent });
        return cases;
    }

    class ETorkCurveChange : public ::testing::TestWithParam<CurveChange> {};

    TEST_P (ETorkCurveChange, NeverGivesMoreThanTheNewCurvesStaticMaximumAfterMakeup)
    {
        // "glassy" keeps a signed mean in the envelope the other curves share: a level
        // curve reading a negative one got p <= 0 (outputs of 100 and more, or inf).
        const auto& c = GetParam();
        Prepared p (48000.0, c.exponent, 0);
        setValue (p.e.threshold, -12.0);
        const double gain = std::pow (10.0, -12.0 / 20.0); // every curve stays within ±1 × gain
        // The block settings' rate is the rate the curves run at, which includes the oversampling
        // factor.
        const double rate = p.e.getBlockSettings().rate;

        // The positive and negative signals swing between 0.25 and 0.95 in magnitude. dc is a
        // constant -0.3, which drives glassy's signed mean below zero.
        auto input = [&] (int i) {
            const double sine = std::sin (2.0 * juce::MathConstants<double>::pi * 50.0 * i / rate);
            if (c.signal == "dc")
                return -0.3;
            const double level = 0.6 + 0.35 * sine;
            return c.signal == "positive" ? level : -level;
        };

        constexpr int blockLength = 256;
        for (int block = 0, i = 0; block < 16; ++block)
        {
            // The first eight blocks build the old curve's envelope, and the last eight run the
            // new curve on top of it.
            setValue (p.e.getType(), block < 8 ? c.from : c.to);
            SSE2Buffer b (blockLength);
            for (int s = 0; s < blockLength; ++s, ++i)
                b[s] = Vec2d (input (i), 0.5 * input (i));
            p.e.process (&b, p.e.getStateStorage());
            for (int s = 0; s < blockLength; ++s)
                for (double y : { b[s].get0(), b[s].get1() })
                {
                    ASSERT_TRUE (std::isfinite (y)) << "block " << block << " sample " << s;
                    ASSERT_LE (std::abs (y), gain) << "block " << block << " sample " << s;
                }
        }
    }

    INSTANTIATE_TEST_SUITE_P (Clipper, ETorkCurveChange, ::testing::ValuesIn (everyCurveChange()),
        [] (const auto& info) {
            // Names read like classic_to_noisy_positive_x8, where the factor is 2^exponent.
            return std::string (cliptest::curveName (info.param.from)) + "_to_" + cliptest::curveName (info.param.to)
                   + "_" + info.param.signal + "_x" + std::to_string (1 << info.param.exponent);
        });

    TEST (ETork, EveryResetRestartsTheNoiseFromItsSeed)
    {
        Prepared p;
        setValue (p.e.getType(), 1);
        // Noisy with a full knee; in LaneModel the noise term scales with k / 2, so knee 1 gives
        // it the most weight.
        setValue (p.e.knee, 1.0);
        auto run = [&] {
            SSE2Buffer block (64);
            for (int i = 0; i < 64; ++i)
                block[i] = Vec2d::broadcast (1.5);
            p.e.process (&block, p.e.getStateStorage());
            // The last of 64 samples of a constant 1.5, taken after the noise has advanced through
            // the whole block.
            return block[63].get0();
        };
        const double first = run();
        EXPECT_NE (run(), first); // the noise has moved on
        p.e.reset (44100.0);
        // reset (44100.0) must put the noise back at its seed, so the same block repeats the first
        // result exactly.
        EXPECT_EQ (run(), first);
        // After the reset and one block, the kernel's noise must equal the seed stepped once per
        // sample, 64 times.
        EXPECT_EQ (p.e.getKernel().getNoiseState().get0(), [] {
            auto x = noisemap::seed();
            for (int i = 0; i < 64; ++i) x = noisemap::step (x);
            return x.get0();
        }());
    }

    struct StagingCase { const char* name; bool monitor, autoGain; double makeupDb, ceilingDb, thresholdDb, expectedDb; };
    class ETorkGainStaging : public ::testing::TestWithParam<StagingCase> {};

    TEST_P (ETorkGainStaging, AFullyClippedSignalLeavesAtTheChosenLevel)
    {
        const auto& c = GetParam();
        Prepared p;
        setValue (p.e.getType(), 0);
        setValue (p.e.threshold, c.thresholdDb);
        setValue (p.e.makeup, c.makeupDb);
        setValue (p.e.getCeiling(), c.ceilingDb);
        setValue (p.e.monitor, c.monitor ? 1 : 0);
        setValue (p.e.autoGain, c.autoGain ? 1 : 0);
        // Constant ±0.99 is above every threshold used, so classic with its default knee of 0
        // holds the signal at the threshold level.
        juce::AudioBuffer<float> b (2, 8);
        for (int s = 0; s < 8; ++s)
            b.setSample (0, s, 0.99f), b.setSample (1, s, -0.99f);
        p.e.processBlock (b);
        // The last sample is checked, with the opposite sign on the right channel.
        const float expected = (float) std::pow (10.0, c.expectedDb / 20.0);
        EXPECT_FLOAT_EQ (b.getSample (0, 7), expected);
        EXPECT_FLOAT_EQ (b.getSample (1, 7), -expected);
    }

    // Traced: a -12 dB threshold plus 6 dB makeup gives -6 dB. autoGain puts the output at the -3
    // dB ceiling instead. Monitor gives the threshold level, -12 or -20 dB, ignoring makeup,
    // ceiling and autoGain.
    INSTANTIATE_TEST_SUITE_P (Clipper, ETorkGainStaging, ::testing::Values (
        StagingCase { "threshold_times_makeup", false, false, 6, -3, -12, -6 },
        StagingCase { "ceiling_with_autoGain", false, true, 6, -3, -12, -3 },
        StagingCase { "threshold_while_monitoring", true, false, 6, -3, -12, -12 },
        StagingCase { "monitor_wins_over_autoGain", true, true, 18, -1, -20, -20 }),
        [] (const auto& info) { return std::string (info.param.name); });

    TEST (ETork, HardClipAtTwiceTheThresholdFeedsARatioOfTwo)
    {
        Prepared p;
        setValue (p.e.getType(), 0);
        // A threshold of 20·log10(0.25) ≈ -12.04 dB puts the clip level at 0.25, half the 0.5
        // input.
        setValue (p.e.threshold, 20.0 * std::log10 (0.25));
        juce::AudioBuffer<float> source (2, 16), b;
        for (int s = 0; s < 16; ++s)
            source.setSample (0, s, 0.5f), source.setSample (1, s, -0.5f);
        b.makeCopyOf (source);
        p.e.processBlock (b);
        EXPECT_FLOAT_EQ (b.getSample (0, 3), 0.25f);
        // The meter's peak is the input over the clip level: 0.5 / 0.25 = 2 on both channels.
        EXPECT_DOUBLE_EQ (p.e.getMeter().getLevels().getPeak (0), 2.0);
        EXPECT_DOUBLE_EQ (p.e.getMeter().getLevels().getPeak (1), 2.0);
        // Sixty blocks, each followed by a timer tick, let the reading settle.
        for (int i = 0; i < 60; ++i)
        {
            b.makeCopyOf (source);
            p.e.processBlock (b);
            p.e.getMeter().timerCallback();
        }
        // Parameter 6 is reduction in dB, here 20·log10(2) ≈ 6.0206.
        EXPECT_NEAR (p.e.getParameters()[6]->getValue(), 6.0206, 1e-3);
    }

    // A state file may hold values outside a parameter's range (they are read unclamped);
    // the audio must still be what the nearest end of the range gives, never inf.
    struct StoredCase { const char* name; int type; bool autoGain; const char* parameter; double stored, end; };
    void PrintTo (const StoredCase& c, std::ostream* os) { *os << c.name; }
    class ETorkStoredOutOfRange : public ::testing::TestWithParam<StoredCase> {};

    TEST_P (ETorkStoredOutOfRange, PlaysAsTheNearestEndOfTheRange)
    {
        const auto& c = GetParam();
        auto render = [&c] (double value)
        {
            // Each render builds its own clipper, so both renders start from identical state and
            // can be compared sample for sample.
            Prepared p;
            setValue (p.e.getType(), c.type);
            setValue (p.e.threshold, -6.0);
            setValue (p.e.knee, 0.3);
            setValue (p.e.autoGain, c.autoGain ? 1 : 0);
            for (auto* parameter : p.e.getParameters())
                if (parameter->getName() == c.parameter)
                {
                    // Writing the parameter's own XML and reading it back with the value replaced
                    // stores it without clamping, as the next check confirms.
                    auto xml = parameter->createParameterXml ({}, XmlAble::fullState);
                    xml->setAttribute (ids::value, value);
                    parameter->readFromXml (*xml, XmlAble::fullState, nullptr, {});
                    EXPECT_EQ (parameter->getValue(), value);
                }
            juce::AudioBuffer<float> b (2, 64);
            for (int s = 0; s < 64; ++s)
                b.setSample (0, s, 0.9f * (float) std::sin (0.3 * s)), b.setSample (1, s, 0.4f * (float) std::cos (0.2 * s));
            p.e.processBlock (b);
            return b;
        };

        // The out-of-range render must equal the render at the range end bit for bit.
        const auto stored = render (c.stored), atEnd = render (c.end);
        for (int ch = 0; ch < 2; ++ch)
            for (int s = 0; s < 64; ++s)
                ASSERT_EQ (stored.getSample (ch, s), atEnd.getSample (ch, s)) << "channel " << ch << " sample " << s;
    }

    // The cases cover makeup above and below its range, ceiling above while autoGain uses it,
    // threshold below, and knee on both sides, spread over classic, clean and glassy.
    INSTANTIATE_TEST_SUITE_P (Clipper, ETorkStoredOutOfRange, ::testing::Values (
        StoredCase { "makeupFarAbove", 0, false, "makeup", 5000.0, 24.0 },
        StoredCase { "makeupBelow", 2, false, "makeup", -40.0, 0.0 },
        StoredCase { "ceilingAboveWithAutoGain", 0, true, "ceiling", 5000.0, 0.0 },
        StoredCase { "thresholdBelow", 4, false, "threshold", -300.0, -24.0 },
        StoredCase { "kneeAboveOne", 2, false, "knee", 3.0, 1.0 },
        StoredCase { "kneeBelowZero", 0, false, "knee", -2.0, 0.0 }),
        [] (const auto& info) { return std::string (info.param.name); });

    TEST (ETork, SilenceShowsNoReduction)
    {
        // Each curve gets a fresh clipper, and after 20 silent blocks and ticks the reduction must
        // be exactly zero.
        for (int type = 0; type < 5; ++type)
        {
            Prepared p;
            setValue (p.e.getType(), type);
            juce::AudioBuffer<float> b (2, 64);
            b.clear();
            for (int i = 0; i < 20; ++i)
            {
                p.e.processBlock (b);
                p.e.getMeter().timerCallback();
            }
            EXPECT_EQ (p.e.getParameters()[6]->getValue(), 0.0) << type;
        }
    }

    TEST (ETork, BypassLeavesTheInputStageOutputAndLetsTheMeterFall)
    {
        Prepared p;
        setValue (p.e.getType(), 0);
        setValue (p.e.threshold, -12.0);
        for (int i = 0; i < 60; ++i)
        {
            juce::AudioBuffer<float> loud (2, 64);
            for (int s = 0; s < 64; ++s)
                loud.setSample (0, s, 0.9f), loud.setSample (1, s, 0.9f);
            p.e.processBlock (loud);
            p.e.getMeter().timerCallback();
        }
        const double before = p.e.getMeter().getLevels().getHeld (0);
        // The held reading is the input over the clip level in dB: 20·log10(0.9 / 10^-0.6) =
        // 20·log10(0.9) + 12 ≈ 11.08.
        EXPECT_NEAR (before, 20.0 * std::log10 (0.9 / std::pow (10.0, -0.6)), 1e-6);

        setValue (p.e.bypass, 1.0);
        juce::AudioBuffer<float> b (2, 64);
        for (int s = 0; s < 64; ++s)
            b.setSample (0, s, 0.9f * (float) std::sin (s * 0.3)), b.setSample (1, s, -0.7f);
        // A copy of the input, kept so each bypassed block can be compared against it.
        const auto input = b;
        for (int i = 0; i < 3; ++i)
        {
            auto block = input;
            p.e.processBlock (block);
            for (int c = 0; c < 2; ++c)
                for (int s = 0; s < 64; ++s)
                    ASSERT_EQ (block.getSample (c, s), input.getSample (c, s));
            p.e.getMeter().timerCallback();
        }
        // The three ticks taken while bypassed must lower the held reading.
        EXPECT_LT (p.e.getMeter().getLevels().getHeld (0), before);
    }

    TEST (ETork, MonoSendsTheClippedLeftChannelToBothOutputs)
    {
        Prepared p;
        setValue (p.e.getType(), 0);
        setValue (p.e.getMonoParameter(), 1.0);
        juce::AudioBuffer<float> b (2, 8);
        for (int s = 0; s < 8; ++s)
            b.setSample (0, s, 2.0f), b.setSample (1, s, 0.1f);
        p.e.processBlock (b);
        // The left channel's 2.0, clipped at threshold 0 with knee 0, gives 1.0 on both outputs;
        // the right channel's 0.1 is ignored.
        EXPECT_EQ (b.getSample (0, 5), 1.0f);
        EXPECT_EQ (b.getSample (1, 5), 1.0f);
    }

    TEST (ETork, OutputRecoversAfterNonFiniteInput)
    {
        // A clipper fed NaN and infinities must afterwards match one fed silence instead.
        Prepared hit (44100.0, 3, 0), clean (44100.0, 3, 0);
        for (auto* e : { &hit.e, &clean.e })
            setValue (e->getType(), 2);
        juce::AudioBuffer<float> bad (2, 64), silent (2, 64);
        bad.clear();
        silent.clear();
        // One NaN on the left and one infinity on the right, in an otherwise silent block.
        bad.setSample (0, 3, std::numeric_limits<float>::quiet_NaN());
        bad.setSample (1, 9, std::numeric_limits<float>::infinity());
        hit.e.processBlock (bad);
        clean.e.processBlock (silent);

        for (int block = 0; block < 4; ++block)
        {
            juce::AudioBuffer<float> a (2, 64), b (2, 64);
            for (int s = 0; s < 64; ++s)
                for (auto* x : { &a, &b })
                    x->setSample (0, s, (float) std::sin (0.1 * (s + 64 * block))), x->setSample (1, s, 0.3f);
            hit.e.processBlock (a);
            clean.e.processBlock (b);
            for (int c = 0; c < 2; ++c)
                for (int s = 0; s < 64; ++s)
                {
                    ASSERT_TRUE (std::isfinite (a.getSample (c, s)));
                    // Exact equality: nothing from the bad block may remain in any filter or
                    // envelope.
                    ASSERT_EQ (a.getSample (c, s), b.getSample (c, s));
                }
        }
    }

    struct ExtremeCase { const char* name; int exponent, filterType; };
    void PrintTo (const ExtremeCase& c, std::ostream* os) { *os << c.name; }
    class ETorkFloatExtremes : public ::testing::TestWithParam<ExtremeCase> {};

    TEST_P (ETorkFloatExtremes, WithTheDrySignalTheOutputStaysFinite)
    {
        // Full-scale float steps through the filters overshoot the float range on the dry
        // path; the output saturates at the largest float instead of becoming infinite.
        Prepared p (44100.0, GetParam().exponent, GetParam().filterType);
        // A dry value of 1 selects the dry path the comment above describes.
        setValue (p.e.getDryParameter(), 1.0);
        const float big = std::numeric_limits<float>::max();
        for (int block = 0; block < 4; ++block)
        {
            juce::AudioBuffer<float> b (2, 64);
            for (int s = 0; s < 64; ++s)
            {
                // A square wave at the largest float that switches sign every five samples, with
                // the right channel inverted.
                const float v = (s / 5) % 2 == 0 ? big : -big;
                b.setSample (0, s, v);
                b.setSample (1, s, -v);
            }
            p.e.processBlock (b);
            for (int c = 0; c < 2; ++c)
                for (int s = 0; s < 64; ++s)
                    ASSERT_TRUE (std::isfinite (b.getSample (c, s))) << "block " << block << " channel " << c << " sample " << s;
        }
    }

    // The cases are 1x, 8x with the halfband and linear-phase filters, and 64x halfband.
    INSTANTIATE_TEST_SUITE_P (Clipper, ETorkFloatExtremes, ::testing::Values (
        ExtremeCase { "x1", 0, 0 }, ExtremeCase { "x8_halfband", 3, 0 }, ExtremeCase { "x8_linearPhase", 3, 1 },
        ExtremeCase { "x64_halfband", 6, 0 }),
        [] (const auto& info) { return std::string (info.param.name); });

    TEST (ETork, CurvesRunAtTheOversampledRate)
    {
        Prepared p (48000.0, 2, 1);
        // 48 kHz at exponent 2 runs the curves at 4 × 48000 = 192000 Hz.
        EXPECT_EQ (p.e.getBlockSettings().rate, 192000.0);
        Prepared low (32000.0);
        EXPECT_EQ (low.e.getBlockSettings().rate, 32000.0);
        // cleanII at 32 kHz, where LaneModel's 43659 / fs exceeds 1 and the min holds c at 1. b is
        // processed in place ten times, so each pass after the first clips the previous output,
        // and the right channel's 2.5 must stay within ±1.
        setValue (low.e.getType(), 3);
        juce::AudioBuffer<float> b (2, 256);
        for (int s = 0; s < 256; ++s)
            b.setSample (0, s, (float) std::sin (s * 0.7) * 3.0f), b.setSample (1, s, 2.5f);
        for (int i = 0; i < 10; ++i)
            low.e.processBlock (b);
        for (int s = 0; s < 256; ++s)
            ASSERT_LE (std::abs (b.getSample (1, s)), 1.0f);
    }

    TEST (ETork, StateRoundTripsInFullAndPresetMode)
    {
        ETork source;
        setValue (source.threshold, -9.5);
        setValue (source.knee, 0.3);
        setValue (source.getType(), 4);
        setValue (source.getCeiling(), -2.0);
        // Ratio exponent 3, an 8x oversampler.
        setValue (source.getRealtimeOversampler().getRatioParameter(), 3);
        juce::XmlElement saved ("product");
        source.writeXml (saved, XmlAble::fullState);

        for (int mode : { (int) XmlAble::fullState, (int) XmlAble::preset })
        {
            ETork target;
            target.readXml (saved, mode, nullptr);
            EXPECT_EQ (target.threshold.getValue(), -9.5);
            EXPECT_EQ (target.knee.getValue(), 0.3);
            EXPECT_EQ (target.getType().getValue(), 4.0);
            EXPECT_EQ (target.getCeiling().getValue(), -2.0);
            // The oversampling factor comes back only from the full state; a preset read leaves
            // the target at 1x while the other values return in both modes.
            EXPECT_EQ (target.getRealtimeOversampler().getFactor(), mode == XmlAble::fullState ? 8 : 1);
        }
    }
}
