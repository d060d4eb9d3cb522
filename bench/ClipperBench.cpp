// The whole clipper element per stereo host frame (input stage, curve, output stage),
// for each curve at 1x, 8x (each filter family) and 64x (half-band IIR), with knee 0
// and 0.5, on a stereo sine peaking about 5 dB above the threshold.
// `scripts/bench --instructions` counts the instructions of runClipperBlock under
// callgrind and prints them beside each case's CPU time per frame.

#include "dsp/ETork.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace
{
    constexpr int blockFrames = 512;

    /** One host block through the element: the code whose cost is counted. */
    [[gnu::noinline]] void runClipperBlock (ETork& e, juce::AudioBuffer<float>& buffer)
    {
        e.processBlock (buffer);
    }

    void clipper (benchmark::State& state, int curve, int filterType, int exponent, double knee)
    {
        ETork e;
        auto set = [] (Parameter& p, double v) { p.setValue (nullptr, {}, false, v); };
        set (e.getRealtimeOversampler().getTypeParameter(), filterType);
        set (e.getRealtimeOversampler().getRatioParameter(), exponent);
        set (e.getType(), curve);
        set (e.knee, knee);
        set (e.threshold, -6.0);
        e.prepareToPlay (44100.0, blockFrames);
        e.getMeter().stopTimer();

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
        benchsupport::countPerFrame (state, blockFrames);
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
                    if (const int n = benchsupport::fixedIterations(); n > 0)
                        b->Iterations (n);
                }
        return true;
    }();
}
