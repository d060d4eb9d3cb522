/*
 * Tests Vec2d's lane layout and its masks, and checks that the SSE2 form gives the same bits as
 * the portable form. Lane 0 comes first in memory and holds the second (right) channel. Comparison
 * masks are reported through signBits and used by select. When SSE2 is available, every operation
 * is run on both Vec2dScalar and Vec2dSse2 over ordinary and awkward values, and the raw bits of
 * each lane are compared.
 */
#include "dsp/Vec2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace
{
    // Compares raw bit patterns, so -0.0 and 0.0 count as different and NaNs can be compared,
    // which == cannot do.
    uint64_t bitsOf (double x) { uint64_t u; std::memcpy (&u, &x, sizeof u); return u; }

    TEST (Vec2d, LaneZeroHoldsTheSecondChannelAndComesFirstInMemory)
    {
        alignas (16) double mem[2];
        // fromChannels takes left then right, but it puts right in lane 0, so mem[0] receives 2.0.
        auto v = Vec2d::fromChannels (1.0 /* left */, 2.0 /* right */);
        v.store (mem);
        EXPECT_EQ (mem[0], 2.0);
        EXPECT_EQ (mem[1], 1.0);
        EXPECT_EQ (v.get0(), 2.0);
        EXPECT_EQ (v.second(), 2.0);
        EXPECT_EQ (v.first(), 1.0);

        alignas (16) const double in[2] = { 5.0, 6.0 };
        // load does no swapping: mem[0] goes to lane 0.
        auto w = Vec2d::load (in);
        EXPECT_EQ (w.get0(), 5.0);
        EXPECT_EQ (w.get1(), 6.0);
    }

    TEST (Vec2d, MasksSelectLanesAndReportThemInSignBits)
    {
        auto a = Vec2d (1.0, 5.0);
        auto b = Vec2d (3.0, 2.0);
        auto m = cmpLt (a, b); // lane 0 true, lane 1 false
        // signBits puts lane 0's mask in bit 0, so 1 means that only lane 0 compared true.
        EXPECT_EQ (m.signBits(), 1);
        auto s = select (m, Vec2d (10.0, 10.0), Vec2d (20.0, 20.0));
        EXPECT_EQ (s.get0(), 10.0);
        EXPECT_EQ (s.get1(), 20.0);
        // The sign trick the clipper uses: 1 - (2 & [x < 0]).
        auto x = Vec2d (-0.5, 0.25);
        // An all-ones mask ANDed with 2.0 keeps 2.0, and an all-zeros mask gives 0.0. So a
        // negative lane becomes 1 - 2 = -1 and any other lane becomes 1 - 0 = 1.
        auto sign = Vec2d::broadcast (1.0) - (Vec2d::broadcast (2.0) & cmpLt (x, Vec2d::zero()));
        EXPECT_EQ (sign.get0(), -1.0);
        EXPECT_EQ (sign.get1(), 1.0);
    }

    // Every operation of the SSE2 form against the portable form, bit for bit, over
    // ordinary values and the awkward ones (signed zeros, infinities, NaN, denormals).
#if defined (ETORK_HAS_SSE2)
    struct Op
    {
        const char* name;
        std::function<Vec2dScalar (Vec2dScalar, Vec2dScalar)> scalar;
        std::function<Vec2dSse2 (Vec2dSse2, Vec2dSse2)> sse2;
    };

    // Expands the same expression into one lambda per form, so each operation is written once for
    // both. (void) b avoids unused-parameter warnings for the one-operand operations.
    #define ETORK_VEC_OP(name, expr) \
        Op { name, [] (Vec2dScalar a, Vec2dScalar b) { (void) b; return expr; }, \
                   [] (Vec2dSse2 a, Vec2dSse2 b) { (void) b; return expr; } }

    std::vector<Op> allOps()
    {
        return {
            ETORK_VEC_OP ("add", a + b), ETORK_VEC_OP ("sub", a - b), ETORK_VEC_OP ("mul", a * b),
            ETORK_VEC_OP ("div", a / b), ETORK_VEC_OP ("neg", -a),
            ETORK_VEC_OP ("addAssign", (a += b)), ETORK_VEC_OP ("mulAssign", (a *= b)),
            ETORK_VEC_OP ("and", a & b), ETORK_VEC_OP ("or", a | b), ETORK_VEC_OP ("xor", a ^ b),
            ETORK_VEC_OP ("andNot", andNot (a, b)),
            ETORK_VEC_OP ("min", min (a, b)), ETORK_VEC_OP ("max", max (a, b)), ETORK_VEC_OP ("abs", abs (a)),
            ETORK_VEC_OP ("cmpEq", cmpEq (a, b)), ETORK_VEC_OP ("cmpNe", cmpNe (a, b)),
            ETORK_VEC_OP ("cmpLt", cmpLt (a, b)), ETORK_VEC_OP ("cmpLe", cmpLe (a, b)),
            ETORK_VEC_OP ("cmpGt", cmpGt (a, b)), ETORK_VEC_OP ("cmpGe", cmpGe (a, b)),
            ETORK_VEC_OP ("selectByLt", select (cmpLt (a, b), a * b, a - b)),
            ETORK_VEC_OP ("broadcastLane1", decltype (a)::broadcast (a.get1())),
        };
    }

    class Vec2dBackends : public ::testing::TestWithParam<Op> {};

    TEST_P (Vec2dBackends, Sse2AndPortableFormsAgreeBitForBit)
    {
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // Signed zeros, denormals at ±1e-310, infinities and NaN, plus 40 values from a fixed
        // seed, give 53 values and 2809 pairs per operation.
        std::vector<double> values { 0.0, -0.0, 1.0, -1.0, 0.5, 3.0, -2.75, 1e-310, -1e-310, 1e300, inf, -inf, nan };
        std::mt19937_64 rng (7);
        std::uniform_real_distribution<double> dist (-4.0, 4.0);
        for (int i = 0; i < 40; ++i)
            values.push_back (dist (rng));

        const auto& op = GetParam();
        for (size_t i = 0; i < values.size(); ++i)
            for (size_t j = 0; j < values.size(); ++j)
            {
                // Lane 1 takes its values at offsets 3 and 5 from lane 0's, so the two lanes see
                // different combinations.
                const double a0 = values[i], a1 = values[(i + 3) % values.size()];
                const double b0 = values[j], b1 = values[(j + 5) % values.size()];
                auto s = op.scalar (Vec2dScalar (a0, a1), Vec2dScalar (b0, b1));
                auto v = op.sse2 (Vec2dSse2 (a0, a1), Vec2dSse2 (b0, b1));
                ASSERT_EQ (bitsOf (s.get0()), bitsOf (v.get0())) << op.name << " lane 0 of " << a0 << ", " << b0;
                ASSERT_EQ (bitsOf (s.get1()), bitsOf (v.get1())) << op.name << " lane 1 of " << a1 << ", " << b1;
                // The sign bits are compared as well, so a mask or a sign that differs is caught
                // even when the lane values look alike.
                ASSERT_EQ (s.signBits(), v.signBits()) << op.name;
            }
    }

    // Each instance is named after its operation.
    INSTANTIATE_TEST_SUITE_P (AllOperations, Vec2dBackends, ::testing::ValuesIn (allOps()),
                              [] (const auto& info) { return std::string (info.param.name); });
#endif
}
