#pragma once

#if defined (__SSE2__) || defined (_M_X64)
 #define ETORK_HAS_SSE2 1
 #include <emmintrin.h>

/** Two doubles in one SSE2 register; the same interface and results as Vec2dScalar
    (see there for lane order and masks). */
struct alignas (16) Vec2dSse2
{
    __m128d v;

    Vec2dSse2() noexcept = default;
    Vec2dSse2 (__m128d x) noexcept : v (x) {}
    Vec2dSse2 (double lane0, double lane1) noexcept : v (_mm_set_pd (lane1, lane0)) {}

    static Vec2dSse2 zero() noexcept                   { return _mm_setzero_pd(); }
    static Vec2dSse2 broadcast (double x) noexcept     { return _mm_set1_pd (x); }
    /** From the pair's channels in their natural order (first = left). */
    static Vec2dSse2 fromChannels (double first, double second) noexcept { return { second, first }; }

    /** p must be 16-byte aligned; p[0] becomes lane 0. */
    static Vec2dSse2 load (const double* p) noexcept          { return _mm_load_pd (p); }
    static Vec2dSse2 loadUnaligned (const double* p) noexcept { return _mm_loadu_pd (p); }
    /** p must be 16-byte aligned; lane 0 goes to p[0]. */
    void store (double* p) const noexcept                     { _mm_store_pd (p, v); }
    void storeUnaligned (double* p) const noexcept            { _mm_storeu_pd (p, v); }

    double get0() const noexcept { return _mm_cvtsd_f64 (v); }
    double get1() const noexcept { return _mm_cvtsd_f64 (_mm_unpackhi_pd (v, v)); }
    /** The pair's first channel (lane 1). */
    double first() const noexcept  { return get1(); }
    /** The pair's second channel (lane 0). */
    double second() const noexcept { return get0(); }

    friend Vec2dSse2 operator+ (Vec2dSse2 a, Vec2dSse2 b) noexcept { return _mm_add_pd (a.v, b.v); }
    friend Vec2dSse2 operator- (Vec2dSse2 a, Vec2dSse2 b) noexcept { return _mm_sub_pd (a.v, b.v); }
    friend Vec2dSse2 operator* (Vec2dSse2 a, Vec2dSse2 b) noexcept { return _mm_mul_pd (a.v, b.v); }
    friend Vec2dSse2 operator/ (Vec2dSse2 a, Vec2dSse2 b) noexcept { return _mm_div_pd (a.v, b.v); }
    friend Vec2dSse2 operator- (Vec2dSse2 a) noexcept              { return _mm_sub_pd (_mm_setzero_pd(), a.v); }
    Vec2dSse2& operator+= (Vec2dSse2 b) noexcept { v = _mm_add_pd (v, b.v); return *this; }
    Vec2dSse2& operator-= (Vec2dSse2 b) noexcept { v = _mm_sub_pd (v, b.v); return *this; }
    Vec2dSse2& operator*= (Vec2dSse2 b) noexcept { v = _mm_mul_pd (v, b.v); return *this; }
    Vec2dSse2& operator/= (Vec2dSse2 b) noexcept { v = _mm_div_pd (v, b.v); return *this; }

    friend Vec2dSse2 operator& (Vec2dSse2 a, Vec2dSse2 b) noexcept { return _mm_and_pd (a.v, b.v); }
    friend Vec2dSse2 operator| (Vec2dSse2 a, Vec2dSse2 b) noexcept { return _mm_or_pd (a.v, b.v); }
    friend Vec2dSse2 operator^ (Vec2dSse2 a, Vec2dSse2 b) noexcept { return _mm_xor_pd (a.v, b.v); }
    /** (~a) & b. */
    friend Vec2dSse2 andNot (Vec2dSse2 a, Vec2dSse2 b) noexcept    { return _mm_andnot_pd (a.v, b.v); }

    /** Lane-wise a < b ? a : b (so b when either is NaN). */
    friend Vec2dSse2 min (Vec2dSse2 a, Vec2dSse2 b) noexcept { return _mm_min_pd (a.v, b.v); }
    /** Lane-wise a > b ? a : b (so b when either is NaN). */
    friend Vec2dSse2 max (Vec2dSse2 a, Vec2dSse2 b) noexcept { return _mm_max_pd (a.v, b.v); }
    /** Clears the sign bits. */
    friend Vec2dSse2 abs (Vec2dSse2 a) noexcept { return _mm_andnot_pd (_mm_set1_pd (-0.0), a.v); }

    friend Vec2dSse2 cmpEq (Vec2dSse2 a, Vec2dSse2 b) noexcept { return _mm_cmpeq_pd (a.v, b.v); }
    friend Vec2dSse2 cmpNe (Vec2dSse2 a, Vec2dSse2 b) noexcept { return _mm_cmpneq_pd (a.v, b.v); }
    friend Vec2dSse2 cmpLt (Vec2dSse2 a, Vec2dSse2 b) noexcept { return _mm_cmplt_pd (a.v, b.v); }
    friend Vec2dSse2 cmpLe (Vec2dSse2 a, Vec2dSse2 b) noexcept { return _mm_cmple_pd (a.v, b.v); }
    friend Vec2dSse2 cmpGt (Vec2dSse2 a, Vec2dSse2 b) noexcept { return _mm_cmplt_pd (b.v, a.v); }
    friend Vec2dSse2 cmpGe (Vec2dSse2 a, Vec2dSse2 b) noexcept { return _mm_cmple_pd (b.v, a.v); }

    /** Lane-wise: ifTrue where the mask is set, else ifFalse. */
    friend Vec2dSse2 select (Vec2dSse2 m, Vec2dSse2 ifTrue, Vec2dSse2 ifFalse) noexcept
    { return _mm_or_pd (_mm_and_pd (m.v, ifTrue.v), _mm_andnot_pd (m.v, ifFalse.v)); }

    /** Bit 0 = sign bit of lane 0, bit 1 = sign bit of lane 1 (for a mask: which lanes are true). */
    int signBits() const noexcept { return _mm_movemask_pd (v); }
};
#endif
