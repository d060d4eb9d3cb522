#pragma once

// The two-lane double vector that all signal processing uses: one lane per channel
// of a pair, lane 0 the pair's second channel. SSE2 where the CPU has it, else the
// portable form; defining ETORK_SCALAR_VECTORS forces the portable form.

#include "Vec2dScalar.h"
#include "Vec2dSse2.h"

#if defined (ETORK_HAS_SSE2) && ! defined (ETORK_SCALAR_VECTORS)
using Vec2d = Vec2dSse2;
#else
using Vec2d = Vec2dScalar;
#endif

static_assert (sizeof (Vec2d) == 16 && alignof (Vec2d) == 16, "a vector is two packed doubles");
