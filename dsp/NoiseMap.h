#pragma once

#include "ClipperMath.h"

/** The chaotic map behind the "noisy" curve: per lane x ← frac((x + (x + 19)²) / 2).
    The map is chaotic, so it must run exactly as written here (no fused multiply-add,
    no reordering) to give the same sequence everywhere. */
namespace noisemap
{
    /** The seed pair: lane 0 = 200/11, lane 1 = 1900/99. The first step brings both into 0 … 1. */
    template <typename V = Vec2d>
    inline V seed() noexcept { return V (200.0 / 11.0, 1900.0 / 99.0); }

    /** One step of the map on both lanes; x must be non-negative. */
    template <typename V>
    inline V step (V x) noexcept
    {
        const auto shifted = x + V::broadcast (19.0);
        const auto sq = shifted * shifted;
        const auto v = sq + V::broadcast (0.5) * (x - sq);
        return v - clippermath::truncPositive (v);
    }
}
