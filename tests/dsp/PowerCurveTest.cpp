#include "dsp/PowerCurve.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace
{
    /** The continued fraction's denominator D(w) = 1 + w/(3 + w/(5 + … w/(13 + w))), as
        the formula reads, in long double. */
    long double referenceFraction (long double w)
    {
        return 1 + w / (3 + w / (5 + w / (7 + w / (9 + w / (11 + w / (13 + w))))));
    }

    /** tanhCF(a^p)^(1/p) in long double, as the formula reads. */
    long double referenceShape (long double a, long double p)
    {
        const auto z = std::pow (a, p);
        return std::pow (z / referenceFraction (z * z), 1 / p);
    }

    struct Levels { Vec2d t, negativeInverseP; };

    Levels levelsOf (Vec2d a, double p)
    {
        Levels l;
        powercurve::levels (a, Vec2d::broadcast (p * 3.0), Vec2d::broadcast (3.0), l.t, l.negativeInverseP);
        return l;
    }

    /** The remaining steps: the gain in octaves for the levels. */
    Vec2d gainOf (const Levels& l)
    {
        return powercurve::log2Gain (l.t, l.negativeInverseP);
    }

    TEST (PowerCurve, Exp2StaysWithinItsBoundAndHoldsBelowTheSmallestNormal)
    {
        std::mt19937 rng (41);
        std::uniform_real_distribution<double> wide (-1020.0, 1020.0), near (-0.5, 0.5);
        for (int i = 0; i < 50000; ++i)
        {
            const double a = wide (rng), b = near (rng);
            const auto r = powercurve::exp2 (Vec2d (a, b));
            ASSERT_NEAR (r.get0() / std::exp2 (a), 1.0, 3e-9) << a;
            ASSERT_NEAR (r.get1() / std::exp2 (b), 1.0, 3e-9) << b;
        }
        EXPECT_EQ (powercurve::exp2 (Vec2d::broadcast (3.0)).get0(), 8.0);
        EXPECT_EQ (powercurve::exp2 (Vec2d::broadcast (-1022.0)).get0(), DBL_MIN);
        EXPECT_EQ (powercurve::exp2 (Vec2d::broadcast (-5000.0)).get0(), DBL_MIN);
    }

    TEST (PowerCurve, LevelsGiveTheLogarithmOfThePowerAndMinusTheReciprocalExponent)
    {
        std::mt19937 rng (43);
        std::uniform_real_distribution<double> decades (-300.0, 300.0), exponent (1.0, 6.0), scale (0.01, 1e6);
        for (int i = 0; i < 50000; ++i)
        {
            const double a = std::pow (10.0, decades (rng)), p = exponent (rng), den = scale (rng);
            Vec2d t, negativeInverseP;
            powercurve::levels (Vec2d (a, 1.0 / a), Vec2d::broadcast (p * den), Vec2d::broadcast (den), t, negativeInverseP);
            ASSERT_NEAR (t.get0(), 2.0 * p * std::log2 (a), 2.0 * p * 2e-10 + 1e-14 * std::abs (t.get0())) << a;
            ASSERT_NEAR (t.get1(), -2.0 * p * std::log2 (a), 2.0 * p * 2e-10 + 1e-14 * std::abs (t.get1())) << a;
            ASSERT_NEAR (negativeInverseP.get1() * p, -1.0, 1e-14);
        }
        EXPECT_EQ (levelsOf (Vec2d::broadcast (1.0), 2.0).t.get0(), 0.0);
        EXPECT_NEAR (levelsOf (Vec2d::broadcast (0.25), 2.0).t.get0(), -8.0, 1e-14);
        EXPECT_LE (levelsOf (Vec2d::zero(), 6.0).t.get0(), -2.0 * 6.0 * 1022.0); // silence
    }

    TEST (PowerCurve, AtExponentOneTheGainIsMinusTheLogarithmOfTheContinuedFractionsDenominator)
    {
        // Across the table, on both sides of it (where g is held at 0 below and grows on
        // with t above) and far beyond, in steps that fall between the polynomials' spans
        // and on their edges. The table's own bound is 6e-10; below and above it g is
        // within 1e-12 of what stands for it.
        for (double t = -80.0; t <= 900.0; t += 0.01)
        {
            const Levels l { Vec2d::broadcast (t), Vec2d::broadcast (-1.0) };
            const auto expected = -std::log2 (referenceFraction (std::exp2 ((long double) t)));
            ASSERT_NEAR ((long double) gainOf (l).get0(), expected, 7e-10L) << t;
        }
        for (double edge = -40.25; edge <= 48.25; edge += 0.5)
            for (double t : { edge, std::nextafter (edge, -DBL_MAX), std::nextafter (edge, DBL_MAX) })
            {
                const auto expected = -std::log2 (referenceFraction (std::exp2 ((long double) t)));
                ASSERT_NEAR ((long double) gainOf ({ Vec2d::broadcast (t), Vec2d::broadcast (-1.0) }).get0(), expected, 7e-10L) << t;
            }
    }

    TEST (PowerCurve, AnyLevelReadsWithinTheTableAndGivesAGainOfAtMostOne)
    {
        // Whatever t is, the polynomial read is one of the table's (NaN takes the first)
        // and the output of a unit input lies in [0, 1]: exactly 1 below the table, 0 where
        // the gain is not a number.
        const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
        for (double t : { -41.0, -1e300, -DBL_MAX })
            EXPECT_EQ (powercurve::output (Vec2d::broadcast (1.0), gainOf ({ Vec2d::broadcast (t), Vec2d::broadcast (-0.5) })).get0(), 1.0) << t;
        for (double t : { nan, -nan, -inf, inf, DBL_MAX, 1e300, 3000.0 })
        {
            const double y = powercurve::output (Vec2d::broadcast (1.0), gainOf ({ Vec2d::broadcast (t), Vec2d::broadcast (-0.5) })).get0();
            EXPECT_EQ (y, 0.0) << t;
        }
        EXPECT_NEAR (gainOf ({ Vec2d::broadcast (1e300), Vec2d::broadcast (-1e-300) }).get0(), -1.0, 1e-12);
    }

    // ---- the whole shape, at exponents across both curves' ranges ----

    class ShapeAtExponent : public ::testing::TestWithParam<double> {};

    TEST_P (ShapeAtExponent, FollowsTheCurveOverEveryLevelWithTheGainItReports)
    {
        const double p = GetParam();
        for (double decade = -12.0; decade <= 12.0; decade += 0.0007)
        {
            const double a = std::pow (10.0, decade);
            const auto gain = gainOf (levelsOf (Vec2d::broadcast (a), p));
            const double y = powercurve::output (Vec2d::broadcast (a), gain).get0();

            const auto expected = referenceShape (a, p);
            ASSERT_NEAR ((long double) y / expected, 1.0L, 1e-8L) << "a = " << a;
            ASSERT_NEAR (std::exp2 (-gain.get0()) * y / a, 1.0, 1e-8) << "a = " << a;
            ASSERT_EQ (y, powercurve::shape (Vec2d::broadcast (a), Vec2d::broadcast (p * 3.0), Vec2d::broadcast (3.0)).get0());
        }
        // Far above the threshold the curve has fallen to 22^(1/p)/a; the sign of the input
        // carries through; silence stays silent.
        for (double a : { 1e30, 1e100, 1e150 })
        {
            const double y = powercurve::shape (Vec2d::broadcast (a), Vec2d::broadcast (p), Vec2d::broadcast (1.0)).get0();
            EXPECT_NEAR (y * a / std::pow (22.0, 1.0 / p), 1.0, 1e-8) << a;
        }
        const auto negative = powercurve::output (Vec2d::broadcast (-0.5), gainOf (levelsOf (Vec2d::broadcast (0.5), p))).get0();
        EXPECT_NEAR (negative / (double) -referenceShape (0.5, p), 1.0, 1e-8);
        EXPECT_EQ (powercurve::shape (Vec2d::zero(), Vec2d::broadcast (p), Vec2d::broadcast (1.0)).get0(), 0.0);
        // Beyond 2^511 the gain passes -1022 octaves and the output is 0 (the curve's is
        // below 2^-1000), never a·2^-1022.
        for (double a : { 1e160, 1e300, 1.7e308 })
        {
            const double y = powercurve::shape (Vec2d::broadcast (a), Vec2d::broadcast (p), Vec2d::broadcast (1.0)).get0();
            EXPECT_GE (y, 0.0) << a;
            EXPECT_LE (y, 2.0 * std::pow (22.0, 1.0 / p) / a) << a;
        }
    }

    INSTANTIATE_TEST_SUITE_P (Clipper, ShapeAtExponent, ::testing::Values (1.0, 1.37, 2.0, 2.95, 4.5, 6.0),
                              [] (const auto& info) { return "p_" + std::to_string ((int) (info.param * 100)); });

#if defined (ETORK_HAS_SSE2)
    uint64_t bitsOf (double x) { uint64_t u; std::memcpy (&u, &x, sizeof u); return u; }

    TEST (PowerCurve, PortableAndSse2FormsAgreeBitForBit)
    {
        std::mt19937 rng (47);
        std::uniform_real_distribution<double> decades (-30.0, 300.0), exponent (1.0, 6.0), unit (0.0, 1.0);
        auto check = [] (Vec2dScalar s, Vec2dSse2 v, const char* what, double a) {
            ASSERT_EQ (bitsOf (s.get0()), bitsOf (v.get0())) << what << " " << a;
            ASSERT_EQ (bitsOf (s.get1()), bitsOf (v.get1())) << what << " " << a;
        };
        for (int i = 0; i < 20000; ++i)
        {
            const double a = i == 0 ? 0.0 : std::pow (10.0, decades (rng)), b = unit (rng) * 3.0;
            const double num = exponent (rng) * 1.7, den = 1.7;

            Vec2dScalar tS, inverseS;
            Vec2dSse2 tV, inverseV;
            powercurve::levels (Vec2dScalar (a, b), Vec2dScalar::broadcast (num), Vec2dScalar::broadcast (den), tS, inverseS);
            powercurve::levels (Vec2dSse2 (a, b), Vec2dSse2::broadcast (num), Vec2dSse2::broadcast (den), tV, inverseV);
            check (tS, tV, "t", a);
            check (inverseS, inverseV, "-1/p", a);

            const auto gainS = powercurve::log2Gain (tS, inverseS);
            const auto gainV = powercurve::log2Gain (tV, inverseV);
            check (gainS, gainV, "gain", a);
            check (powercurve::output (Vec2dScalar (-a, b), gainS), powercurve::output (Vec2dSse2 (-a, b), gainV), "output", a);
        }
    }
#endif
}
