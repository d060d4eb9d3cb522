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

    struct LaneModel
    {
        double e = 0, v = 0, ns = 0;

        static double tanhCF (double z)
        {
            const double z2 = z * z;
            return z / (1 + z2 / (3 + z2 / (5 + z2 / (7 + z2 / (9 + z2 / (11 + z2 / (13 + z2)))))));
        }

        double step (int type, double k, double fs, double x)
        {
            const double s = x < 0 ? -1.0 : 1.0, ax = std::abs (x);
            switch (type)
            {
                case 0:
                    if (k == 0) return std::min (1.0, std::max (-1.0, x));
                    return ax <= 1 - k ? x : s * ((1 - k) + k * std::tanh ((ax - (1 - k)) / k));
                case 1:
                {
                    const double c = std::min (441.0 / fs, 1.0), kk = std::max (k, 1e-5);
                    e = (1 - c) * e + c * x * x / (x * x + 1);
                    const double m = std::min (std::max (e + kk, kk), 1.0), a = 1 - m;
                    const double q = ax <= a ? ax : a + m * tanhCF ((ax - a) / m);
                    const double sq = (ns + 19) * (ns + 19), u = sq + 0.5 * (ns - sq);
                    ns = u - std::trunc (u);
                    v = (1 - c) * v + c * ns;
                    const double b = 1 - kk / 2;
                    const double w = ax <= b ? ax : b + (kk / 2) * tanhCF ((ax - b) / (kk / 2));
                    const double d = (w - ax) / (1 + std::abs (w - ax));
                    return s * q + s * v * (k / 2) * d;
                }
                case 2: case 3:
                {
                    const double c = std::min (43659.0 / fs, 1.0);
                    if (type == 2) e = (1 - c) * e + c * ax;
                    e = (1 - c) * e + c * ax;
                    const double p = 1 + 5 * (1 - k) * e / (e + 1);
                    return s * std::pow (tanhCF (std::pow (ax, p)), 1 / p);
                }
                default:
                {
                    e = (1 - 0.03333) * e + 0.03333 * x;
                    const double u = 5 * std::abs (e);
                    const double p = 1 + 5 * (1 - k) * ((1 - 0.61) + 0.61 * (1 - k) * (1 - u / (1 + u)));
                    return s * std::pow (tanhCF (std::pow (ax, p)), 1 / p);
                }
            }
        }
    };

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
                ASSERT_NEAR (block[(size_t) i].get0(), y0 * 0.8, 2e-12) << "sample " << done + i;
                ASSERT_NEAR (block[(size_t) i].get1(), y1 * 0.8, 2e-12) << "sample " << done + i;
                for (auto [x, y] : { std::pair { x0, y0 }, std::pair { x1, y1 } })
                    expectedRatio = std::max (expectedRatio, y == 0 ? 1.0 : x / y);
            }
            EXPECT_NEAR (ratio, expectedRatio, 1e-9 * expectedRatio);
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
