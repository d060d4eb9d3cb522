// Hosts hand plug-ins NaN, infinities and absurd values (an upstream plug-in gone wrong, a
// buffer never written): once the input is good again, the output must be finite again
// within the latency and a block, and the gain-reduction meter must come back, whatever
// the settings and whatever the host and the user switch meanwhile (restores, bypasses,
// offline rendering). Each case plays the same input with and without a burst of bad
// samples, ticking the meter once per block.
#include "PluginFixture.h"

#include "dsp/ETork.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 128;
    constexpr int burstStart = 16, burstEnd = 24;   // blocks
    constexpr int midBurst = 20;                    // a switch while the burst plays
    constexpr int laterBlock = 60;                  // a switch long after the burst
    constexpr int numBlocks = 200;
    // From the meter's highest level the display takes about 2.3 s (115 ticks) to come back.
    constexpr int ticksToRecover = 125;

    /** One instance playing a case, and what the host does to it. */
    struct Run
    {
        explicit Run (int channels)
        {
            plugin.prepare (rate, blockSize, channels);
        }

        ETork& clipper() { return dynamic_cast<ETork&> (plugin.element()); }

        PluginInstance plugin;
        bool hostBypassed = false;
    };

    using Step = std::function<void (Run&)>;

    void set (Parameter& p, double v) { p.setValue (nullptr, {}, true, v); }

    Step oversampling (int exponent, int type)
    {
        return [=] (Run& r)
        {
            set (r.plugin.element().getRealtimeOversampler().getTypeParameter(), type);
            set (r.plugin.element().getRealtimeOversampler().getRatioParameter(), exponent);
        };
    }

    Step curve (int type, Step then = {})
    {
        return [=] (Run& r)
        {
            set (r.clipper().getType(), type);
            set (r.clipper().threshold, -12.0);
            if (then)
                then (r);
        };
    }

    Step both (Step a, Step b)
    {
        return [=] (Run& r) { a (r); b (r); };
    }

    /** The state of an instance that took the steps. */
    juce::MemoryBlock stateAfter (const Step& steps)
    {
        Run source (2);
        steps (source);
        juce::MemoryBlock state;
        source.plugin.processor->getStateInformation (state);
        return state;
    }

    /** Restores the state of an instance that took the steps (made at the first restore). */
    Step restore (const Step& steps)
    {
        auto state = std::make_shared<juce::MemoryBlock>();
        return [state, steps] (Run& r)
        {
            if (state->isEmpty())
                *state = stateAfter (steps);
            r.plugin.processor->setStateInformation (state->getData(), (int) state->getSize());
        };
    }

    struct RecoveryCase
    {
        const char* name;
        Step settings;     // before the first block
        Step midBurst {};  // before block midBurst
        Step later {};     // before block laterBlock
        int channels = 2;
    };

    void PrintTo (const RecoveryCase& c, std::ostream* os) { *os << c.name; }

    /** Good audio, or during the burst a mix of every kind of bad sample. */
    float inputSample (int channel, int index, bool burst)
    {
        if (! burst)
            return 0.9f * (float) std::sin (0.013 * index + channel) * (float) (1.0 + 0.5 * std::sin (0.0007 * index));
        constexpr float inf = std::numeric_limits<float>::infinity();
        const float bad[] = { std::numeric_limits<float>::quiet_NaN(), inf, -inf, std::numeric_limits<float>::max(),
                              -std::numeric_limits<float>::max(), 1.0e30f, -1.0e30f, 0.5f };
        return bad[(index + 3 * channel) % 8];
    }

    struct Played
    {
        juce::AudioBuffer<float> output;
        std::vector<double> reading;   // the meter's gauge after each block's tick
        int largestLatency = 0;
    };

    Played play (const RecoveryCase& c, bool withBurst)
    {
        Run run (c.channels);
        c.settings (run);
        Played played;
        played.output.setSize (c.channels, numBlocks * blockSize);
        juce::AudioBuffer<float> block (c.channels, blockSize);
        juce::MidiBuffer midi;
        for (int b = 0; b < numBlocks; ++b)
        {
            if (b == midBurst && c.midBurst)
                c.midBurst (run);
            if (b == laterBlock && c.later)
                c.later (run);

            const bool burst = withBurst && b >= burstStart && b < burstEnd;
            for (int ch = 0; ch < c.channels; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    block.setSample (ch, i, inputSample (ch, b * blockSize + i, burst));
            if (run.hostBypassed)
                run.plugin.processor->processBlockBypassed (block, midi);
            else
                run.plugin.processor->processBlock (block, midi);

            for (int ch = 0; ch < c.channels; ++ch)
                played.output.copyFrom (ch, b * blockSize, block, ch, 0, blockSize);
            run.clipper().getMeter().timerCallback();
            played.reading.push_back (run.clipper().getMeter().gain1.getValue());
            played.largestLatency = juce::jmax (played.largestLatency, run.plugin.processor->getLatencySamples());
        }
        return played;
    }

    class NonFiniteRecovery : public ::testing::TestWithParam<RecoveryCase> {};
}

TEST_P (NonFiniteRecovery, OutputIsFiniteWithinTheLatencyAndABlockAndTheMeterComesBack)
{
    const auto& c = GetParam();
    const auto hit = play (c, true);
    const auto clean = play (c, false);

    const int goodFrom = burstEnd * blockSize + hit.largestLatency + blockSize;
    int lastBad = -1, count = 0;
    for (int ch = 0; ch < c.channels; ++ch)
        for (int i = goodFrom; i < hit.output.getNumSamples(); ++i)
            if (! std::isfinite (hit.output.getSample (ch, i)))
            {
                ++count;
                lastBad = juce::jmax (lastBad, i);
            }
    EXPECT_EQ (count, 0) << "the last at " << lastBad - burstEnd * blockSize << " samples after the burst (latency "
                         << hit.largestLatency << ")";

    for (int b = burstEnd + ticksToRecover; b < numBlocks; ++b)
    {
        ASSERT_TRUE (std::isfinite (hit.reading[(size_t) b]));
        ASSERT_NEAR (hit.reading[(size_t) b], clean.reading[(size_t) b], 0.1)
            << "the meter " << b - burstEnd << " ticks after the burst";
    }
}

INSTANTIATE_TEST_SUITE_P (Settings, NonFiniteRecovery, ::testing::Values (
    RecoveryCase { "classicX1Polyphase", curve (0, oversampling (0, 0)) },
    RecoveryCase { "noisyX2LinearPhase", curve (1, oversampling (1, 1)) },
    RecoveryCase { "cleanX4Polyphase", curve (2, oversampling (2, 0)) },
    RecoveryCase { "cleanIIX8LinearPhase", curve (3, oversampling (3, 1)) },
    RecoveryCase { "glassyX16Polyphase", curve (4, oversampling (4, 0)) },
    RecoveryCase { "classicWithKneeX32LinearPhase", curve (0, both (oversampling (5, 1), [] (Run& r) { set (r.clipper().knee, 0.5); })) },
    RecoveryCase { "noisyX64Polyphase", curve (1, oversampling (6, 0)) },
    RecoveryCase { "cleanX64LinearPhase", curve (2, oversampling (6, 1)) },
    RecoveryCase { "glassyAtAFactorOfFive", curve (4, [] (Run& r)
    {
        set (r.plugin.element().getRealtimeOversampler().getMinRateParameter(), 240000.0);
    }) },
    RecoveryCase { "autoGain", curve (2, both (oversampling (2, 1), [] (Run& r)
    {
        set (r.clipper().autoGain, 1.0);
        set (r.clipper().threshold, -24.0);
    })) },
    RecoveryCase { "monitor", curve (3, both (oversampling (1, 0), [] (Run& r) { set (r.clipper().monitor, 1.0); })) },
    RecoveryCase { "dryAndWetHalfEach", curve (2, both (oversampling (3, 1), [] (Run& r)
    {
        set (r.plugin.element().getDryParameter(), 0.5);
        set (r.plugin.element().getWetParameter(), 0.5);
    })) },
    RecoveryCase { "dryOnly", curve (0, both (oversampling (2, 0), [] (Run& r)
    {
        set (r.plugin.element().getDryParameter(), 1.0);
        set (r.plugin.element().getWetParameter(), 0.0);
    })) },
    RecoveryCase { "monoParameter", curve (4, both (oversampling (2, 1), [] (Run& r) { set (r.plugin.element().getMonoParameter(), 1.0); })) },
    RecoveryCase { "monoLayout", curve (1, oversampling (1, 0)), {}, {}, 1 },
    RecoveryCase { "clipperBypassed", curve (2, both (oversampling (3, 1), [] (Run& r) { set (r.clipper().bypass, 1.0); })) },
    RecoveryCase { "powerOffCompensated", curve (2, both (oversampling (3, 1), [] (Run& r) { r.plugin.frame().setBypassed (true); })) },
    RecoveryCase { "powerOffUncompensated", curve (2, both (oversampling (3, 1), [] (Run& r)
    {
        r.plugin.frame().setBypassed (true);
        set (r.plugin.frame().getCompensate(), 0.0);
    })) },
    // The bypass delay must not keep the burst while it is not needed, and play it later.
    RecoveryCase { "compensationOffDuringTheBurst",
                   curve (2, both (oversampling (3, 1), [] (Run& r) { r.plugin.frame().setBypassed (true); })),
                   [] (Run& r) { set (r.plugin.frame().getCompensate(), 0.0); },
                   [] (Run& r) { set (r.plugin.frame().getCompensate(), 1.0); } },
    RecoveryCase { "powerOnAndCompensationOffDuringTheBurst",
                   curve (2, both (oversampling (3, 1), [] (Run& r) { r.plugin.frame().setBypassed (true); })),
                   [] (Run& r)
                   {
                       r.plugin.frame().setBypassed (false);
                       set (r.plugin.frame().getCompensate(), 0.0);
                   },
                   [] (Run& r)
                   {
                       r.plugin.frame().setBypassed (true);
                       set (r.plugin.frame().getCompensate(), 1.0);
                   } },
    RecoveryCase { "hostBypassDuringTheBurstWithPowerOff",
                   curve (2, both (oversampling (3, 1), [] (Run& r) { r.plugin.frame().setBypassed (true); })),
                   [] (Run& r) { r.hostBypassed = true; },
                   [] (Run& r) { r.hostBypassed = false; } },
    RecoveryCase { "hostBypassDuringTheBurst", curve (3, oversampling (6, 1)),
                   [] (Run& r) { r.hostBypassed = true; },
                   [] (Run& r) { r.hostBypassed = false; } },
    RecoveryCase { "offlineRenderingSwitchedDuringTheBurst",
                   curve (2, both (oversampling (2, 0), [] (Run& r)
                   {
                       auto& offline = r.plugin.element().getOfflineOversampler();
                       set (offline.getSyncParameter(), 0.0);
                       set (offline.getTypeParameter(), 1.0);
                       set (offline.getRatioParameter(), 4.0);
                       r.plugin.processor->setNonRealtime (true);
                   })),
                   [] (Run& r) { r.plugin.processor->setNonRealtime (false); },
                   [] (Run& r) { r.plugin.processor->setNonRealtime (true); } },
    // Restores in between two blocks while the burst plays: one that swaps the filters and
    // the power switch, one that keeps the filters in use with their histories.
    RecoveryCase { "restoresSwappingTheOversamplingDuringTheBurst", curve (2, oversampling (3, 1)),
                   restore (curve (4, both (oversampling (2, 0), [] (Run& r) { r.plugin.frame().setBypassed (true); }))),
                   restore (curve (2, oversampling (3, 1))) },
    RecoveryCase { "restoreKeepingTheFiltersDuringTheBurst", curve (1, oversampling (4, 0)),
                   restore (curve (1, oversampling (4, 0))) }),
    [] (const auto& info) { return std::string (info.param.name); });
