/*
 * Checks each clipping curve of ClipperKernel against closed-form expectations: exact hard
 * clipping, tanh at full knee, the continued fraction for clean at full knee, and the levels that
 * constant inputs settle on. A second group runs over every curve type from 0 to 4. It covers
 * silence, finite and bounded output for extreme input, repeatable output after reset, and output
 * that does not depend on how a block is split. Further tests pin the sample-rate coefficients and
 * their clamp at low rates, the handling of out-of-range types, the envelope carried across a type
 * change, and the gain chosen by ClipperSettings::outputGainFor. Each kernel is reset from
 * noisemap::seed() before use, so runs repeat bit for bit.
 */
#include "dsp/ClipperKernel.h"
#include "dsp/ClipperTestSupport.h"
#include "dsp/ClipperMath.h"
#include "dsp/NoiseMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace
{
    using cliptest::curveName;
    using cliptest::settingsFor;

    /** Runs a constant input through a fresh kernel and returns the last output vector. */
    Vec2d settle (ClipperKernel& kernel, const ClipperSettings& s, Vec2d x, int samples)
    {
        // The kernel keeps its state across calls, so the result depends on what it processed
        // before, despite what the doc comment says. The type-change test relies on this by
        // calling it twice on one kernel. samples must be at least 1, or back() has no element to
        // return.
        std::vector<Vec2d> block ((size_t) samples, x);
        kernel.process (block.data(), samples, s);
        return block.back();
    }

    // With knee 0 and threshold 0.5, an input of 1.0 is twice the threshold. It is clipped to full
    // scale and then scaled by the output gain: 1.0 gives 0.7 and -1.0 gives -0.7. The returned
    // ratio is the scaled input over the clipped output, 2/1 = 2, which is 20·log10 2 ≈ 6.02 dB.
    // EXPECT_EQ demands all of these exactly.
    TEST (ClipperCurves, ClassicHardClipAtTwiceTheThresholdGivesExactlyTheGainAndRatioTwo)
    {
        ClipperKernel kernel;
        kernel.reset (noisemap::seed());
        auto s = settingsFor (ClipperKernel::classic, 0.0);
        s.threshold = 0.5;
        s.outputGain = 0.7;
        Vec2d block[] = { Vec2d (1.0, -1.0) };
        const double ratio = kernel.process (block, 1, s);
        EXPECT_EQ (block[0].get0(), 0.7);
        EXPECT_EQ (block[0].get1(), -0.7);
        EXPECT_EQ (ratio, 2.0);
        EXPECT_NEAR (20.0 * std::log10 (ratio), 6.02, 0.005);
    }

    // Lane 1 carries -x/2, so each pass checks two different arguments. x steps by 0.37 from -6,
    // so it never lands exactly on 0. The bound is 2e-15 of the expected magnitude.
    TEST (ClipperCurves, ClassicWithFullKneeIsTheHyperbolicTangent)
    {
        ClipperKernel kernel;
        kernel.reset (noisemap::seed());
        const auto s = settingsFor (ClipperKernel::classic, 1.0);
        for (double x = -6.0; x <= 6.0; x += 0.37)
        {
            Vec2d block[] = { Vec2d (x, -x * 0.5) };
            kernel.process (block, 1, s);
            EXPECT_NEAR (block[0].get0(), std::tanh (x), 2e-15 * std::abs (std::tanh (x))) << x;
            EXPECT_NEAR (block[0].get1(), std::tanh (-x * 0.5), 2e-15 * std::abs (std::tanh (x * 0.5))) << x;
        }
    }

    TEST (ClipperCurves, NoisyWithZeroKneeIgnoresTheNoiseState)
    {
        // The noise term is scaled by the raw knee: with knee 0 two different noise states
        // must give the same output, bit for bit.
        ClipperKernel a, b;
        a.reset (noisemap::seed());
        // Any state other than the seed would serve here; the two kernels must still agree on
        // every sample.
        b.reset (Vec2d (0.123, 0.987));
        const auto s = settingsFor (ClipperKernel::noisy, 0.0);
        std::mt19937 rng (3);
        std::normal_distribution<double> dist (0.0, 1.5);
        std::vector<Vec2d> x (512), y (512);
        // Gaussian samples with σ 1.5 go well past full scale, so the clipping region is reached.
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = y[i] = Vec2d (dist (rng), dist (rng));
        a.process (x.data(), 512, s);
        b.process (y.data(), 512, s);
        for (size_t i = 0; i < x.size(); ++i)
        {
            ASSERT_EQ (x[i].get0(), y[i].get0()) << i;
            ASSERT_EQ (x[i].get1(), y[i].get1()) << i;
        }
        EXPECT_NE (a.getNoiseState().get0(), b.getNoiseState().get0()); // the map did run
    }

    TEST (ClipperCurves, NoisyWithFullKneeAddsNoiseOnlyAboveHalfScale)
    {
        // Same envelope, different noise: outputs may differ only where |x| > 0.5.
        ClipperKernel a, b;
        a.reset (noisemap::seed());
        b.reset (Vec2d (0.5, 0.25));
        const auto s = settingsFor (ClipperKernel::noisy, 1.0);
        int differing = 0;
        for (int i = 0; i < 400; ++i)
        {
            // The sine advances 0.05 rad per sample, so the 400 samples cover about 20 rad, just
            // over three periods. That puts many samples on each side of 0.5.
            const double x = std::sin (i * 0.05) * 1.2;
            Vec2d blockA[] = { Vec2d::broadcast (x) }, blockB[] = { Vec2d::broadcast (x) };
            a.process (blockA, 1, s);
            b.process (blockB, 1, s);
            if (std::abs (x) <= 0.5)
                ASSERT_EQ (blockA[0].get0(), blockB[0].get0()) << x;
            else if (blockA[0].get0() != blockB[0].get0())
                ++differing;
        }
        // More than 50 differing samples shows that the noise reaches the output above half scale,
        // not only that it stays out below it.
        EXPECT_GT (differing, 50);
    }

    TEST (ClipperCurves, CleanWithFullKneeIsTheContinuedFractionWhateverTheEnvelope)
    {
        // Within the fast shape's accuracy (PowerCurve.h): p = 1 exactly, for any envelope.
        ClipperKernel kernel;
        kernel.reset (noisemap::seed());
        const auto s = settingsFor (ClipperKernel::clean, 1.0);
        // Builds a loud envelope first. At full knee the output must still depend on the input
        // alone.
        settle (kernel, s, Vec2d::broadcast (3.0), 100); // a loud history
        for (double x = -4.0; x <= 4.0; x += 0.25)
        {
            Vec2d block[] = { Vec2d::broadcast (x) };
            kernel.process (block, 1, s);
            const double expected = clippermath::tanhCF (Vec2d::broadcast (x)).get0();
            // The 1e-300 keeps the bound above zero at x = 0, which the 0.25 steps hit exactly.
            // The relative term alone would demand bit equality there.
            EXPECT_NEAR (block[0].get0(), expected, 5e-9 * std::abs (expected) + 1e-300) << x;
        }
    }

    // A constant input level and the output that clean and cleanII settle on for it.
    struct SettledCase { double x, y; };
    class CleanSettled : public ::testing::TestWithParam<SettledCase> {};

    TEST_P (CleanSettled, ConstantInputsSettleOnTheDocumentedLevel)
    {
        for (int type : { ClipperKernel::clean, ClipperKernel::cleanII })
        {
            ClipperKernel kernel;
            kernel.reset (noisemap::seed());
            const auto s = settingsFor (type, 0.0);
            const auto x = GetParam().x;
            // Runs 200 samples with the opposite sign in each lane. The envelope must reach x
            // itself within 1e-12, and the output must be odd, giving -y in lane 1.
            const auto y = settle (kernel, s, Vec2d (x, -x), 200);
            EXPECT_NEAR (kernel.getEnvelopeA().get0(), x, 1e-12) << curveName (type);
            EXPECT_NEAR (kernel.getEnvelopeA().get1(), x, 1e-12) << curveName (type);
            EXPECT_NEAR (y.get0(), GetParam().y, 5e-5) << curveName (type);
            EXPECT_NEAR (y.get1(), -GetParam().y, 5e-5) << curveName (type);
        }
    }

    // The settled level rises and then falls: 0.9251 at 1.0, 0.9998 near 1.4142, 0.9485 at 2 and
    // 0.4639 at 4. Past the peak, a louder steady input gives a quieter output. Each name is
    // x·10000 truncated to an integer, so 2.0 gives x_20000.
    INSTANTIATE_TEST_SUITE_P (Clipper, CleanSettled, ::testing::Values (
        SettledCase { 1.0, 0.9251 }, SettledCase { 1.4142, 0.9998 }, SettledCase { 2.0, 0.9485 }, SettledCase { 4.0, 0.4639 }),
        [] (const auto& info) { return "x_" + std::to_string ((int) (info.param.x * 10000)); });

    // ---- properties every curve shares ----

    class EveryCurve : public ::testing::TestWithParam<int> {};

    // Over 256 zero samples the returned ratio must lie in [0, 1]. Every lane-0 output must stay
    // below 1e-30 in magnitude.
    TEST_P (EveryCurve, SilenceReportsNoGainReduction)
    {
        ClipperKernel kernel;
        kernel.reset (noisemap::seed());
        std::vector<Vec2d> block (256, Vec2d::zero());
        const double ratio = kernel.process (block.data(), 256, settingsFor (GetParam(), 0.3));
        EXPECT_GE (ratio, 0.0);
        EXPECT_LE (ratio, 1.0);
        for (auto v : block)
            ASSERT_LT (std::abs (v.get0()), 1e-30);
    }

    // Lane 0 spans magnitudes from 10^-3 to 10^32 with a random sign, and lane 1 stays within ±3.
    // Four knees, from hard to full, each run at 88 200 Hz on their own reset kernel. The seed 29
    // + type gives each curve a different input.
    TEST_P (EveryCurve, OutputStaysFiniteAndWithinFullScaleForAnyFiniteInput)
    {
        std::mt19937 rng (29 + GetParam());
        std::uniform_real_distribution<double> exponent (-3.0, 32.0), unit (-1.0, 1.0);
        for (double knee : { 0.0, 0.01, 0.5, 1.0 })
        {
            ClipperKernel kernel;
            kernel.reset (noisemap::seed());
            const auto s = settingsFor (GetParam(), knee, 88200.0);
            std::vector<Vec2d> block (2048);
            for (auto& v : block)
                v = Vec2d (unit (rng) * std::pow (10.0, exponent (rng)), unit (rng) * 3.0);
            const double ratio = kernel.process (block.data(), (int) block.size(), s);
            EXPECT_TRUE (std::isfinite (ratio));
            for (auto v : block)
            {
                ASSERT_TRUE (std::isfinite (v.get0()) && std::isfinite (v.get1())) << "knee " << knee;
                ASSERT_LE (std::abs (v.get0()), 1.0) << "knee " << knee;
                ASSERT_LE (std::abs (v.get1()), 1.0) << "knee " << knee;
            }
        }
    }

    // The input is built once, before either run, so both passes see identical samples. The second
    // reset must restore every piece of state that affects output, so that all 300 samples match
    // bit for bit.
    TEST_P (EveryCurve, ResetRestartsTheSameSequence)
    {
        ClipperKernel kernel;
        const auto s = settingsFor (GetParam(), 0.5);
        std::vector<Vec2d> input (300);
        for (size_t i = 0; i < input.size(); ++i)
            input[i] = Vec2d (std::sin ((double) i * 0.1) * 2.0, std::cos ((double) i * 0.07) * 1.5);

        kernel.reset (noisemap::seed());
        auto first = input;
        kernel.process (first.data(), 300, s);
        kernel.reset (noisemap::seed());
        auto second = input;
        kernel.process (second.data(), 300, s);
        for (size_t i = 0; i < input.size(); ++i)
        {
            ASSERT_EQ (first[i].get0(), second[i].get0()) << i;
            ASSERT_EQ (first[i].get1(), second[i].get1()) << i;
        }
    }

    TEST_P (EveryCurve, HowABlockIsSplitChangesNoBit)
    {
        // The power curves work in runs of vectors: a split anywhere must give the same bits.
        const auto s = settingsFor (GetParam(), 0.2, 96000.0);
        std::vector<Vec2d> whole (3000);
        for (size_t i = 0; i < whole.size(); ++i)
            whole[i] = Vec2d (std::sin ((double) i * 0.013) * 3.0, std::cos ((double) i * 0.021) * 0.8 - 0.3);
        auto split = whole;

        ClipperKernel a, b;
        a.reset (noisemap::seed());
        b.reset (noisemap::seed());
        a.process (whole.data(), (int) whole.size(), s);
        std::mt19937 rng (37);
        std::uniform_int_distribution<int> length (1, 100);
        // Cuts the same input into random runs of 1 to 100 samples, the last cut to what remains.
        // The runs go to a second kernel that started from the same reset.
        for (int done = 0; done < (int) split.size();)
        {
            const int n = std::min (length (rng), (int) split.size() - done);
            b.process (split.data() + done, n, s);
            done += n;
        }
        for (size_t i = 0; i < whole.size(); ++i)
        {
            ASSERT_EQ (whole[i].get0(), split[i].get0()) << i;
            ASSERT_EQ (whole[i].get1(), split[i].get1()) << i;
        }
        // Besides the samples, the envelope left after the last run must also be identical.
        EXPECT_EQ (a.getEnvelopeA().get0(), b.getEnvelopeA().get0());
    }

    // The parameters 0 to 4 are the curve types, and each instantiation is named by curveName.
    INSTANTIATE_TEST_SUITE_P (Clipper, EveryCurve, ::testing::Range (0, 5),
                              [] (const auto& info) { return std::string (curveName (info.param)); });

    // ---- the envelope coefficient at low rates ----

    class LowRate : public ::testing::TestWithParam<std::tuple<int, double>> {};

    TEST_P (LowRate, EnvelopeStaysWithinTheInputAndOutputFinite)
    {
        // Unlimited, 43659/rate exceeds 1 below 43 659 Hz and the envelope grows without
        // bound below about 21 830 Hz.
        const auto [type, rate] = GetParam();
        ClipperKernel kernel;
        kernel.reset (noisemap::seed());
        const auto s = settingsFor (type, 0.0, rate);
        std::mt19937 rng (31);
        std::uniform_real_distribution<double> dist (-4.0, 4.0);
        // Runs 40 blocks of 512 uniform samples in ±4. With the coefficient clamped, the envelope
        // fed from these inputs must never pass 4 in either lane.
        for (int b = 0; b < 40; ++b)
        {
            std::vector<Vec2d> block (512);
            for (auto& v : block)
                v = Vec2d (dist (rng), dist (rng));
            kernel.process (block.data(), 512, s);
            for (auto v : block)
                ASSERT_TRUE (std::abs (v.get0()) <= 1.0 && std::abs (v.get1()) <= 1.0) << v.get0();
            ASSERT_LE (kernel.getEnvelopeA().get0(), 4.0);
            ASSERT_LE (kernel.getEnvelopeA().get1(), 4.0);
        }
        // All three rates lie below 43 659 Hz, so the coefficient must be clamped to exactly 1.
        EXPECT_EQ (ClipperKernel::cleanCoefficient (rate), 1.0);
    }

    // Runs clean and cleanII at 8, 16 and 32 kHz. Each name is the curve name, an underscore and
    // the integer rate.
    INSTANTIATE_TEST_SUITE_P (Clipper, LowRate, ::testing::Combine (
        ::testing::Values ((int) ClipperKernel::clean, (int) ClipperKernel::cleanII),
        ::testing::Values (8000.0, 16000.0, 32000.0)),
        [] (const auto& info) {
            return std::string (curveName (std::get<0> (info.param))) + "_" + std::to_string ((int) std::get<1> (info.param));
        });

    // Above the clamp, cleanCoefficient follows 43659/rate: 43659/44100 = 0.99, and each doubling
    // of the rate halves it, to 0.495 and then 0.2475. At a rate of 0 both coefficients must come
    // back as exactly 1.
    TEST (ClipperCurves, RateCoefficientsMatchTheirFormulasAboveTheLimit)
    {
        EXPECT_DOUBLE_EQ (ClipperKernel::cleanCoefficient (44100.0), 0.99);
        EXPECT_DOUBLE_EQ (ClipperKernel::cleanCoefficient (88200.0), 0.495);
        EXPECT_DOUBLE_EQ (ClipperKernel::cleanCoefficient (176400.0), 0.2475);
        EXPECT_DOUBLE_EQ (ClipperKernel::noisyCoefficient (44100.0), 0.01);
        EXPECT_EQ (ClipperKernel::noisyCoefficient (0.0), 1.0);
        EXPECT_EQ (ClipperKernel::cleanCoefficient (0.0), 1.0);
    }

    // Types 5 and -1 lie just outside 0 to 4. process must return 0, leave the sample as it was
    // and keep the envelope that the glassy run left. The block is checked only after both calls
    // have seen it.
    TEST (ClipperCurves, UnknownCurveLeavesBlockAndStateAlone)
    {
        ClipperKernel kernel;
        kernel.reset (noisemap::seed());
        settle (kernel, settingsFor (ClipperKernel::glassy, 0.0), Vec2d::broadcast (0.8), 10);
        const auto envelope = kernel.getEnvelopeA();
        Vec2d block[] = { Vec2d (3.0, -2.0) };
        EXPECT_EQ (kernel.process (block, 1, settingsFor (5, 0.0)), 0.0);
        EXPECT_EQ (kernel.process (block, 1, settingsFor (-1, 0.0)), 0.0);
        EXPECT_EQ (block[0].get0(), 3.0);
        EXPECT_EQ (block[0].get1(), -2.0);
        EXPECT_EQ (kernel.getEnvelopeA().get0(), envelope.get0());
    }

    // 50 samples at 2.0 leave the shared envelope at 2. One glassy sample at 0.5 must then move it
    // to 1.950005.
    TEST (ClipperCurves, CurvesShareEnvelopeAAcrossATypeChange)
    {
        ClipperKernel kernel;
        kernel.reset (noisemap::seed());
        settle (kernel, settingsFor (ClipperKernel::clean, 0.0), Vec2d::broadcast (2.0), 50);
        // "glassy" starts from the envelope "clean" left: (1 - 0.03333)·2 + 0.03333·0.5.
        settle (kernel, settingsFor (ClipperKernel::glassy, 0.0), Vec2d::broadcast (0.5), 1);
        EXPECT_NEAR (kernel.getEnvelopeA().get0(), (1 - 0.03333) * 2.0 + 0.03333 * 0.5, 1e-12);
    }

    // ---- gain staging ----

    struct GainCase { const char* name; bool monitor, autoGain; double expected; };
    // name labels the instantiation, and monitor and autoGain pick the branch. expected is the
    // gain for threshold 0.5, ceiling 0.9 and makeup 3.
    class GainStaging : public ::testing::TestWithParam<GainCase> {};

    // Makeup alone gives threshold·makeup = 0.5·3 = 1.5. autoGain gives the ceiling, 0.9. monitor
    // gives the threshold, 0.5.
    TEST_P (GainStaging, ChoosesTheOutputGain)
    {
        const auto& c = GetParam();
        const double threshold = 0.5, ceiling = 0.9, makeup = 3.0;
        EXPECT_DOUBLE_EQ (ClipperSettings::outputGainFor (c.monitor, c.autoGain, threshold, ceiling, makeup), c.expected);
        // While monitoring, makeup and ceiling play no part.
        if (c.monitor)
        {
            // Flips autoGain and swaps in ceiling 0.1 and makeup 7; the result must still equal
            // the threshold.
            EXPECT_DOUBLE_EQ (ClipperSettings::outputGainFor (true, ! c.autoGain, threshold, 0.1, 7.0), threshold);
        }
    }

    // The monitor_over_autoGain case shows that monitoring wins when both flags are set.
    INSTANTIATE_TEST_SUITE_P (Clipper, GainStaging, ::testing::Values (
        GainCase { "makeup", false, false, 1.5 },
        GainCase { "ceiling", false, true, 0.9 },
        GainCase { "monitor", true, false, 0.5 },
        GainCase { "monitor_over_autoGain", true, true, 0.5 }),
        [] (const auto& info) { return std::string (info.param.name); });
}
