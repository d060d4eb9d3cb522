#pragma once

#include "Vec2d.h"

#include <cstdint>
#include <cstring>

// The clipper's own functions on two-lane vectors: the continued-fraction tangent,
// the natural logarithm and the exponential. Both lanes are computed at once and
// every choice between branches is made by masks, so the results do not depend on
// the data's lane layout and are bit-identical on every machine (true divisions,
// no reciprocal estimates, no fused multiply-adds).
namespace clippermath
{
    /** A vector whose two lanes hold the given bit pattern. */
    template <typename V>
    inline V fromBits (uint64_t bits) noexcept
    {
        double d;
        std::memcpy (&d, &bits, sizeof d);
        return V::broadcast (d);
    }

    // Logical shifts of each lane's 64 bits, for the exponent field.
    inline Vec2dScalar shiftBits (Vec2dScalar a, bool right) noexcept
    {
        uint64_t u[2];
        std::memcpy (u, a.lane, sizeof u);
        for (auto& x : u)
            x = right ? x >> 52 : x << 52;
        Vec2dScalar r;
        std::memcpy (r.lane, u, sizeof u);
        return r;
    }
    inline Vec2dScalar shiftRight52 (Vec2dScalar a) noexcept { return shiftBits (a, true); }
    inline Vec2dScalar shiftLeft52 (Vec2dScalar a) noexcept  { return shiftBits (a, false); }
#if defined (ETORK_HAS_SSE2)
    inline Vec2dSse2 shiftRight52 (Vec2dSse2 a) noexcept { return _mm_castsi128_pd (_mm_srli_epi64 (_mm_castpd_si128 (a.v), 52)); }
    inline Vec2dSse2 shiftLeft52 (Vec2dSse2 a) noexcept  { return _mm_castsi128_pd (_mm_slli_epi64 (_mm_castpd_si128 (a.v), 52)); }
#endif

    /** 2^52 + 2^51: adding and subtracting it rounds a double below 2^51 in magnitude
        to the nearest whole number (ties to even), in plain arithmetic. */
    inline constexpr double roundingMagic = 6755399441055744.0;

    /** Lane-wise round to nearest (ties to even), for |a| < 2^51. */
    template <typename V>
    inline V roundNearest (V a) noexcept
    {
        const auto magic = V::broadcast (roundingMagic);
        return (a + magic) - magic;
    }

    /** Lane-wise truncation toward zero, for 0 <= a < 2^51. */
    template <typename V>
    inline V truncPositive (V a) noexcept
    {
        const auto r = roundNearest<V> (a);
        return r - (cmpGt (r, a) & V::broadcast (1.0));
    }

    /** z/(1 + z²/(3 + z²/(5 + z²/(7 + z²/(9 + z²/(11 + z²/(13 + z²))))))).
        Close to tanh for small z (2.1e-11 at z = 1), it peaks at 0.99949 near z = 4.53
        and falls toward 0 beyond. z is limited to 1e150 so that z² stays finite: the
        fraction is below 1e-148 there, so nothing audible changes. */
    template <typename V>
    inline V tanhCF (V z) noexcept
    {
        z = min (z, V::broadcast (1.0e150));
        const auto z2 = z * z;
        auto d = V::broadcast (13.0) + z2;
        d = V::broadcast (11.0) + z2 / d;
        d = V::broadcast (9.0) + z2 / d;
        d = V::broadcast (7.0) + z2 / d;
        d = V::broadcast (5.0) + z2 / d;
        d = V::broadcast (3.0) + z2 / d;
        d = V::broadcast (1.0) + z2 / d;
        return z / d;
    }

    /** Natural logarithm of non-negative lanes, after the Cephes double-precision log
        (both of its rational forms computed, the one for each lane chosen by mask).
        0 (and subnormals) give -1023·ln 2 ≈ -709.09, which vecExp turns back into 0
        or a tiny positive value. */
    template <typename V>
    inline V vecLog (V v) noexcept
    {
        const auto one = V::broadcast (1.0);
        const auto half = V::broadcast (0.5);

        // v = m·2^e with m in [0.5, 1).
        const auto m = (v & fromBits<V> (0x800FFFFFFFFFFFFFull)) | fromBits<V> (0x3FE0000000000000ull);
        const auto exponentBits = shiftRight52 (v) & fromBits<V> (0x7FFull);
        const auto twoTo52 = V::broadcast (4503599627370496.0);
        auto e = ((exponentBits | fromBits<V> (0x4330000000000000ull)) - twoTo52) - V::broadcast (1022.0);

        const auto low = cmpLt (m, V::broadcast (0.7071067811865475));
        e = e - (low & one);

        // Far from 1: log(m) = 2 atanh(z/y), with the R/S form.
        const auto zRS = select (low, m - half, m - one);
        const auto yRS = select (low, half * zRS + half, half * m + half);
        const auto xRS = zRS / yRS;
        const auto x2 = xRS * xRS;
        const auto r = ((V::broadcast (-7.89580278884799154124e-1) * x2
                         + V::broadcast (1.63866645699558079767e1)) * x2
                        + V::broadcast (-6.41409952958715622951e1));
        const auto s = (((x2 + V::broadcast (-3.56722798256324312549e1)) * x2
                         + V::broadcast (3.12093766372244180303e2)) * x2
                        + V::broadcast (-7.69691943550460008604e2));
        auto resultRS = xRS * (x2 * r / s);
        resultRS = resultRS - e * V::broadcast (2.121944400546905827679e-4);
        resultRS = resultRS + xRS;
        resultRS = resultRS + e * V::broadcast (0.693359375);

        // Near 1: log(1 + x) = x - x²/2 + x³·P(x)/Q(x).
        const auto x = select (low, (m + m) - one, m - one);
        const auto z = x * x;
        const auto p = (((((V::broadcast (1.01875663804580931796e-4) * x
                            + V::broadcast (4.97494994976747001425e-1)) * x
                           + V::broadcast (4.70579119878881725854e0)) * x
                          + V::broadcast (1.44989225341610930846e1)) * x
                         + V::broadcast (1.79368678507819816313e1)) * x
                        + V::broadcast (7.70838733755885391666e0));
        const auto q = (((((x + V::broadcast (1.12873587189167450590e1)) * x
                           + V::broadcast (4.52279145837532221105e1)) * x
                          + V::broadcast (8.29875266912776603211e1)) * x
                         + V::broadcast (7.11544750618563894466e1)) * x
                        + V::broadcast (2.31251620126765340583e1));
        auto y = x * (z * p / q);
        y = y - e * V::broadcast (2.121944400546905827679e-4);
        y = y - half * z;
        auto resultPQ = x + y;
        resultPQ = resultPQ + e * V::broadcast (0.693359375);

        const auto far = cmpGt (abs (e), V::broadcast (2.0));
        return select (far, resultRS, resultPQ);
    }

    /** e^w, relative error about 5e-14. Lanes at or below ln 2^-1022 give 0; w is
        limited to 709 so that the result stays finite. */
    template <typename V>
    inline V vecExp (V w) noexcept
    {
        w = min (w, V::broadcast (709.0));
        const auto t = w * V::broadcast (1.4426950408889634);
        const auto n = roundNearest<V> (t);
        const auto f = t - n;
        const auto f2 = f * f;

        auto p = V::broadcast (7.037278982268938e-9)
                 * (f2 + V::broadcast (10.284755658866532) * f + V::broadcast (27.7352696947233));
        p = p * (f2 - V::broadcast (0.184020268133945) * f + V::broadcast (51.24726186799241));
        p = p * (f2 + V::broadcast (5.416849282638991) * f + V::broadcast (36.82070153762337));
        p = p * (f2 + V::broadcast (8.726173289493302) * f + V::broadcast (30.34003452248759));
        p = p * (f2 - V::broadcast (9.737387067516458) * f + V::broadcast (89.49196476208537));

        // 2^n from its exponent field: the low bits of n + 1023 + 2^52 are n + 1023.
        const auto biased = n + V::broadcast (4503599627370496.0 + 1023.0);
        const auto scale = shiftLeft52 (biased);
        const auto alive = cmpGt (w, V::broadcast (-708.3964185322641));
        return (scale & alive) * p;
    }

    /** |a|^p for a >= 0 as vecExp (p·vecLog (a)). */
    template <typename V>
    inline V vecPow (V a, V p) noexcept { return vecExp (p * vecLog (a)); }
}
