/*
 * Tests the frame around the effect element, all through PluginInstance. Most cases turn on power
 * (the frame's bypass), latency compensation and the real-time or offline oversampling setting.
 * Turned off, the output is the input, delayed by the reported latency only when compensated;
 * turned on, it matches an instance never bypassed. Other cases check how latency reaches the
 * host, locking, floating-point mode, allocation and block splitting.
 */
#include "PluginFixture.h"

#include "AllocationCounter.h"
#include "model/OnOffParameter.h"

#include <gtest/gtest.h>

#include <thread>

#if JUCE_INTEL
 #include <xmmintrin.h>
#endif

namespace
{
    /** One oversampling setting under test: filter type and ratio exponent. */
    struct Oversampling
    {
        int type;     // 0 half-band IIR, 1 linear-phase FIR
        int exponent; // factor 2^exponent
    };

    // Changes only the real-time setting; the offline setting is separate and takes over once the
    // processor is set non-realtime.
    void setOversampling (PluginInstance& plugin, Oversampling o)
    {
        auto& setting = plugin.element().getRealtimeOversampler();
        setting.getTypeParameter().setValue (nullptr, {}, true, o.type);
        setting.getRatioParameter().setValue (nullptr, {}, true, o.exponent);
    }

    struct PowerCase
    {
        // When false the frame is bypassed, through setBypassed (! power).
        bool power;
        bool compensate;
        Oversampling oversampling;
    };

    // For example { false, true, { 1, 3 } } gives "powerOffCompensatedFirX8", since 1 << 3 = 8;
    // names hold only letters and digits, as gtest requires.
    std::string caseName (const PowerCase& c)
    {
        return std::string (c.power ? "powerOn" : "powerOff") + (c.compensate ? "Compensated" : "Plain")
               + (c.oversampling.type == 0 ? "Iir" : "Fir") + "X" + std::to_string (1 << c.oversampling.exponent);
    }

    // Found by gtest through argument-dependent lookup, so failing parameters print by case name.
    void PrintTo (const PowerCase& c, std::ostream* os) { *os << caseName (c); }

    /** The first `channels` channels of both buffers agree sample for sample. */
    ::testing::AssertionResult sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b,
                                           int channels = 2)
    {
        // Exact float equality with no tolerance; the sample count comes from a, so b must have at
        // least as many.
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < a.getNumSamples(); ++i)
                if (a.getSample (ch, i) != b.getSample (ch, i))
                    return ::testing::AssertionFailure() << "ch " << ch << " at " << i << ": "
                                                         << a.getSample (ch, i) << " vs " << b.getSample (ch, i);
        return ::testing::AssertionSuccess();
    }

    /** Both channels of `output` are `input` delayed by `delay` samples, silence before. */
    ::testing::AssertionResult isDelayedCopy (const juce::AudioBuffer<float>& output,
                                             const juce::AudioBuffer<float>& input, int delay)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < input.getNumSamples(); ++i)
            {
                // With delay 48, output samples 0 to 47 must be exactly zero and sample 48 must
                // equal input sample 0.
                const float expected = i < delay ? 0.0f : input.getSample (ch, i - delay);
                if (output.getSample (ch, i) != expected)
                    return ::testing::AssertionFailure() << "ch " << ch << " at " << i << " (delay " << delay
                                                         << "): " << output.getSample (ch, i) << " vs " << expected;
            }
        return ::testing::AssertionSuccess();
    }

    class PowerAndCompensate : public ::testing::TestWithParam<PowerCase>
    {
    };
}

TEST_P (PowerAndCompensate, BypassedOutputIsTheInputDelayedByTheReportedLatency)
{
    const auto& c = GetParam();
    // Both instances get identical settings, but only plugin's compensation and power are changed
    // below.
    PluginInstance plugin, reference;
    for (auto* p : { &plugin, &reference })
    {
        p->prepare (48000.0, 256);
        setOversampling (*p, c.oversampling);
        p->setHostParameter ("threshold", 0.3f);
    }
    plugin.frame().getCompensate().setValue (nullptr, {}, true, c.compensate ? 1.0 : 0.0);
    plugin.frame().setBypassed (! c.power);

    const int latency = plugin.processor->getLatencySamples();
    // Whatever power and compensation are, the host is told the element's latency.
    EXPECT_EQ (latency, plugin.element().getLatencySamples());

    const auto input = testSignal (3000);
    // The uneven block sizes differ from the reference's single size, so a match also shows the
    // output does not depend on how the input is cut.
    const auto output = plugin.run (input, { 256, 100, 1, 77 });

    if (c.power)
    {
        // The element's output, whether or not the delay line runs beside it.
        EXPECT_TRUE (sameSamples (output, reference.run (input, { 256 })));
        return;
    }

    // Uncompensated, bypass passes the input through unchanged, which is a delay of 0.
    EXPECT_TRUE (isDelayedCopy (output, input, c.compensate ? latency : 0));
}

// The power-off rows cover both filter types from x1 up to x64, with and without compensation; the
// power-on rows cover compensation on and off.
INSTANTIATE_TEST_SUITE_P (
    Table, PowerAndCompensate,
    ::testing::Values (PowerCase { false, true, { 0, 0 } }, PowerCase { false, true, { 0, 1 } },
                       PowerCase { false, true, { 0, 3 } }, PowerCase { false, true, { 1, 1 } },
                       PowerCase { false, true, { 1, 3 } }, PowerCase { false, true, { 1, 6 } },
                       PowerCase { false, false, { 1, 3 } }, PowerCase { false, false, { 0, 2 } },
                       PowerCase { true, true, { 1, 2 } }, PowerCase { true, false, { 1, 2 } },
                       PowerCase { true, true, { 0, 3 } }),
    [] (const auto& info) { return caseName (info.param); });

TEST (MultiFxFrame, ElementKeepsRunningWhileBypassedWithCompensation)
{
    // Switching power back on continues exactly where a never-bypassed instance is.
    PluginInstance bypassedFirst, alwaysOn;
    for (auto* p : { &bypassedFirst, &alwaysOn })
    {
        p->prepare (48000.0, 128);
        setOversampling (*p, { 1, 2 });
    }
    auto input = testSignal (2048);
    // These buffers refer to input's memory; each run below gets its own copy, so both instances
    // see the same unprocessed halves.
    const juce::AudioBuffer<float> firstHalf (input.getArrayOfWritePointers(), 2, 0, 1024);
    const juce::AudioBuffer<float> secondHalf (input.getArrayOfWritePointers(), 2, 1024, 1024);

    bypassedFirst.frame().setBypassed (true);
    bypassedFirst.run (juce::AudioBuffer<float> (firstHalf), { 128 });
    alwaysOn.run (juce::AudioBuffer<float> (firstHalf), { 128 });
    bypassedFirst.frame().setBypassed (false);

    // Only channel 0 is compared here.
    EXPECT_TRUE (sameSamples (bypassedFirst.run (juce::AudioBuffer<float> (secondHalf), { 128 }),
                              alwaysOn.run (juce::AudioBuffer<float> (secondHalf), { 128 }), 1));
}

TEST (MultiFxFrame, HostBypassPassesTheInputUndelayed)
{
    PluginInstance plugin;
    plugin.prepare (48000.0, 512);
    setOversampling (plugin, { 1, 3 });
    // The latency is non-zero, so an unchanged output shows host bypass applies no delay.
    ASSERT_GT (plugin.processor->getLatencySamples(), 0);

    const auto input = testSignal (512);
    juce::AudioBuffer<float> io (input);
    juce::MidiBuffer midi;
    plugin.processor->processBlockBypassed (io, midi);
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (io.getSample (1, i), input.getSample (1, i));
}

namespace
{
    // Counts only the changes that carry latencyChanged, ignoring parameter values and other
    // changes.
    struct LatencyReports : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            if (details.latencyChanged)
                ++count;
        }
        int count = 0;
    };
}

TEST (MultiFxFrame, LatencyChangeReachesTheHostOnce)
{
    PluginInstance plugin;
    plugin.prepare (48000.0, 512);
    // Set before the listener is added so that only the later change is counted.
    setOversampling (plugin, { 0, 0 });
    LatencyReports reports;
    plugin.processor->addListener (&reports);

    setOversampling (plugin, { 1, 2 });
    EXPECT_EQ (reports.count, 1);
    EXPECT_EQ (plugin.processor->getLatencySamples(), plugin.element().getLatencySamples());
    EXPECT_GT (plugin.processor->getLatencySamples(), 0);

    // Feeding the frame its current latency again must not produce a second report.
    plugin.frame().setLatency (plugin.processor->getLatencySamples());
    plugin.product().updateLatency();
    EXPECT_EQ (reports.count, 1) << "the same latency again is not reported";

    plugin.processor->removeListener (&reports);
}

TEST (MultiFxFrame, ASettingChangeDoesNotWaitForTheBlockInProgress)
{
    // A block holds the processing lock and then takes the settings' locks. A setting that
    // reported its new latency under the processing lock, while holding its own, waited
    // here for the block; a block then waiting for that setting's lock never ended.
    PluginInstance plugin;
    plugin.prepare (48000.0, 256);
    setOversampling (plugin, { 0, 0 });

    juce::WaitableEvent holding, release;
    bool releasedInTime = false;
    std::thread block ([&]
    {
        // Holds the frame's lock as a block in progress would, until released or until 5 s pass.
        const juce::ScopedLock lock (plugin.frame().getLock());
        holding.signal();
        releasedInTime = release.wait (5000);
    });
    // The setting change only starts once the lock is surely held.
    holding.wait();
    setOversampling (plugin, { 1, 2 });
    release.signal();
    block.join();

    // If the change had blocked on the lock, release would be signalled only after the wait timed
    // out.
    EXPECT_TRUE (releasedInTime) << "the setting change waited for the block";
    EXPECT_GT (plugin.processor->getLatencySamples(), 0);
    EXPECT_EQ (plugin.processor->getLatencySamples(), plugin.element().getLatencySamples());
}

#if JUCE_INTEL
TEST (MultiFxFrame, FloatingPointModeIsTheHostsAfterABlock)
{
    PluginInstance plugin;
    plugin.prepare (48000.0, 64);
    auto input = testSignal (64);
    juce::MidiBuffer midi;

    // The test's own mode is restored after each block so that gtest's checks run in it.
    const auto original = _mm_getcsr();
    // Three host modes: the original with the 0x8040 bits cleared, with them set, and cleared with
    // 0x6000 added.
    for (const auto hostMode : { original & ~0x8040u, original | 0x8040u, (original & ~0x8040u) | 0x6000u })
    {
        _mm_setcsr (hostMode);
        plugin.processor->processBlock (input, midi);
        const auto after = _mm_getcsr();
        _mm_setcsr (original);
        EXPECT_EQ (after & ~0x3Fu, hostMode & ~0x3Fu) << std::hex << hostMode; // exception flags aside
    }
}
#endif

TEST (MultiFxFrame, SteadyBlocksAllocateNothingWhateverTheirSize)
{
    PluginInstance plugin;
    plugin.prepare (48000.0, 512);
    setOversampling (plugin, { 1, 3 });
    auto io = testSignal (512);
    juce::MidiBuffer midi;
    // The first block after preparation is left out of the count.
    plugin.processor->processBlock (io, midi); // first block after preparation

    for (const bool bypassed : { false, true })
    {
        plugin.frame().setBypassed (bypassed);
        AllocationCounter allocations;
        for (const int n : { 512, 37, 1, 500, 256, 512 })
        {
            // Views io's first n samples without copying; sizes vary down to 1 sample, all within
            // the prepared 512.
            juce::AudioBuffer<float> block (io.getArrayOfWritePointers(), 2, 0, n);
            plugin.processor->processBlock (block, midi);
        }
        EXPECT_EQ (allocations.count(), 0) << (bypassed ? "bypassed" : "active");
    }
}

TEST (MultiFxFrame, BlockLargerThanPreparedIsProcessedInPieces)
{
    PluginInstance big, small;
    for (auto* p : { &big, &small })
    {
        p->prepare (48000.0, 128);
        setOversampling (*p, { 0, 2 });
    }
    const auto input = testSignal (1000);
    // A 1000-sample block against 128-sample blocks at a prepared size of 128: channel 0 must
    // agree sample for sample.
    EXPECT_TRUE (sameSamples (big.run (input, { 1000 }), small.run (input, { 128 }), 1));
}

TEST (MultiFxFrame, OfflineRenderingSwitchesSettingAndReportsItsLatency)
{
    PluginInstance plugin;
    plugin.prepare (48000.0, 256);
    setOversampling (plugin, { 0, 0 });
    auto& offline = plugin.element().getOfflineOversampler();
    // The offline setting is given sync 0 and its own FIR x4, while the real-time setting stays at
    // IIR x1 with latency 0.
    offline.getSyncParameter().setValue (nullptr, {}, true, 0.0);
    offline.getTypeParameter().setValue (nullptr, {}, true, 1.0);
    offline.getRatioParameter().setValue (nullptr, {}, true, 2.0);
    ASSERT_EQ (plugin.processor->getLatencySamples(), 0);

    plugin.processor->setNonRealtime (true);
    EXPECT_TRUE (plugin.element().isNonRealtime());
    // Switching to offline reports the offline setting's latency at once, before any block.
    EXPECT_GT (plugin.processor->getLatencySamples(), 0);
    EXPECT_EQ (plugin.processor->getLatencySamples(), plugin.element().getLatencySamples());

    plugin.processor->setNonRealtime (false);
    EXPECT_FALSE (plugin.element().isNonRealtime());
    EXPECT_EQ (plugin.processor->getLatencySamples(), 0);
}

TEST (MultiFxFrame, SwitchingToAnOfflineSettingOfOtherLatencyAllocatesNothing)
{
    // Hosts switch to offline rendering from the audio thread, just before a block; the
    // bypass delay then takes the offline setting's latency without allocating.
    PluginInstance plugin;
    plugin.prepare (48000.0, 256);
    setOversampling (plugin, { 0, 0 });
    auto& offline = plugin.element().getOfflineOversampler();
    offline.getSyncParameter().setValue (nullptr, {}, true, 0.0);
    offline.getTypeParameter().setValue (nullptr, {}, true, 1.0);
    offline.getRatioParameter().setValue (nullptr, {}, true, 2.0);
    // Bypassed, so the bypass delay line is what has to follow the latency change.
    plugin.frame().setBypassed (true);

    auto io = testSignal (256);
    juce::MidiBuffer midi;
    plugin.processor->processBlock (io, midi);
    ASSERT_EQ (plugin.processor->getLatencySamples(), 0);

    for (const bool offlineRendering : { true, false, true })
    {
        io = testSignal (256);
        AllocationCounter allocations;
        // The switch happens inside the counter's scope, just before the block, as a host would do
        // it on the audio thread.
        plugin.processor->setNonRealtime (offlineRendering);
        plugin.processor->processBlock (io, midi);
        EXPECT_EQ (allocations.count(), 0) << (offlineRendering ? "to offline" : "back to real time");
        EXPECT_EQ (plugin.processor->getLatencySamples(), offlineRendering ? plugin.element().getLatencySamples() : 0);
    }
    // The loop ends in offline rendering, so a non-zero latency is in force.
    ASSERT_GT (plugin.processor->getLatencySamples(), 0);

    // The bypassed output is still the input delayed by the new latency, from silence.
    const int latency = plugin.processor->getLatencySamples();
    const auto input = testSignal (600);
    // Switching back to real time and again to offline before the run; the test expects this pair
    // to leave the delay empty, so the output starts from silence.
    plugin.processor->setNonRealtime (false);
    plugin.processor->setNonRealtime (true);
    EXPECT_TRUE (isDelayedCopy (plugin.run (input, { 256, 100, 1, 243 }), input, latency));
}
