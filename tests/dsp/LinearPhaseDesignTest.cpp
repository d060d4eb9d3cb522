/*
 * Tests the windowed-sinc helpers: besselI0, kaiserWindow, and designWindowedSinc. kaiserWindow
 * multiplies an existing array by a Kaiser window of a given beta. designWindowedSinc fills an odd
 * number of taps for a cutoff and sample rate, and returns false, leaving the array untouched,
 * when the design is impossible.
 */
#include "dsp/LinearPhaseDesign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

namespace
{
    TEST (LinearPhaseDesign, BesselI0MatchesKnownValues)
    {
        EXPECT_EQ (besselI0 (0.0), 1.0);
        EXPECT_NEAR (besselI0 (1.0), 1.2660658777520082, 1e-6);
        EXPECT_NEAR (besselI0 (10.0) / 2815.716628466254, 1.0, 1e-6);
    }

    TEST (LinearPhaseDesign, KaiserWindowOfFiveTaps)
    {
        std::vector<double> w (5, 1.0);
        kaiserWindow (w.data(), 5, 10.0);
        // For a Kaiser window, each end is I0(0)/I0(β) = 1/I0(β), about 0.000355 when β is 10.
        const double end = 1.0 / besselI0 (10.0);
        EXPECT_NEAR (w[0], 0.000355, 1e-6);
        EXPECT_DOUBLE_EQ (w[0], end);
        EXPECT_DOUBLE_EQ (w[4], end);
        EXPECT_NEAR (w[1], 0.28206, 1e-5);
        EXPECT_DOUBLE_EQ (w[1], w[3]);
        // The centre tap is I0(β)/I0(β), so exactly 1.
        EXPECT_EQ (w[2], 1.0);
    }

    TEST (LinearPhaseDesign, KaiserWindowMultipliesInPlace)
    {
        std::vector<double> ones (5, 1.0), twos (5, 2.0);
        kaiserWindow (ones.data(), 5, 10.0);
        // The window applied to twos gives twice the window applied to ones, so it multiplies the
        // existing values rather than overwriting them.
        kaiserWindow (twos.data(), 5, 10.0);
        for (int i = 0; i < 5; ++i)
            EXPECT_DOUBLE_EQ (twos[(size_t) i], 2.0 * ones[(size_t) i]);
    }

    TEST (LinearPhaseDesign, NinetySevenTapsAtTwiceCdRate)
    {
        std::vector<double> c (97);
        ASSERT_TRUE (designWindowedSinc (c.data(), 97, 43000.0, 88200.0, 10.0));
        // The centre of 97 taps is index 48; there the sinc is the cutoff ratio and the window is
        // 1, so 43000/88200 = 0.48752834… exactly.
        EXPECT_EQ (c[48], 43000.0 / 88200.0);
        EXPECT_EQ (c[48], 0.4875283446712018);
        EXPECT_NEAR (c[0], -2.24e-6, 0.01e-6);
        // Unnormalised, the taps sum to about 1.0000006, not exactly 1.
        EXPECT_NEAR (std::accumulate (c.begin(), c.end(), 0.0), 1.0000006, 1e-7);
        for (int i = 0; i < 97; ++i)
            EXPECT_EQ (c[(size_t) i], c[(size_t) (96 - i)]) << i;
    }

    TEST (LinearPhaseDesign, CentreTapIsTheCutoffRatio)
    {
        std::vector<double> c (193);
        ASSERT_TRUE (designWindowedSinc (c.data(), 193, 43000.0, 176400.0, 10.0));
        // With 193 taps, the centre is index 96.
        EXPECT_EQ (c[96], 43000.0 / 176400.0);
    }

    TEST (LinearPhaseDesign, ImpossibleDesignsWriteNothing)
    {
        std::vector<double> c (97, 5.0);
        // The rejected inputs are a zero rate, a negative rate, an even count, a zero count and a
        // null pointer; the 5.0 fill must survive all of them.
        EXPECT_FALSE (designWindowedSinc (c.data(), 97, 43000.0, 0.0, 10.0));
        EXPECT_FALSE (designWindowedSinc (c.data(), 97, 43000.0, -44100.0, 10.0));
        EXPECT_FALSE (designWindowedSinc (c.data(), 96, 43000.0, 88200.0, 10.0));
        EXPECT_FALSE (designWindowedSinc (c.data(), 0, 43000.0, 88200.0, 10.0));
        EXPECT_FALSE (designWindowedSinc (nullptr, 97, 43000.0, 88200.0, 10.0));
        for (double v : c)
            ASSERT_EQ (v, 5.0);
    }

    TEST (LinearPhaseDesign, OneTapIsTheCutoffRatio)
    {
        double c = 0.0;
        // A single tap is just the centre, equal to the cutoff ratio.
        ASSERT_TRUE (designWindowedSinc (&c, 1, 43000.0, 88200.0, 10.0));
        EXPECT_EQ (c, 43000.0 / 88200.0);
    }

    // The renderer's designs (factor x 48 + 1 taps at factor x host rate) keep unit gain
    // at 0 Hz without normalisation.
    struct SumCase { int factor; double hostRate; };

    class LinearPhaseDesignSum : public ::testing::TestWithParam<SumCase> {};

    TEST_P (LinearPhaseDesignSum, CoefficientsSumToOne)
    {
        const auto p = GetParam();
        // For example, factor 4 gives 193 taps, designed at 4 × the host rate.
        const int n = p.factor * 48 + 1;
        std::vector<double> c ((size_t) n);
        ASSERT_TRUE (designWindowedSinc (c.data(), n, 43000.0, p.factor * p.hostRate, 10.0));
        EXPECT_NEAR (std::accumulate (c.begin(), c.end(), 0.0), 1.0, 1e-5);
        for (double v : c)
            ASSERT_TRUE (std::isfinite (v));
    }

    // Names read like x64at44100.
    INSTANTIATE_TEST_SUITE_P (FactorsAndRates, LinearPhaseDesignSum,
        ::testing::Values (SumCase { 2, 44100 }, SumCase { 3, 48000 }, SumCase { 4, 48000 },
                           SumCase { 8, 44100 }, SumCase { 16, 96000 }, SumCase { 32, 88200 },
                           SumCase { 64, 44100 }, SumCase { 64, 192000 }, SumCase { 2, 192000 }),
        [] (const auto& info)
        { return "x" + std::to_string (info.param.factor) + "at" + std::to_string ((int) info.param.hostRate); });
}
