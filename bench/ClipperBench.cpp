// The whole clipper element per stereo host frame: input stage, curve, output stage,
// for each curve at 1x, 8x (each filter family) and 64x (half-band IIR).
// `scripts/bench --instructions` counts the instructions of runClipperBlock under
// callgrind.

#include "dsp/ClipperKernel.h"
#include "dsp/ElementSignalPath.h"
#include "dsp/NoiseMap.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace
{
    constexpr int blockFrames = 512;

    struct Element
    {
        OversamplingRenderer renderer;
        OversamplingRenderer* renderers[1] { &renderer };
        ElementSignalPath path;
        ClipperKernel kernel;
        ClipperSettings settings;
    };

    [[gnu::noinline]] void runClipperBlock (Element& e, juce::AudioBuffer<float>& buffer)
    {
        ElementSignalPath::Block block;
        block.numSamples = buffer.getNumSamples();
        block.renderers = e.renderers;
        if (auto* over = e.path.processInput (buffer, block))
            e.kernel.process (over->data(), over->size(), e.settings);
        e.path.processOutput (buffer, block);
    }

    void clipper (benchmark::State& state, int curve, int filterType, int exponent, double knee)
    {
        Element e;
        OversamplingLayout layout;
        layout.filterType = filterType;
        layout.exponent = exponent;
        layout.factor = 1 << exponent;
        layout.hostSampleRate = 44100.0;
        e.renderer.rebuild (layout);
        e.path.prepare (blockFrames, 1 << exponent, 1, 0);
        e.kernel.reset (noisemap::seed());
        e.settings.type = curve;
        e.settings.knee = knee;
        e.settings.threshold = 0.5;
        e.settings.rate = 44100.0 * (1 << exponent);

        juce::AudioBuffer<float> source (2, blockFrames), buffer (2, blockFrames);
        for (int i = 0; i < blockFrames; ++i)
        {
            source.setSample (0, i, (float) (0.9 * std::sin (0.05 * i)));
            source.setSample (1, i, (float) (0.7 * std::cos (0.031 * i)));
        }

        for (auto _ : state)
        {
            buffer.makeCopyOf (source, true);
            runClipperBlock (e, buffer);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            benchmark::ClobberMemory();
        }
        state.counters["frame"] = benchmark::Counter ((double) blockFrames,
            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }

    int fixedIterations()
    {
        const char* text = std::getenv ("ETORK_BENCH_ITERATIONS");
        return text != nullptr ? std::atoi (text) : 0;
    }

    const bool registered = []
    {
        const char* curves[] = { "classic", "noisy", "clean", "cleanII", "glassy" };
        struct Rate { const char* name; int filterType, exponent; };
        const Rate rates[] = { { "x1", 0, 0 }, { "x8/halfbandIIR", 0, 3 }, { "x8/linearPhaseFIR", 1, 3 }, { "x64/halfbandIIR", 0, 6 } };
        for (int curve = 0; curve < 5; ++curve)
            for (const auto& rate : rates)
                for (double knee : { 0.0, 0.5 })
                {
                    const std::string name = std::string ("Clipper/") + curves[curve] + "/" + rate.name
                                           + "/knee" + (knee == 0.0 ? "0" : "50");
                    auto* b = benchmark::RegisterBenchmark (name.c_str(), clipper, curve, rate.filterType, rate.exponent, knee);
                    if (const int n = fixedIterations(); n > 0)
                        b->Iterations (n);
                }
        return true;
    }();
}
