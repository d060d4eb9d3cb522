#pragma once

#include <cstdint>
#include <cstring>

/** Two doubles handled as one value, in portable C++: the fallback on CPUs without
    SSE2 and the reference the SSE2 form is tested against. Both forms share one
    interface and give bit-identical results.

    Lane order: lane 0 carries the second channel of a pair (the right one of a stereo
    pair), lane 1 the first. In memory lane 0 comes first.

    A mask is a value whose lanes are all one bits (true) or all zero bits (false), as
    the compares return; masks combine with &, |, ^ and `andNot`, and pick lanes with
    `select`. */
struct alignas (16) Vec2dScalar
{
    double lane[2]; // lane[0]: second channel, lane[1]: first channel

    Vec2dScalar() noexcept = default;
    constexpr Vec2dScalar (double lane0, double lane1) noexcept : lane { lane0, lane1 } {}

    static Vec2dScalar zero() noexcept                   { return { 0.0, 0.0 }; }
    static Vec2dScalar broadcast (double x) noexcept     { return { x, x }; }
    /** From the pair's channels in their natural order (first = left). */
    static Vec2dScalar fromChannels (double first, double second) noexcept { return { second, first }; }

    /** p must be 16-byte aligned; p[0] becomes lane 0. */
    static Vec2dScalar load (const double* p) noexcept          { return { p[0], p[1] }; }
    static Vec2dScalar loadUnaligned (const double* p) noexcept { return { p[0], p[1] }; }
    /** p must be 16-byte aligned; lane 0 goes to p[0]. */
    void store (double* p) const noexcept                       { p[0] = lane[0]; p[1] = lane[1]; }
    void storeUnaligned (double* p) const noexcept              { p[0] = lane[0]; p[1] = lane[1]; }

    double get0() const noexcept { return lane[0]; }
    double get1() const noexcept { return lane[1]; }
    /** The pair's first channel (lane 1). */
    double first() const noexcept  { return lane[1]; }
    /** The pair's second channel (lane 0). */
    double second() const noexcept { return lane[0]; }

    friend Vec2dScalar operator+ (Vec2dScalar a, Vec2dScalar b) noexcept { return { a.lane[0] + b.lane[0], a.lane[1] + b.lane[1] }; }
    friend Vec2dScalar operator- (Vec2dScalar a, Vec2dScalar b) noexcept { return { a.lane[0] - b.lane[0], a.lane[1] - b.lane[1] }; }
    friend Vec2dScalar operator* (Vec2dScalar a, Vec2dScalar b) noexcept { return { a.lane[0] * b.lane[0], a.lane[1] * b.lane[1] }; }
    friend Vec2dScalar operator/ (Vec2dScalar a, Vec2dScalar b) noexcept { return { a.lane[0] / b.lane[0], a.lane[1] / b.lane[1] }; }
    friend Vec2dScalar operator- (Vec2dScalar a) noexcept                { return zero() - a; }
    Vec2dScalar& operator+= (Vec2dScalar b) noexcept { return *this = *this + b; }
    Vec2dScalar& operator-= (Vec2dScalar b) noexcept { return *this = *this - b; }
    Vec2dScalar& operator*= (Vec2dScalar b) noexcept { return *this = *this * b; }
    Vec2dScalar& operator/= (Vec2dScalar b) noexcept { return *this = *this / b; }

    // Bitwise operations, for masks and sign tricks.
    friend Vec2dScalar operator& (Vec2dScalar a, Vec2dScalar b) noexcept { return bitwise (a, b, [] (uint64_t x, uint64_t y) { return x & y; }); }
    friend Vec2dScalar operator| (Vec2dScalar a, Vec2dScalar b) noexcept { return bitwise (a, b, [] (uint64_t x, uint64_t y) { return x | y; }); }
    friend Vec2dScalar operator^ (Vec2dScalar a, Vec2dScalar b) noexcept { return bitwise (a, b, [] (uint64_t x, uint64_t y) { return x ^ y; }); }
    /** (~a) & b, as SSE2's andnot. */
    friend Vec2dScalar andNot (Vec2dScalar a, Vec2dScalar b) noexcept    { return bitwise (a, b, [] (uint64_t x, uint64_t y) { return ~x & y; }); }

    /** Lane-wise a < b ? a : b (so b when either is NaN), as SSE2's minpd. */
    friend Vec2dScalar min (Vec2dScalar a, Vec2dScalar b) noexcept
    { return { a.lane[0] < b.lane[0] ? a.lane[0] : b.lane[0], a.lane[1] < b.lane[1] ? a.lane[1] : b.lane[1] }; }
    /** Lane-wise a > b ? a : b (so b when either is NaN), as SSE2's maxpd. */
    friend Vec2dScalar max (Vec2dScalar a, Vec2dScalar b) noexcept
    { return { a.lane[0] > b.lane[0] ? a.lane[0] : b.lane[0], a.lane[1] > b.lane[1] ? a.lane[1] : b.lane[1] }; }
    /** Clears the sign bits. */
    friend Vec2dScalar abs (Vec2dScalar a) noexcept { return andNot (broadcast (-0.0), a); }

    // Compares give masks; every compare with a NaN is false except !=.
    friend Vec2dScalar cmpEq (Vec2dScalar a, Vec2dScalar b) noexcept { return mask (a.lane[0] == b.lane[0], a.lane[1] == b.lane[1]); }
    friend Vec2dScalar cmpNe (Vec2dScalar a, Vec2dScalar b) noexcept { return mask (a.lane[0] != b.lane[0], a.lane[1] != b.lane[1]); }
    friend Vec2dScalar cmpLt (Vec2dScalar a, Vec2dScalar b) noexcept { return mask (a.lane[0] < b.lane[0], a.lane[1] < b.lane[1]); }
    friend Vec2dScalar cmpLe (Vec2dScalar a, Vec2dScalar b) noexcept { return mask (a.lane[0] <= b.lane[0], a.lane[1] <= b.lane[1]); }
    friend Vec2dScalar cmpGt (Vec2dScalar a, Vec2dScalar b) noexcept { return mask (a.lane[0] > b.lane[0], a.lane[1] > b.lane[1]); }
    friend Vec2dScalar cmpGe (Vec2dScalar a, Vec2dScalar b) noexcept { return mask (a.lane[0] >= b.lane[0], a.lane[1] >= b.lane[1]); }

    /** Lane-wise: ifTrue where the mask is set, else ifFalse. */
    friend Vec2dScalar select (Vec2dScalar m, Vec2dScalar ifTrue, Vec2dScalar ifFalse) noexcept
    { return (m & ifTrue) | andNot (m, ifFalse); }

    /** Bit 0 = sign bit of lane 0, bit 1 = sign bit of lane 1 (for a mask: which lanes are true). */
    int signBits() const noexcept { return (int) (bits (lane[0]) >> 63) | (int) ((bits (lane[1]) >> 63) << 1); }

private:
    static uint64_t bits (double x) noexcept { uint64_t u; std::memcpy (&u, &x, sizeof u); return u; }
    static double fromBits (uint64_t u) noexcept { double x; std::memcpy (&x, &u, sizeof x); return x; }
    static Vec2dScalar mask (bool m0, bool m1) noexcept
    { return { fromBits (m0 ? ~uint64_t() : 0), fromBits (m1 ? ~uint64_t() : 0) }; }
    template <typename Op>
    static Vec2dScalar bitwise (Vec2dScalar a, Vec2dScalar b, Op op) noexcept
    { return { fromBits (op (bits (a.lane[0]), bits (b.lane[0]))), fromBits (op (bits (a.lane[1]), bits (b.lane[1]))) }; }
};
