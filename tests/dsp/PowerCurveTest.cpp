#include "dsp/PowerCurve.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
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

    struct Levels { Vec2d level, t, inverseP; };

    Levels levelsOf (Vec2d a, double p)
    {
        Levels l;
        powercurve::levels (a, Vec2d::broadcast (p * 3.0), Vec2d::broadcast (3.0), l.level, l.t, l.inverseP);
        return l;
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

    TEST (PowerCurve, LevelsGiveTheLogarithmTheExponentsProductAndItsReciprocal)
    {
        std::mt19937 rng (43);
        std::uniform_real_distribution<double> decades (-300.0, 300.0), exponent (1.0, 6.0), scale (0.01, 1e6);
        for (int i = 0; i < 50000; ++i)
        {
            const double a = std::pow (10.0, decades (rng)), p = exponent (rng), den = scale (rng);
            Vec2d level, t, inverseP;
            powercurve::levels (Vec2d (a, 1.0 / a), Vec2d::broadcast (p * den), Vec2d::broadcast (den), level, t, inverseP);
            ASSERT_NEAR (level.get0(), std::log2 (a), 1e-9) << a;
            ASSERT_NEAR (level.get1(), std::log2 (1.0 / a), 1e-9) << a;
            ASSERT_NEAR (t.get0(), 2.0 * p * level.get0(), 1e-14 * std::abs (t.get0()));
            ASSERT_NEAR (inverseP.get1() * p, 1.0, 1e-14);
        }
        EXPECT_EQ (levelsOf (Vec2d::broadcast (1.0), 2.0).level.get0(), 0.0);
        EXPECT_EQ (levelsOf (Vec2d::broadcast (0.25), 2.0).level.get0(), -2.0);
        EXPECT_LE (levelsOf (Vec2d::zero(), 6.0).level.get0(), -1022.0); // silence
    }

    TEST (PowerCurve, FractionOfThePowerIsTheContinuedFractionsDenominator)
    {
        for (double t = -80.0; t <= 250.0; t += 0.01)
        {
            const auto expected = referenceFraction (std::exp2 ((long double) t));
            const auto fraction = powercurve::fraction (powercurve::power (Vec2d::broadcast (t))).get0();
            ASSERT_NEAR ((long double) fraction / expected, 1.0L, 4e-9L) << t;
        }
        // Beyond 2^250 the power holds; log2Ratio adds what the fraction leaves out.
        EXPECT_EQ (powercurve::power (Vec2d::broadcast (900.0)).get0(), std::exp2 (250.0));
    }

    // ---- the whole shape, at exponents across both curves' ranges ----

    class ShapeAtExponent : public ::testing::TestWithParam<double> {};

    TEST_P (ShapeAtExponent, FollowsTheCurveOverEveryLevelWithTheRatioItReports)
    {
        const double p = GetParam();
        for (double decade = -12.0; decade <= 12.0; decade += 0.0007)
        {
            const double a = std::pow (10.0, decade);
            const auto l = levelsOf (Vec2d::broadcast (a), p);
            const auto octaves = powercurve::log2Ratio (powercurve::fraction (powercurve::power (l.t)), l.t, l.inverseP);
            const double y = powercurve::exp2 (l.level - octaves).get0();

            const auto expected = referenceShape (a, p);
            ASSERT_NEAR ((long double) y / expected, 1.0L, 5e-9L) << "a = " << a;
            ASSERT_NEAR (std::exp2 (octaves.get0()) * y / a, 1.0, 5e-9) << "a = " << a;
            ASSERT_EQ (y, powercurve::shape (Vec2d::broadcast (a), Vec2d::broadcast (p * 3.0), Vec2d::broadcast (3.0)).get0());
        }
        // Far above the threshold the curve has fallen to 22^(1/p)/a; silence stays silent.
        for (double a : { 1e30, 1e100, 1e300 })
        {
            const double y = powercurve::shape (Vec2d::broadcast (a), Vec2d::broadcast (p), Vec2d::broadcast (1.0)).get0();
            EXPECT_NEAR (y * a / std::pow (22.0, 1.0 / p), 1.0, 5e-9) << a;
        }
        const double silent = powercurve::shape (Vec2d::zero(), Vec2d::broadcast (p), Vec2d::broadcast (1.0)).get0();
        EXPECT_GE (silent, 0.0);
        EXPECT_LT (silent, 1e-300);
    }

    INSTANTIATE_TEST_SUITE_P (Clipper, ShapeAtExponent, ::testing::Values (1.0, 1.37, 2.0, 2.95, 4.5, 6.0),
                              [] (const auto& info) { return "p_" + std::to_string ((int) (info.param * 100)); });

#if defined (ETORK_HAS_SSE2)
    uint64_t bitsOf (double x) { uint64_t u; std::memcpy (&u, &x, sizeof u); return u; }

    TEST (PowerCurve, PortableAndSse2FormsAgreeBitForBit)
    {
        std::mt19937 rng (47);
        std::uniform_real_distribution<double> decades (-30.0, 30.0), exponent (1.0, 6.0), unit (0.0, 1.0);
        auto check = [] (Vec2dScalar s, Vec2dSse2 v, const char* what, double a) {
            ASSERT_EQ (bitsOf (s.get0()), bitsOf (v.get0())) << what << " " << a;
            ASSERT_EQ (bitsOf (s.get1()), bitsOf (v.get1())) << what << " " << a;
        };
        for (int i = 0; i < 20000; ++i)
        {
            const double a = i == 0 ? 0.0 : std::pow (10.0, decades (rng)), b = unit (rng) * 3.0;
            const double num = exponent (rng) * 1.7, den = 1.7;

            Vec2dScalar levelS, tS, inverseS;
            Vec2dSse2 levelV, tV, inverseV;
            powercurve::levels (Vec2dScalar (a, b), Vec2dScalar::broadcast (num), Vec2dScalar::broadcast (den), levelS, tS, inverseS);
            powercurve::levels (Vec2dSse2 (a, b), Vec2dSse2::broadcast (num), Vec2dSse2::broadcast (den), levelV, tV, inverseV);
            check (levelS, levelV, "level", a);
            check (tS, tV, "t", a);
            check (inverseS, inverseV, "1/p", a);

            const auto fractionS = powercurve::fraction (powercurve::power (tS));
            const auto fractionV = powercurve::fraction (powercurve::power (tV));
            check (fractionS, fractionV, "fraction", a);
            const auto ratioS = powercurve::log2Ratio (fractionS, tS, inverseS);
            const auto ratioV = powercurve::log2Ratio (fractionV, tV, inverseV);
            check (ratioS, ratioV, "ratio", a);
            check (powercurve::exp2 (levelS - ratioS), powercurve::exp2 (levelV - ratioV), "output", a);
        }
    }
#endif
}
