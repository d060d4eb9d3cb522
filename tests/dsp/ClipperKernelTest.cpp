#include "dsp/ClipperKernel.h"
#include "dsp/ClipperTestSupport.h"
#include "dsp/NoiseMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace
{
    using cliptest::curveName;
    using cliptest::settingsFor;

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
        double knee, x;
        double first0, first1, second0, second1; // y per sample and lane
        double firstRatio;                       // 0: not checked
    };

    class WorkedValues : public ::testing::TestWithParam<WorkedCase> {};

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
        if (c.firstRatio != 0)
        {
            EXPECT_NEAR (ratio, c.firstRatio, 5e-7);
        }
    }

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
        right.ns = noisemap::seed().get0();
        left.ns = noisemap::seed().get1();

        std::mt19937 rng (23 + c.type);
        std::normal_distribution<double> dist (0.0, 0.6);
        std::uniform_int_distribution<int> blockLength (1, 37);
        // The power curves' fast shape is within 5e-9 of std::pow's, relative (PowerCurve.h).
        const double tolerance = cliptest::isPowerCurve (c.type) ? 5e-9 : 2e-12;
        const double ratioTolerance = cliptest::isPowerCurve (c.type) ? 5e-9 : 1e-9;
        double largestRatio = 0;
        for (int done = 0; done < 3000;)
        {
            const int n = blockLength (rng);
            std::vector<Vec2d> block ((size_t) n);
            std::vector<double> in0 ((size_t) n), in1 ((size_t) n);
            for (int i = 0; i < n; ++i)
            {
                in0[(size_t) i] = dist (rng);
                in1[(size_t) i] = i % 7 == 3 ? 0.0 : dist (rng) * 2.0;
                block[(size_t) i] = Vec2d (in0[(size_t) i], in1[(size_t) i]);
            }
            const double ratio = kernel.process (block.data(), n, s);
            double expectedRatio = 0;
            for (int i = 0; i < n; ++i)
            {
                const double x0 = in0[(size_t) i] / 0.5, x1 = in1[(size_t) i] / 0.5;
                const double y0 = right.step (c.type, c.knee, c.rate, x0);
                const double y1 = left.step (c.type, c.knee, c.rate, x1);
                ASSERT_NEAR (block[(size_t) i].get0(), y0 * 0.8, tolerance) << "sample " << done + i;
                ASSERT_NEAR (block[(size_t) i].get1(), y1 * 0.8, tolerance) << "sample " << done + i;
                for (auto [x, y] : { std::pair { x0, y0 }, std::pair { x1, y1 } })
                    expectedRatio = std::max (expectedRatio, y == 0 ? 1.0 : x / y);
            }
            EXPECT_NEAR (ratio, expectedRatio, ratioTolerance * expectedRatio);
            largestRatio = std::max (largestRatio, ratio);
            done += n;
        }
        EXPECT_GT (largestRatio, 1.0);
    }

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
}
