/*
 * Tests ClipperKernel::process sample by sample against fixed numbers and against a plain
 * reference. Fixed cases pin the first two outputs after a reset at 44 100 Hz to seven digits. A
 * second group runs random blocks through the kernel and through cliptest::LaneModel, one model
 * per lane. The models get the same inputs divided by the threshold, and every sample and each
 * block's returned ratio are compared. A third group sweeps clean, cleanII and glassy over knee,
 * threshold and rate with long test signals, bounding their error against the model relative to
 * the peak output.
 */
#include "dsp/ClipperKernel.h"
#include "dsp/ClipperTestSupport.h"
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

    // Returns the kernel by value. The reset to noisemap::seed() gives the fixed starting state
    // that the worked values assume.
    ClipperKernel freshKernel()
    {
        ClipperKernel k;
        k.reset (noisemap::seed());
        return k;
    }

    // ---- the worked values: from a reset at 44 100 Hz, the same input in both lanes ----

    struct WorkedCase
    {
        const char* name;
        int type;
        // x is fed twice, as the first sample and then the second, with the same value in both
        // lanes.
        double knee, x;
        double first0, first1, second0, second1; // y per sample and lane
        double firstRatio;                       // 0: not checked
    };

    class WorkedValues : public ::testing::TestWithParam<WorkedCase> {};

    // The two samples go through separate process calls, so the state carried between calls is
    // part of what is checked. Only the first call's ratio is compared.
    TEST_P (WorkedValues, FirstTwoSamplesMatchToSevenDigits)
    {
        const auto& c = GetParam();
        auto kernel = freshKernel();
        const auto s = settingsFor (c.type, c.knee);

        Vec2d first[1] = { Vec2d::broadcast (c.x) };
        const double ratio = kernel.process (first, 1, s);
        Vec2d second[1] = { Vec2d::broadcast (c.x) };
        kernel.process (second, 1, s);

        EXPECT_NEAR (first[0].get0(), c.first0, 5e-8);
        EXPECT_NEAR (first[0].get1(), c.first1, 5e-8);
        EXPECT_NEAR (second[0].get0(), c.second0, 5e-8);
        EXPECT_NEAR (second[0].get1(), c.second1, 5e-8);
        // A firstRatio of 0 skips the check, as the knee-0 cases do.
        if (c.firstRatio != 0)
        {
            EXPECT_NEAR (ratio, c.firstRatio, 5e-7);
        }
    }

    // For classic, the ratio is input over output: 2/0.9975274 ≈ 2.004958. noisy gives different
    // lanes from one input because the seed differs per lane. cleanII's second sample equals
    // clean's first. glassy at -1 mirrors glassy at +1.
    INSTANTIATE_TEST_SUITE_P (Clipper, WorkedValues, ::testing::Values (
        WorkedCase { "classic_knee_half", 0, 0.5, 2.0, 0.9975274, 0.9975274, 0.9975274, 0.9975274, 2.004958 },
        WorkedCase { "noisy_knee_half", 1, 0.5, 2.0, 0.9969027, 0.9961869, 0.9965931, 0.9952329, 2.007655 },
        WorkedCase { "clean_knee_0", 2, 0.0, 1.0, 0.9251359, 0.9251359, 0.9251385, 0.9251385, 0 },
        WorkedCase { "cleanII_knee_0", 3, 0.0, 1.0, 0.9248792, 0.9248792, 0.9251359, 0.9251359, 0 },
        WorkedCase { "glassy_knee_0", 4, 0.0, 1.0, 0.9522342, 0.9522342, 0.9494210, 0.9494210, 0 },
        WorkedCase { "glassy_knee_0_negative", 4, 0.0, -1.0, -0.9522342, -0.9522342, -0.9494210, -0.9494210, 0 }),
        [] (const auto& info) { return std::string (info.param.name); });

    // ---- every curve against a plain per-lane model built on the library's functions ----

    using cliptest::LaneModel;

    // rate feeds both settingsFor and the model, so the coefficients under test follow it.
    struct ModelCase { int type; double knee; double rate; };

    class AgainstModel : public ::testing::TestWithParam<ModelCase> {};

    TEST_P (AgainstModel, EachLaneFollowsThePlainModelAcrossBlocks)
    {
        const auto& c = GetParam();
        ClipperSettings s = settingsFor (c.type, c.knee, c.rate);
        s.threshold = 0.5;
        s.outputGain = 0.8;

        auto kernel = freshKernel();
        LaneModel right, left; // lane 0, lane 1
        // Each model starts from its own lane of the seed, matching the kernel's reset.
        right.ns = noisemap::seed().get0();
        left.ns = noisemap::seed().get1();

        std::mt19937 rng (23 + c.type);
        std::normal_distribution<double> dist (0.0, 0.6);
        std::uniform_int_distribution<int> blockLength (1, 37);
        // The power curves' fast shape is within 5e-9 of std::pow's, relative (PowerCurve.h).
        const double tolerance = cliptest::isPowerCurve (c.type) ? 5e-9 : 2e-12;
        const double ratioTolerance = cliptest::isPowerCurve (c.type) ? 5e-9 : 1e-9;
        double largestRatio = 0;
        // Draws random blocks of 1 to 37 samples until done reaches 3000, so the last block may
        // take it past 3000.
        for (int done = 0; done < 3000;)
        {
            const int n = blockLength (rng);
            std::vector<Vec2d> block ((size_t) n);
            std::vector<double> in0 ((size_t) n), in1 ((size_t) n);
            for (int i = 0; i < n; ++i)
            {
                in0[(size_t) i] = dist (rng);
                // Within each block, index 3 and every seventh index after it is zero in lane 1,
                // so the zero-output branch of the ratio is reached. Lane 1 otherwise runs twice
                // as loud as lane 0.
                in1[(size_t) i] = i % 7 == 3 ? 0.0 : dist (rng) * 2.0;
                block[(size_t) i] = Vec2d (in0[(size_t) i], in1[(size_t) i]);
            }
            const double ratio = kernel.process (block.data(), n, s);
            double expectedRatio = 0;
            for (int i = 0; i < n; ++i)
            {
                // The model works in threshold units. Its output times the output gain, 0.8, is
                // what the kernel must produce.
                const double x0 = in0[(size_t) i] / 0.5, x1 = in1[(size_t) i] / 0.5;
                const double y0 = right.step (c.type, c.knee, c.rate, x0);
                const double y1 = left.step (c.type, c.knee, c.rate, x1);
                ASSERT_NEAR (block[(size_t) i].get0(), y0 * 0.8, tolerance) << "sample " << done + i;
                ASSERT_NEAR (block[(size_t) i].get1(), y1 * 0.8, tolerance) << "sample " << done + i;
                // The expected ratio is the largest input over output across the block and both
                // lanes. A zero output counts as 1, so silence adds neither reduction nor a
                // division by zero.
                for (auto [x, y] : { std::pair { x0, y0 }, std::pair { x1, y1 } })
                    expectedRatio = std::max (expectedRatio, y == 0 ? 1.0 : x / y);
            }
            // The tolerance is relative, because ratios grow large when the output is small.
            EXPECT_NEAR (ratio, expectedRatio, ratioTolerance * expectedRatio);
            largestRatio = std::max (largestRatio, ratio);
            done += n;
        }
        // Shows that some block went past the threshold.
        EXPECT_GT (largestRatio, 1.0);
    }

    // Each name joins the curve, knee·10 and the rate; type 4 at knee 0.5 and 48 000 Hz ends in
    // _knee5_48000.
    INSTANTIATE_TEST_SUITE_P (Clipper, AgainstModel, ::testing::Values (
        ModelCase { 0, 0.0, 44100 }, ModelCase { 0, 0.3, 44100 }, ModelCase { 0, 1.0, 44100 },
        ModelCase { 1, 0.0, 44100 }, ModelCase { 1, 0.7, 88200 }, ModelCase { 1, 1.0, 352800 },
        ModelCase { 2, 0.0, 44100 }, ModelCase { 2, 0.4, 176400 }, ModelCase { 2, 1.0, 96000 },
        ModelCase { 3, 0.0, 88200 }, ModelCase { 3, 0.6, 44100 },
        ModelCase { 4, 0.0, 44100 }, ModelCase { 4, 0.5, 48000 }, ModelCase { 4, 1.0, 44100 }),
        [] (const auto& info) {
            return std::string (curveName (info.param.type)) + "_knee" + std::to_string ((int) (info.param.knee * 10))
                   + "_" + std::to_string ((int) info.param.rate);
        });

    // ---- the power curves' fast shape against the plain model, over knee, threshold and rate ----

    struct FastCase { int type; double knee, thresholdDb, rate; };
    // Lets GoogleTest print a failing case as its curve, knee, threshold and rate.
    void PrintTo (const FastCase& c, std::ostream* os)
    {
        *os << curveName (c.type) << " knee " << c.knee << " threshold " << c.thresholdDb << " dB at " << c.rate << " Hz";
    }

    class FastShape : public ::testing::TestWithParam<FastCase> {};

    TEST_P (FastShape, StaysWithinOneHundredThousandthOfThePeakOfThePlainModel)
    {
        const auto& c = GetParam();
        // Converts decibels to amplitude: -6 dB gives about 0.501 and -24 dB about 0.063.
        const double threshold = std::pow (10.0, c.thresholdDb / 20.0);
        ClipperSettings s = settingsFor (c.type, c.knee, c.rate);
        s.threshold = threshold;
        // With outputGain equal to the threshold, the output is in input units and compares
        // directly with the model's output times the threshold.
        s.outputGain = threshold;

        auto kernel = freshKernel();
        LaneModel right, left;
        std::mt19937 rng (61 + c.type);
        std::normal_distribution<double> noise (0.0, 0.05);
        std::uniform_int_distribution<int> blockLength (1, 700);

        // Lane 0: a tone swept from -40 to +12 dB FS; lane 1: noise bursts, a DC stretch
        // and silence.
        const int total = 8192;
        std::vector<double> in0 (total), in1 (total);
        for (int i = 0; i < total; ++i)
        {
            // The level follows a raised cosine from -40 dB to +12 dB and back. One cycle takes
            // about 2732 samples, so the 8192 samples hold three.
            const double db = -40.0 + 52.0 * (0.5 - 0.5 * std::cos (i * 0.0023));
            // A 997 Hz tone at the case's rate, plus noise with σ 0.05.
            in0[(size_t) i] = std::pow (10.0, db / 20.0) * std::sin (2.0 * 3.141592653589793 * 997.0 * i / c.rate) + noise (rng);
            // Each 2048-sample period of lane 1 has 300 samples of loud noise (σ 2), 900 of DC at
            // -0.4, 300 of silence, then 548 of quiet noise.
            in1[(size_t) i] = i % 2048 < 300 ? 40.0 * noise (rng) : (i % 2048 < 1200 ? -0.4 : (i % 2048 < 1500 ? 0.0 : noise (rng)));
        }

        double largestError = 0, peak = 0;
        for (int done = 0; done < total;)
        {
            // Blocks of 1 to 700 samples, the last cut to fit.
            const int n = std::min (blockLength (rng), total - done);
            std::vector<Vec2d> block ((size_t) n);
            for (int i = 0; i < n; ++i)
                block[(size_t) i] = Vec2d (in0[(size_t) (done + i)], in1[(size_t) (done + i)]);
            kernel.process (block.data(), n, s);
            for (int i = 0; i < n; ++i)
            {
                const double y0 = threshold * right.step (c.type, c.knee, c.rate, in0[(size_t) (done + i)] / threshold);
                const double y1 = threshold * left.step (c.type, c.knee, c.rate, in1[(size_t) (done + i)] / threshold);
                // The error is absolute and taken over both lanes, as is the peak.
                largestError = std::max ({ largestError, std::abs (block[(size_t) i].get0() - y0), std::abs (block[(size_t) i].get1() - y1) });
                peak = std::max ({ peak, std::abs (y0), std::abs (y1) });
            }
            done += n;
        }
        // A peak above half the threshold means the sweep reached the curve's upper region, so the
        // bound below is not met by silence alone.
        EXPECT_GT (peak, 0.5 * threshold);
        // The bound is 1e-5 of the largest model output, not of each sample.
        EXPECT_LE (largestError, 1e-5 * peak);
    }

    // 3 curves × 4 knees × 4 thresholds × 4 rates = 192 cases.
    std::vector<FastCase> fastCases()
    {
        std::vector<FastCase> cases;
        for (int type : { (int) ClipperKernel::clean, (int) ClipperKernel::cleanII, (int) ClipperKernel::glassy })
            for (double knee : { 0.0, 0.35, 0.8, 1.0 })
                for (double thresholdDb : { 0.0, -6.0, -12.0, -24.0 })
                    for (double rate : { 44100.0, 96000.0, 352800.0, 3072000.0 })
                        cases.push_back ({ type, knee, thresholdDb, rate });
        return cases;
    }

    // Each name uses knee·100, the threshold as positive dB and the rate. glassy at knee 1, -24 dB
    // and 3 072 000 Hz ends in _knee100_threshold24_3072000.
    INSTANTIATE_TEST_SUITE_P (Clipper, FastShape, ::testing::ValuesIn (fastCases()),
        [] (const auto& info) {
            return std::string (curveName (info.param.type)) + "_knee" + std::to_string ((int) (info.param.knee * 100))
                   + "_threshold" + std::to_string ((int) -info.param.thresholdDb) + "_" + std::to_string ((int) info.param.rate);
        });
}
