#pragma once

#include "ClipperMath.h"
#include "PowerCurveTable.h"

#include <cstdint>
#include <cstring>

// The shape of the power curves ("clean", "cleanII", "glassy"): y = tanhCF(a^p)^(1/p) for
// a level a >= 0 and an exponent p >= 1 that the envelope sets per sample.
//
// tanhCF(z) = z/D(z²), where D, the continued fraction's denominator, is N(w)/M(w) with
//   N(w) = w⁴ + 238w³ + 7875w² + 72765w + 135135,  M(w) = 22w³ + 1638w² + 27720w + 135135.
// So y = a·D(a^(2p))^(-1/p): with t = 2p·log2 a, the curve's gain y/a is 2^(-g(t)/p),
// where g(t) = log2 D(2^t) is a smooth function of t alone, which a table of polynomials
// gives (PowerCurveTable.h). The rest is a base-2 logarithm and a power of two, each a
// short polynomial, and two divisions, the slowest work a divider does:
//  - log2 a needs the quotient (m - 1)/(m + 1) of its mantissa m;
//  - p and 1/p need num/den and den/num, which one reciprocal of num·den gives.
// The output is the signed input times 2^gain, so that neither log2 a nor the sign is
// carried to the end. It stays within 1e-8 of the exact curve, relative (PowerCurveTest
// measures it).
//
// The work comes in three steps (levels, log2Gain, output), so that a kernel can run
// each over a run of samples before the next: one sample's steps form a chain far longer
// than the processor can look ahead, while the same step on neighbouring samples is
// independent work it can overlap. As in ClipperMath, both lanes are computed at once,
// choices are masks, and there are no reciprocal estimates or fused multiply-adds: the
// same bits on every machine and for either vector form.
namespace powercurve
{
    namespace detail
    {
        using clippermath::detail::Lanes;
        using clippermath::detail::both;
        using clippermath::detail::bits;

        constexpr uint64_t roundingMagicBits = 0x4338000000000000ull; // 2^52 + 2^51

        struct Table
        {
            Lanes one = both (1.0), minusOne = both (-1.0), minusTwo = both (-2.0);
            Lanes signBit = bits (0x8000000000000000ull);
            // x = 2^e·m with m in [√½, √2): the bits of x plus (bits of 1 - bits of √½)
            // carry e + 1023 in the exponent field; the mantissa field plus the bits of
            // √½ is m.
            Lanes toSqrtHalf = bits (0x3FF0000000000000ull - 0x3FE6A09E667F3BCDull);
            Lanes sqrtHalf = bits (0x3FE6A09E667F3BCDull);
            Lanes mantissa = bits (0x000FFFFFFFFFFFFFull), twoTo52Bits = bits (0x4330000000000000ull);
            Lanes twoTo52Plus1023 = both (4503599627370496.0 + 1023.0);
            // t + 2^52 + 2^51 holds round(t) in its low bits; adding these bits (wrapping)
            // leaves round(t) + 1023 there, the exponent field of 2^round(t).
            Lanes roundingMagic = both (6755399441055744.0);
            Lanes exponentBias = bits (1023ull - roundingMagicBits);
            Lanes smallestPower = both (-1022.0);
            Lanes lowestTabled = both (powercurve::logDenominator::lowest), highestTabled = both (powercurve::logDenominator::highest);
            // Added to t in the table's range, this rounds it to a half (the ulp at 2^51) and
            // leaves 2·(t - lowest), the polynomial's index, in the low bits.
            Lanes halfRoundingMagic = both (3377699720527872.0 - powercurve::logDenominator::lowest); // 2^51 + 2^50 - lowest
            // log2 ((1 + s)/(1 - s)) = s·P(s²): near-minimax fits, highest power first.
            // For |s| <= (√2 - 1)/(√2 + 1), error below 2e-10:
            Lanes log2Series[4] = { both (0.43425595999807398), both (0.57658454057623199), both (0.96180075922099306),
                                    both (2.8853900727521324) };
            // 2^f for |f| <= 0.5, the same kind of fit with the constant term held at 1 (so
            // that whole powers come out exact), relative error below 2e-9.
            Lanes exp2Series[7] = { both (0.0001535336206403464), both (0.0013398874557208795), both (0.0096184373582316116),
                                    both (0.055503324707833604), both (0.24022647913615675), both (0.6931472028552117),
                                    both (1.0) };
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

        /** The low 32 bits of lane 0 and of lane 1, as an unsigned number. */
        inline uint32_t lowBits0 (Vec2dScalar a) noexcept { uint64_t u; std::memcpy (&u, &a.lane[0], sizeof u); return (uint32_t) u; }
        inline uint32_t lowBits1 (Vec2dScalar a) noexcept { uint64_t u; std::memcpy (&u, &a.lane[1], sizeof u); return (uint32_t) u; }
#if defined (ETORK_HAS_SSE2)
        inline uint32_t lowBits0 (Vec2dSse2 a) noexcept { return (uint32_t) _mm_cvtsi128_si32 (_mm_castpd_si128 (a.v)); }
        inline uint32_t lowBits1 (Vec2dSse2 a) noexcept
        {
            return (uint32_t) _mm_cvtsi128_si32 (_mm_shuffle_epi32 (_mm_castpd_si128 (a.v), 0xEE));
        }
#endif

        /** The exponent field of a positive x as 2^52 + that field, exactly: the
            difference of two such values is the difference of their exponents. */
        template <typename V>
        inline V biasedExponent (V x) noexcept
        {
            return clippermath::shiftRight52 (x) | constant<V> (table.twoTo52Bits);
        }

        /** c[0]·x^(n-1) + c[1]·x^(n-2) + … + c[n-1] by Estrin's scheme: pairs of terms,
            combined by x², x⁴, …: a few more multiplications than Horner's rule and a chain
            about half as long, for the steps whose chains are long enough to fill the
            processor's queues. */
        template <typename V, int n>
        inline V estrin (const Lanes (&c)[n], V x) noexcept
        {
            // Terms from the constant up: q[k] = c[n-1-2k] + c[n-2-2k]·x.
            V q[(n + 1) / 2];
            for (int k = 0; k < (n + 1) / 2; ++k)
            {
                const int low = n - 1 - 2 * k;
                q[k] = low > 0 ? constant<V> (c[low]) + constant<V> (c[low - 1]) * x : constant<V> (c[0]);
            }
            auto power = x * x;
            for (int count = (n + 1) / 2; count > 1; count = (count + 1) / 2)
            {
                for (int k = 0; 2 * k < count; ++k)
                    q[k] = 2 * k + 1 < count ? q[2 * k] + q[2 * k + 1] * power : q[2 * k];
                if (count > 2)
                    power = power * power;
            }
            return q[0];
        }
    }

    /** |x|, with the sign bit cleared by a mask read from memory. */
    template <typename V>
    inline V magnitude (V x) noexcept { return andNot (detail::constant<V> (detail::table.signBit), x); }

    /** 2^t for t up to 1023; t below -1022 counts as -1022. Relative error below 2e-9. */
    template <typename V>
    inline V exp2 (V t) noexcept
    {
        using detail::constant;
        const auto& c = detail::table;
        const auto limited = max (t, constant<V> (c.smallestPower));
        const auto shifted = limited + constant<V> (c.roundingMagic);
        const auto n = shifted - constant<V> (c.roundingMagic);
        const auto p = detail::estrin (c.exp2Series, limited - n);
        return clippermath::shiftLeft52 (detail::addBits (shifted, constant<V> (c.exponentBias))) * p;
    }

    /** First step, for a >= 0 and p = num/den >= 1 (num and den positive and below 2^64):
        t = log2 of a^(2p) (about -2046·p for a = 0) and -1/p. */
    template <typename V>
    inline void levels (V a, V num, V den, V& t, V& negativeInverseP) noexcept
    {
        using detail::constant;
        const auto& c = detail::table;
        const auto shifted = detail::addBits (a, constant<V> (c.toSqrtHalf));
        const auto e = detail::biasedExponent (shifted) - constant<V> (c.twoTo52Plus1023);
        const auto m = detail::addBits (shifted & constant<V> (c.mantissa), constant<V> (c.sqrtHalf));
        const auto s = (m - constant<V> (c.one)) / (m + constant<V> (c.one));
        const auto level = e + s * detail::estrin (c.log2Series, s * s);

        // One division for p and 1/p, taken of -1: r·num = -1/den and r·den = -1/num.
        // Signs and factors go into multiplications, which have units to spare here.
        const auto r = constant<V> (c.minusOne) / (num * den);
        t = ((num * constant<V> (c.minusTwo)) * (num * r)) * level;
        negativeInverseP = den * (den * r);
    }

    /** Second step: the gain in octaves, log2 (y/a) = -g(t)/p <= 0 with g(t) = log2 D(2^t),
        from t and -1/p: g from the table's polynomial for t's half unit (PowerCurveTable.h),
        the first one below the table's range and the last, a line, above it. */
    template <typename V>
    inline V log2Gain (V t, V negativeInverseP) noexcept
    {
        using detail::constant;
        const auto& c = detail::table;
        // max before min, each with the limit second: a NaN t takes the first polynomial,
        // so that every lane reads within the table.
        const auto held = min (max (t, constant<V> (c.lowestTabled)), constant<V> (c.highestTabled));
        const auto shifted = held + constant<V> (c.halfRoundingMagic);
        const auto f = t - (shifted - constant<V> (c.halfRoundingMagic));
        const auto& p0 = logDenominator::polynomials[detail::lowBits0 (shifted)];
        const auto& p1 = logDenominator::polynomials[detail::lowBits1 (shifted)];
        auto g = V (p0.c[0], p1.c[0]);
        for (int i = 1; i <= logDenominator::degree; ++i)
            g = g * f + V (p0.c[i], p1.c[i]);
        return g * negativeInverseP;
    }

    /** Last step: x·2^gain, for the signed input x (or x times a gain) and the level's
        gain. Below -1022 octaves, which only levels beyond 2^511 reach, the output is
        0, where the curve gives less than 2^-1000. */
    template <typename V>
    inline V output (V x, V gain) noexcept
    {
        const auto smallest = detail::constant<V> (detail::table.smallestPower);
        return (x * exp2 (gain)) & cmpGe (gain, smallest);
    }

    /** All steps for one vector: y = tanhCF(a^p)^(1/p), p = num/den. */
    template <typename V>
    inline V shape (V a, V num, V den) noexcept
    {
        V t, negativeInverseP;
        levels (a, num, den, t, negativeInverseP);
        return output (a, log2Gain (t, negativeInverseP));
    }
}
