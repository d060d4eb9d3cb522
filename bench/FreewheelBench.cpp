// The block in which a host switches a fresh instance to offline rendering (LV2's freewheel
// flag, VST3's offline mode), against a later offline block: real time at 1x, offline at
// 64x with linear-phase filters, stereo at 48 kHz. The difference is what the switch costs
// inside run(). Each iteration makes its instance untimed; glibc is kept from reusing
// the memory of the one before (a fixed mmap threshold), as in a host's fresh instance.
#include "BenchSupport.h"

#include "frame/MultiFxFrame.h"
#include "frame/MultiFxProduct.h"
#include "model/DataFolders.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <malloc.h>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
    void set (Parameter& p, double v) { p.setValue (nullptr, {}, true, v); }

    /** A fresh instance at 1x in real time and 64x linear phase offline, one block played. */
    std::unique_ptr<juce::AudioProcessor> preparedInstance (int blockFrames, juce::AudioBuffer<float>& io)
    {
        std::unique_ptr<juce::AudioProcessor> instance (createPluginFilter());
        auto& element = *dynamic_cast<MultiFxFrame&> (*instance).getMultiFxProduct()->getElement();
        auto& offline = element.getOfflineOversampler();
        set (offline.getSyncParameter(), 0.0);
        set (offline.getTypeParameter(), 1.0);
        set (offline.getRatioParameter(), 6.0);
        instance->setRateAndBufferSizeDetails (48000.0, blockFrames);
        instance->prepareToPlay (48000.0, blockFrames);
        juce::MidiBuffer midi;
        instance->processBlock (io, midi);
        return instance;
    }

    void offlineBlock (benchmark::State& state, bool firstAfterSwitch)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        const ScopedShippedDataFolder none ({});
        mallopt (M_MMAP_THRESHOLD, 128 * 1024);
        const int blockFrames = (int) state.range (0);
        juce::AudioBuffer<float> io (2, blockFrames);
        juce::MidiBuffer midi;

        for (auto _ : state)
        {
            state.PauseTiming();
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockFrames; ++i)
                    io.setSample (ch, i, 0.8f * (float) std::sin (0.01 * i + ch));
            auto instance = preparedInstance (blockFrames, io);
            if (! firstAfterSwitch)
            {
                instance->setNonRealtime (true);
                instance->processBlock (io, midi);
            }
            state.ResumeTiming();

            instance->setNonRealtime (true);
            instance->processBlock (io, midi);
            benchmark::DoNotOptimize (io.getSample (0, 0));

            state.PauseTiming();
            instance.reset();
            state.ResumeTiming();
        }
    }

    void FirstOfflineBlock (benchmark::State& state) { offlineBlock (state, true); }
    void LaterOfflineBlock (benchmark::State& state) { offlineBlock (state, false); }
}

BENCHMARK (FirstOfflineBlock)->Arg (512)->Arg (4096)->Iterations (40)->Unit (benchmark::kMillisecond);
BENCHMARK (LaterOfflineBlock)->Arg (512)->Arg (4096)->Iterations (40)->Unit (benchmark::kMillisecond);
