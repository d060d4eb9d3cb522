#pragma once

#include "Vec2d.h"

/** The state of one 2x half-band step: two branches (A and B), each a cascade of five
    first-order allpass sections, whose interleaved outputs form the half-band low-pass
    A(z^2) + z^-1 B(z^2). Passes 0 .. 0.245 of the higher rate flat (within 1e-8 dB),
    is 3 dB down at 0.25 and at least 85 dB down from 0.255 to 0.5. Its delay depends
    on the frequency and is not compensated. */
struct alignas (16) HalfbandStage
{
    /** Per branch: the previous input of section 1, then the previous output of
        sections 1 to 5 (which is also the previous input of the next section). */
    Vec2d a[6];
    Vec2d b[6];

    HalfbandStage() noexcept { reset(); }
    void reset() noexcept;

    /** Section coefficients, the same for both lanes and every stage. */
    static constexpr double coefA[5] = { 0.0514576, 0.359787, 0.672548, 0.859088, 0.954021 };
    static constexpr double coefB[5] = { 0.186219, 0.529951, 0.781026, 0.914182, 0.985475 };
};

/** One 2x up step: n source vectors in, 2n out (dst[2i] from branch A, dst[2i + 1] from
    branch B). The branches' gain of 2 restores the level of the zero-stuffed signal.
    src and dst must not overlap. */
void halfbandUp (const Vec2d* src, int n, Vec2d* dst, HalfbandStage& stage) noexcept;

/** One 2x down step: 2n source vectors in, n out; dst[o] = (A(src[2o]) + previous B) / 2,
    then B runs on src[2o + 1]. src and dst may be the same array. */
void halfbandDown (const Vec2d* src, int n, Vec2d* dst, HalfbandStage& stage) noexcept;
