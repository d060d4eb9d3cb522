// Up- plus down-sampling of one stereo pair through each filter family and factor,
// reported per host frame. `scripts/bench --instructions` counts the instructions of
// runUpDown under callgrind (deterministic, unlike times).

#include "dsp/OversamplingRenderer.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace
{
    constexpr int blockFrames = 512;

    /** One host block up and down again: the code whose cost is counted. */
    [[gnu::noinline]] void runUpDown (OversamplingRenderer& r, SSE2Buffer& host, SSE2Buffer& over, SSE2Buffer& back)
    {
        r.upsampleBlock (host, over);
        back.resize (host.size());
        r.downsampleBlock (over, back);
    }

    void upDown (benchmark::State& state, int filterType, int exponent)
    {
        OversamplingLayout layout;
        layout.filterType = filterType;
        layout.exponent = exponent;
        layout.factor = 1 << exponent;
        layout.hostSampleRate = 44100.0;
        OversamplingRenderer r;
        r.rebuild (layout);

        SSE2Buffer host (blockFrames), over (blockFrames << exponent), back (blockFrames);
        for (int i = 0; i < blockFrames; ++i)
            host[i] = Vec2d (std::sin (0.05 * i), std::cos (0.031 * i));

        for (auto _ : state)
        {
            runUpDown (r, host, over, back);
            benchmark::DoNotOptimize (back.data());
            benchmark::ClobberMemory();
        }
        benchsupport::countPerFrame (state, blockFrames);
    }

    const bool registered = []
    {
        for (int type : { OversamplingLayout::polyphase, OversamplingLayout::linearPhase })
            for (int exponent : { 1, 2, 3, 4, 6 })
            {
                const std::string name = std::string ("UpDown/")
                    + (type == OversamplingLayout::polyphase ? "halfbandIIR" : "linearPhaseFIR")
                    + "/x" + std::to_string (1 << exponent);
                auto* b = benchmark::RegisterBenchmark (name.c_str(), upDown, type, exponent);
                if (const int n = benchsupport::fixedIterations(); n > 0)
                    b->Iterations (n);
            }
        return true;
    }();
}

BENCHMARK_MAIN();
