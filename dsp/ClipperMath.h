#pragma once

#include "Vec2d.h"

#include <cstdint>
#include <cstring>

// The clipper's own functions on two-lane vectors: the continued-fraction tangent, the
// exponential and the hyperbolic tangent (the power curves' shape is in PowerCurve.h).
// Both lanes are computed at once and every
// per-lane choice is made by masks, so the results are bit-identical on every machine
// and for either vector form (true divisions, no reciprocal estimates, no fused
// multiply-adds).
namespace clippermath
{
    namespace detail
    {
        struct alignas (16) Lanes { double lane[2]; };
        constexpr Lanes both (double x) noexcept { return { { x, x } }; }
        constexpr Lanes bits (uint64_t u) noexcept { return both (__builtin_bit_cast (double, u)); }

        /** The constants of the functions below, in one place. */
        struct Table
        {
            Lanes one = both (1.0), two = both (2.0);
            Lanes oddNumbers[7] = { both (1.0), both (3.0), both (5.0), both (7.0), both (9.0), both (11.0), both (13.0) };
            Lanes largestTanhArgument = both (1.0e150);
            Lanes roundingMagic = both (6755399441055744.0); // 2^52 + 2^51
            Lanes twoTo52Plus1023 = both (4503599627370496.0 + 1023.0);
            Lanes tanhSeriesLimit = both (0.625);
            Lanes tanhP[3] = { both (-9.64399179425052238628e-1), both (-9.92877231001918586564e1), both (-1.61468768441708447952e3) };
            Lanes tanhQ[3] = { both (1.12811678491632931402e2), both (2.23548839060100448583e3), both (4.84406305325125486048e3) };
            Lanes largestExpArgument = both (709.0);
            Lanes smallestExpArgument = both (-708.3964185322641); // ln 2^-1022
            Lanes log2e = both (1.4426950408889634);
            Lanes expScale = both (7.037278982268938e-9);
            // 2^f = expScale · Π (f² + expLinear[i]·f + expConstant[i]), |f| <= 0.5
            Lanes expLinear[5] = { both (10.284755658866532), both (-0.184020268133945), both (5.416849282638991),
                                   both (8.726173289493302), both (-9.737387067516458) };
            Lanes expConstant[5] = { both (27.7352696947233), both (51.24726186799241), both (36.82070153762337),
                                     both (30.34003452248759), both (89.49196476208537) };
        };

        inline constexpr Table table {};

        template <typename V>
        inline V get (const Lanes& c) noexcept { return V::broadcast (c.lane[0]); }

        /** A copy of the table that the compiler cannot treat as known. GCC builds a known
            uniform vector from a scalar with two instructions in branchy code, while a
            stored one is loaded by the arithmetic instruction itself; the polynomials
            read their coefficients from here. Nothing writes it. */
        inline Table storedTable = table;

        template <typename V>
        inline V stored (const Lanes& c) noexcept { return V::load (c.lane); }
    }

    /** Each lane's 64 bits shifted right (logically) or left by 52. */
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

    /** Lane-wise round to nearest (ties to even), for |a| < 2^51, in plain arithmetic. */
    template <typename V>
    inline V roundNearest (V a) noexcept
    {
        const auto magic = detail::get<V> (detail::table.roundingMagic);
        return (a + magic) - magic;
    }

    /** Lane-wise truncation toward zero, for 0 <= a < 2^51. */
    template <typename V>
    inline V truncPositive (V a) noexcept
    {
        const auto r = roundNearest (a);
        return r - (cmpGt (r, a) & detail::get<V> (detail::table.one));
    }

    /** z/(1 + z²/(3 + z²/(5 + z²/(7 + z²/(9 + z²/(11 + z²/(13 + z²))))))).
        Close to tanh for small z (2.1e-11 below it at z = 1), it peaks at 0.99949 near
        z = 4.53 and falls toward 0 beyond. z is limited to 1e150 so that z² stays
        finite: the fraction is below 1e-148 there, so nothing audible changes. */
    template <typename V>
    inline V tanhCF (V z) noexcept
    {
        const auto& t = detail::table;
        z = min (z, detail::get<V> (t.largestTanhArgument));
        const auto z2 = z * z;
        auto d = detail::get<V> (t.oddNumbers[6]) + z2;
        for (int i = 5; i >= 0; --i)
            d = detail::get<V> (t.oddNumbers[i]) + z2 / d;
        return z / d;
    }

    /** e^w, relative error about 5e-14. Lanes at or below ln 2^-1022 give 0; w is
        limited to 709 so that the result stays finite. */
    template <typename V>
    inline V vecExp (V w) noexcept
    {
        using detail::get;
        const auto& t = detail::table;

        w = min (w, get<V> (t.largestExpArgument));
        const auto scaled = w * get<V> (t.log2e);
        const auto n = roundNearest (scaled);
        const auto f = scaled - n;
        const auto f2 = f * f;

        auto p = get<V> (t.expScale);
        for (int i = 0; i < 5; ++i)
            p = p * (f2 + get<V> (t.expLinear[i]) * f + get<V> (t.expConstant[i]));

        // 2^n from its exponent field: the low bits of n + 1023 + 2^52 are n + 1023.
        const auto twoToN = shiftLeft52 (n + get<V> (t.twoTo52Plus1023));
        const auto alive = cmpGt (w, get<V> (t.smallestExpArgument));
        return (twoToN & alive) * p;
    }

    /** The hyperbolic tangent, after the Cephes double-precision tanh: a rational form
        below |a| = 0.625, 1 - 2/(e^2a + 1) with vecExp above. Within 2e-15 of the exact
        value; used instead of the C library's tanh, whose result depends on which CPU
        features the library picks at run time. */
    template <typename V>
    inline V vecTanh (V a) noexcept
    {
        using detail::get;
        const auto& t = detail::table;
        const auto one = get<V> (t.one);

        const auto small = cmpLt (abs (a), get<V> (t.tanhSeriesLimit));
        auto series = [&] {
            const auto z = a * a;
            const auto p = (detail::stored<V> (detail::storedTable.tanhP[0]) * z
                            + detail::stored<V> (detail::storedTable.tanhP[1])) * z
                           + detail::stored<V> (detail::storedTable.tanhP[2]);
            const auto q = ((z + detail::stored<V> (detail::storedTable.tanhQ[0])) * z
                            + detail::stored<V> (detail::storedTable.tanhQ[1])) * z
                           + detail::stored<V> (detail::storedTable.tanhQ[2]);
            return a + a * (z * p / q);
        };
        auto viaExp = [&] { return one - get<V> (t.two) / (vecExp (a + a) + one); };

        switch (small.signBits())
        {
            case 3:  return series();
            case 0:  return viaExp();
            default: return select (small, series(), viaExp());
        }
    }
}
