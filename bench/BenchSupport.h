#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace benchsupport
{
    /** Reports time (and instruction counts) per host frame rather than per block. */
    inline void countPerFrame (benchmark::State& state, int blockFrames)
    {
        state.counters["frame"] = benchmark::Counter ((double) blockFrames,
            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }

    /** ETORK_BENCH_ITERATIONS fixes the iteration count, so that instruction counts can be
        divided by a known number of frames; 0 lets Google Benchmark choose. */
    inline int fixedIterations()
    {
        const char* text = std::getenv ("ETORK_BENCH_ITERATIONS");
        return text != nullptr ? std::atoi (text) : 0;
    }
}
