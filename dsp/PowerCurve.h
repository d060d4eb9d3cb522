#pragma once

#include "ClipperMath.h"

#include <cstdint>
#include <cstring>

// The shape of the power curves ("clean", "cleanII", "glassy"): y = tanhCF(a^p)^(1/p) for
// a level a >= 0 and an exponent p >= 1 that the envelope sets per sample.
//
// tanhCF(z) = z/D(z²), where D, the continued fraction's denominator, is N(w)/M(w) with
//   N(w) = w⁴ + 238w³ + 7875w² + 72765w + 135135,  M(w) = 22w³ + 1638w² + 27720w + 135135.
// So y = a·D(a^(2p))^(-1/p), and with L = log2 a and g = log2 D(2^(2pL)):
//   y = 2^(L - g/p)   and   a/y = 2^(g/p).
// That is two base-2 logarithms and two powers of two, each a short polynomial, in place
// of two natural logarithms, two exponentials and the fraction's seven divisions; five
// divisions remain, which the divider works through beside the polynomials. The result
// stays within 5e-9 of the exact curve, relative (PowerCurveTest measures it).
//
// The work comes in five steps (levels, power, fraction, log2Ratio, exp2), so that a
// kernel can run each over a run of samples before the next: one sample's steps form a
// chain far longer than the processor can look ahead, while the same step on neighbouring
// samples is independent work it can overlap. As in ClipperMath, both lanes are computed
// at once, choices are masks, and there are no reciprocal estimates or fused
// multiply-adds: the same bits on every machine and for either vector form.
namespace powercurve
{
    namespace detail
    {
        using clippermath::detail::Lanes;
        using clippermath::detail::both;
        using clippermath::detail::bits;

        struct Table
        {
            Lanes one = both (1.0);
            // x = 2^e·m with m in [√½, √2): the bits of x plus (bits of 1 - bits of √½)
            // carry e + 1023 in the exponent field; the mantissa field plus the bits of
            // √½ is m.
            Lanes toSqrtHalf = bits (0x3FF0000000000000ull - 0x3FE6A09E667F3BCDull);
            Lanes sqrtHalf = bits (0x3FE6A09E667F3BCDull);
            Lanes mantissa = bits (0x000FFFFFFFFFFFFFull), twoTo52Bits = bits (0x4330000000000000ull);
            Lanes twoTo52Plus1023 = both (4503599627370496.0 + 1023.0);
            Lanes smallestPower = both (-1022.0);
            Lanes largestPower = both (250.0); // log2 of the largest w (see power)
            // log2((1 + s)/(1 - s)) = s·P(s²) for |s| <= (√2 - 1)/(√2 + 1): a least-squares
            // Chebyshev fit, error below 3.5e-10. Highest power first.
            Lanes log2Series[4] = { both (0.43171769745887384), both (0.57671518601902343), both (0.96179883880211),
                                    both (2.8853900798033363) };
            // 2^f for |f| <= 0.5, the same kind of fit, relative error below 2.8e-9.
            Lanes exp2Series[7] = { both (0.00015461444698569129), both (0.0013400428177615838), both (0.0096180566785246381),
                                    both (0.055503272266703021), both (0.24022650922288758), both (0.6931472067028326),
                                    both (1.0) };
            Lanes numerator[4] = { both (238.0), both (7875.0), both (72765.0), both (135135.0) }; // N after w⁴
            Lanes denominator[4] = { both (22.0), both (1638.0), both (27720.0), both (135135.0) }; // M
        };

        /** Read from memory, as clippermath::detail::storedTable is. Nothing writes it. */
        inline Table table {};

        template <typename V>
        inline V constant (const Lanes& c) noexcept { return clippermath::detail::stored<V> (c); }

        /** Each lane's bits added as 64-bit integers. */
        inline Vec2dScalar addBits (Vec2dScalar a, Vec2dScalar b) noexcept
        {
            uint64_t u[2], v[2];
            std::memcpy (u, a.lane, sizeof u);
            std::memcpy (v, b.lane, sizeof v);
            u[0] += v[0];
            u[1] += v[1];
            Vec2dScalar r;
            std::memcpy (r.lane, u, sizeof u);
            return r;
        }
#if defined (ETORK_HAS_SSE2)
        inline Vec2dSse2 addBits (Vec2dSse2 a, Vec2dSse2 b) noexcept
        {
            return _mm_castsi128_pd (_mm_add_epi64 (_mm_castpd_si128 (a.v), _mm_castpd_si128 (b.v)));
        }
#endif

        /** log2 x for x >= 0 (0 and subnormals give about -1023); error below 4e-10. */
        template <typename V>
        inline V log2 (V x) noexcept
        {
            const auto& t = table;
            const auto shifted = addBits (x, constant<V> (t.toSqrtHalf));
            const auto e = (clippermath::shiftRight52 (shifted) | constant<V> (t.twoTo52Bits)) - constant<V> (t.twoTo52Plus1023);
            const auto m = addBits (shifted & constant<V> (t.mantissa), constant<V> (t.sqrtHalf));
            const auto one = constant<V> (t.one);
            const auto s = (m - one) / (m + one);

            // s·P(s²), P by Estrin's scheme: a shorter chain than Horner's.
            const auto z = s * s;
            const auto low = constant<V> (t.log2Series[3]) + constant<V> (t.log2Series[2]) * z;
            const auto high = constant<V> (t.log2Series[1]) + constant<V> (t.log2Series[0]) * z;
            return e + s * (low + high * (z * z));
        }
    }

    /** 2^t for t up to 1023; t below -1022 counts as -1022. Relative error below 2.8e-9. */
    template <typename V>
    inline V exp2 (V t) noexcept
    {
        using detail::constant;
        const auto& c = detail::table;
        const auto limited = max (t, constant<V> (c.smallestPower));
        const auto n = clippermath::roundNearest (limited);
        const auto f = limited - n;

        // Estrin's scheme, as in log2.
        const auto f2 = f * f;
        const auto f4 = f2 * f2;
        const auto p01 = constant<V> (c.exp2Series[6]) + constant<V> (c.exp2Series[5]) * f;
        const auto p23 = constant<V> (c.exp2Series[4]) + constant<V> (c.exp2Series[3]) * f;
        const auto p45 = constant<V> (c.exp2Series[2]) + constant<V> (c.exp2Series[1]) * f;
        const auto p = (p01 + p23 * f2) + (p45 + constant<V> (c.exp2Series[0]) * f2) * f4;

        // 2^n from its exponent field: the low bits of n + 1023 + 2^52 are n + 1023.
        return clippermath::shiftLeft52 (n + constant<V> (c.twoTo52Plus1023)) * p;
    }

    /** First step, for a >= 0 and p = num/den >= 1: log2 a, t = log2 of a^(2p), and 1/p. */
    template <typename V>
    inline void levels (V a, V num, V den, V& level, V& t, V& inverseP) noexcept
    {
        level = detail::log2 (a);
        t = ((num + num) / den) * level;
        inverseP = den / num;
    }

    /** Second step: w = a^(2p) = 2^t, held at 2^250: beyond it D(w) = w/22 to within
        2^-245, and N(w) is still finite. */
    template <typename V>
    inline V power (V t) noexcept
    {
        return exp2 (min (t, detail::constant<V> (detail::table.largestPower)));
    }

    /** Third step: D(w) = N(w)/M(w), at least 1. */
    template <typename V>
    inline V fraction (V w) noexcept
    {
        using detail::constant;
        const auto& c = detail::table;
        auto n = w + constant<V> (c.numerator[0]);
        auto m = constant<V> (c.denominator[0]);
        for (int i = 1; i < 4; ++i)
        {
            n = n * w + constant<V> (c.numerator[i]);
            m = m * w + constant<V> (c.denominator[i]);
        }
        return n / m;
    }

    /** Fourth step: log2 (a/y) = log2 D(a^(2p)) / p, from the fraction, t and 1/p; where
        the power was held, log2 D grows on as t does. The fifth is y = exp2 (log2 a - that). */
    template <typename V>
    inline V log2Ratio (V fraction, V t, V inverseP) noexcept
    {
        const auto largest = detail::constant<V> (detail::table.largestPower);
        return (detail::log2 (fraction) + (max (t, largest) - largest)) * inverseP;
    }

    /** All five steps for one vector: y = tanhCF(a^p)^(1/p), p = num/den. */
    template <typename V>
    inline V shape (V a, V num, V den) noexcept
    {
        V level, t, inverseP;
        levels (a, num, den, level, t, inverseP);
        return exp2 (level - log2Ratio (fraction (power (t)), t, inverseP));
    }
}
