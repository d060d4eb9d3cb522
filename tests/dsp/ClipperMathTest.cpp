/*
 * Checks the vector math of clippermath and the noise map against plain scalar references. tanhCF
 * is compared with a long-double evaluation of the same continued fraction and with its documented
 * values, including its peak near 4.528 and its fall for large arguments. vecExp and vecTanh are
 * compared with std::exp and std::tanh over wide ranges and at their edge inputs. The noise map is
 * pinned to its first exact values and to a scalar replica for 5000 steps. Where SSE2 is
 * available, the portable and SSE2 vector forms must agree bit for bit.
 */
#include "dsp/ClipperMath.h"
#include "dsp/NoiseMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

using namespace clippermath;

namespace
{
    double lane0 (Vec2d v) { return v.get0(); }

    /** The continued fraction in long double, as the formula reads. */
    long double referenceTanhCF (long double z)
    {
        // Seven nested levels, from 1 to 13, evaluated in long double so that the reference has at
        // least double's precision.
        const auto z2 = z * z;
        return z / (1 + z2 / (3 + z2 / (5 + z2 / (7 + z2 / (9 + z2 / (11 + z2 / (13 + z2)))))));
    }

    // Lane 0 covers 0 to 200, well past the peak, and lane 1 covers 0 to 2, so both regions are
    // checked in each call. The 1e-300 keeps the bound above zero at 0.
    TEST (TanhCF, FollowsTheContinuedFractionOverAWideRange)
    {
        std::mt19937 rng (7);
        std::uniform_real_distribution<double> dist (0.0, 200.0);
        for (int i = 0; i < 20000; ++i)
        {
            const double a = dist (rng), b = dist (rng) * 0.01;
            const auto r = tanhCF (Vec2d (a, b));
            EXPECT_NEAR (r.get0(), (double) referenceTanhCF (a), 1e-15 * std::abs ((double) referenceTanhCF (a)) + 1e-300) << a;
            EXPECT_NEAR (r.get1(), (double) referenceTanhCF (b), 1e-15 * std::abs ((double) referenceTanhCF (b)) + 1e-300) << b;
        }
    }

    struct TanhCFCase { const char* name; double z; double expected; double tolerance; };

    class TanhCFValues : public ::testing::TestWithParam<TanhCFCase> {};

    TEST_P (TanhCFValues, MatchesTheDocumentedValue)
    {
        const auto& c = GetParam();
        EXPECT_NEAR (lane0 (tanhCF (Vec2d::broadcast (c.z))), c.expected, c.tolerance);
    }

    // The truncated fraction sits just below tanh near 1 and 2, by 2.14e-11 and 1.21e-7. Past
    // about 4.5 it turns down: 0.99 near 8.05, 0.5 near 40 and 0.2165 at 100. At 1e200 it must
    // stay finite, within 1e-140 of 0.
    INSTANTIATE_TEST_SUITE_P (Clipper, TanhCFValues, ::testing::Values (
        TanhCFCase { "differs_from_tanh_by_2_14e_11_at_1", 1.0, std::tanh (1.0) - 2.1427e-11, 5e-15 },
        TanhCFCase { "differs_from_tanh_by_1_2e_7_at_2", 2.0, std::tanh (2.0) - 1.2109e-7, 1e-11 },
        TanhCFCase { "peaks_at_0_99949_near_4_528", 4.528, 0.99949, 5e-6 },
        TanhCFCase { "falls_to_0_99_near_8_05", 8.05, 0.99, 1e-4 },
        TanhCFCase { "is_0_9734_at_10", 10.0, 0.9734, 5e-5 },
        TanhCFCase { "is_one_half_near_40", 40.0, 0.5, 1e-4 },
        TanhCFCase { "is_0_2165_at_100", 100.0, 0.2165, 5e-5 },
        TanhCFCase { "is_odd_and_zero_at_zero", 0.0, 0.0, 0.0 },
        TanhCFCase { "stays_finite_for_huge_arguments", 1e200, 0.0, 1e-140 }),
        [] (const auto& info) { return std::string (info.param.name); });

    // Scans 2000 points at steps of 0.0005 over [4, 5). The best value's position must be within
    // 0.002 of 4.528.
    TEST (TanhCF, PeaksNear4_528AndFallsBeyond)
    {
        double best = 0, bestZ = 0;
        for (double z = 4.0; z < 5.0; z += 0.0005)
            if (const auto v = lane0 (tanhCF (Vec2d::broadcast (z))); v > best)
                best = v, bestZ = z;
        EXPECT_NEAR (bestZ, 4.528, 0.002);
        EXPECT_NEAR (best, 0.99949, 5e-6);
    }

    TEST (VecExp, MatchesTheLibraryExponentialAndUnderflowsToZero)
    {
        std::mt19937 rng (13);
        // Lane 0 spans -708 to 709, and lane 1, scaled by 0.001, stays within about ±0.71. Each
        // ratio to std::exp must be within 6e-14 of 1.
        std::uniform_real_distribution<double> dist (-708.0, 709.0);
        for (int i = 0; i < 50000; ++i)
        {
            const double a = dist (rng), b = dist (rng) * 0.001;
            const auto r = vecExp (Vec2d (a, b));
            EXPECT_NEAR (r.get0() / std::exp (a), 1.0, 6e-14) << a;
            EXPECT_NEAR (r.get1() / std::exp (b), 1.0, 6e-14) << b;
        }
        // This argument and -5000 must give exactly 0, and 1000 must give a finite result.
        EXPECT_EQ (lane0 (vecExp (Vec2d::broadcast (-708.3964185322641))), 0.0);
        EXPECT_EQ (lane0 (vecExp (Vec2d::broadcast (-5000.0))), 0.0);
        EXPECT_TRUE (std::isfinite (lane0 (vecExp (Vec2d::broadcast (1000.0)))));
        EXPECT_NEAR (lane0 (vecExp (Vec2d::zero())), 1.0, 1e-15);
    }

    TEST (VecTanh, MatchesTheHyperbolicTangentOnBothSidesOfItsSeriesLimit)
    {
        std::mt19937 rng (5);
        // Lane 0 stays within ±0.7 and lane 1 ranges over ±25, so each call covers both ranges.
        std::uniform_real_distribution<double> near (-0.7, 0.7), wide (-25.0, 25.0);
        for (int i = 0; i < 50000; ++i)
        {
            const double a = near (rng), b = wide (rng);
            const auto r = vecTanh (Vec2d (a, b));
            EXPECT_NEAR (r.get0(), std::tanh (a), 2e-15 * std::abs (std::tanh (a))) << a;
            EXPECT_NEAR (r.get1(), std::tanh (b), 2e-15 * std::abs (std::tanh (b))) << b;
        }
        EXPECT_EQ (lane0 (vecTanh (Vec2d::zero())), 0.0);
        // A tiny input comes back unchanged, zero stays exactly zero, and ±1e6 saturates to
        // exactly ±1.
        EXPECT_EQ (lane0 (vecTanh (Vec2d::broadcast (1e-300))), 1e-300);
        EXPECT_EQ (lane0 (vecTanh (Vec2d::broadcast (1e6))), 1.0);
        EXPECT_EQ (lane0 (vecTanh (Vec2d::broadcast (-1e6))), -1.0);
    }

    // The seed is 200/11 in lane 0 and 1900/99 in lane 1. One step for lane 0: (18.1818 + 19)² ≈
    // 1382.488, half of (18.1818 - 1382.488) ≈ -682.153, and their sum ≈ 700.335, whose fractional
    // part, 0.3347, is the first value.
    TEST (NoiseMap, FirstValuesFromTheSeedAreExact)
    {
        auto x = noisemap::seed();
        EXPECT_EQ (x.get0(), 18.181818181818183);
        EXPECT_EQ (x.get1(), 19.19191919191919);
        const double lane0Values[] = { 0.3347107438019066, 0.08287514514537975, 0.11949947517632609 };
        const double lane1Values[] = { 0.907305377002217, 0.60405637511181, 0.4615413668369115 };
        for (int i = 0; i < 3; ++i)
        {
            x = noisemap::step (x);
            EXPECT_EQ (x.get0(), lane0Values[i]) << "step " << i + 1;
            EXPECT_EQ (x.get1(), lane1Values[i]) << "step " << i + 1;
        }
    }

    TEST (NoiseMap, StaysInTheUnitIntervalAndMatchesPlainArithmetic)
    {
        // Scalar doubles, one operation at a time, are the reference: any contraction or
        // reordering in the vector form would make the chaotic sequence drift apart.
        auto x = noisemap::seed();
        // The same starting values as the two lanes of the seed.
        double a = 200.0 / 11.0, b = 1900.0 / 99.0;
        auto plainStep = [] (double v) {
            const double sq = (v + 19.0) * (v + 19.0);
            const double half = 0.5 * (v - sq);
            const double u = sq + half;
            // Keeps only the fractional part. u is non-negative here, so each step lands in [0,
            // 1).
            return u - std::trunc (u);
        };
        for (int i = 0; i < 5000; ++i)
        {
            x = noisemap::step (x);
            a = plainStep (a);
            b = plainStep (b);
            ASSERT_EQ (x.get0(), a) << "step " << i + 1;
            ASSERT_EQ (x.get1(), b) << "step " << i + 1;
            // Only lane 0's range is asserted; lane 1 is held equal to b bit for bit.
            ASSERT_GE (a, 0.0);
            ASSERT_LT (a, 1.0);
        }
    }

#if defined (ETORK_HAS_SSE2)
    // Compares raw bit patterns, so values that compare equal as doubles, such as +0 and -0, must
    // also match.
    uint64_t bitsOf (double x) { uint64_t u; std::memcpy (&u, &x, sizeof u); return u; }

    TEST (ClipperMath, PortableAndSse2FormsAgreeBitForBit)
    {
        std::mt19937 rng (19);
        std::uniform_real_distribution<double> exponent (-720.0, 720.0), unit (0.0, 1.0);
        Vec2dScalar noiseScalar = noisemap::seed<Vec2dScalar>();
        Vec2dSse2 noiseSse2 = noisemap::seed<Vec2dSse2>();
        for (int i = 0; i < 20000; ++i)
        {
            // Lane 0 ranges over exp(-720) to exp(720), from subnormal to infinite, and lane 1
            // starts at exactly 0.
            const double a = std::exp (exponent (rng)), b = i == 0 ? 0.0 : unit (rng) * 3.0;
            const double w0 = exponent (rng), w1 = unit (rng) * 10.0 - 5.0;

            auto check = [&] (Vec2dScalar s, Vec2dSse2 v, const char* what) {
                ASSERT_EQ (bitsOf (s.get0()), bitsOf (v.get0())) << what << " " << a;
                ASSERT_EQ (bitsOf (s.get1()), bitsOf (v.get1())) << what << " " << b;
            };
            // Each function gets identical lanes in both forms. The two noise states step together
            // from the same seed for all 20 000 iterations.
            check (vecExp (Vec2dScalar (w0, w1)), vecExp (Vec2dSse2 (w0, w1)), "exp");
            check (tanhCF (Vec2dScalar (a, b)), tanhCF (Vec2dSse2 (a, b)), "tanhCF");
            check (vecTanh (Vec2dScalar (w0 * 0.02, w1)), vecTanh (Vec2dSse2 (w0 * 0.02, w1)), "tanh");
            noiseScalar = noisemap::step (noiseScalar);
            noiseSse2 = noisemap::step (noiseSse2);
            check (noiseScalar, noiseSse2, "noise");
        }
    }
#endif
}
