// Hosts switch to offline rendering (LV2's freewheel flag, VST3's offline process mode) on
// the audio thread, just before a block. The switch only swaps filters built beforehand: the
// block that follows designs nothing, allocates nothing and maps no fresh memory (the first
// block at the offline setting's larger factor once faulted in its oversampled buffers
// there), and from the switch on the instance plays what one prepared in that mode plays.
#include "ObservedInstance.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <optional>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;

    void set (Parameter& p, double v) { p.setValue (nullptr, {}, true, v); }

    struct Layout
    {
        int exponent, type;
    };

    struct SwitchCase
    {
        const char* name;
        Layout realtime;
        std::optional<Layout> offline; // none: the offline setting follows the real-time one
        double offlineMinimumRate = 20000.0;
    };

    void PrintTo (const SwitchCase& c, std::ostream* os) { *os << c.name; }

    void configure (PluginInstance& plugin, const SwitchCase& c)
    {
        auto& realtime = plugin.element().getRealtimeOversampler();
        set (realtime.getTypeParameter(), c.realtime.type);
        set (realtime.getRatioParameter(), c.realtime.exponent);
        auto& offline = plugin.element().getOfflineOversampler();
        set (offline.getSyncParameter(), c.offline ? 0.0 : 1.0);
        if (c.offline)
        {
            set (offline.getTypeParameter(), c.offline->type);
            set (offline.getRatioParameter(), c.offline->exponent);
            set (offline.getMinRateParameter(), c.offlineMinimumRate);
        }
        plugin.setHostParameter ("threshold", 0.3f);
    }

    long minorPageFaults()
    {
        rusage usage {};
        getrusage (RUSAGE_THREAD, &usage);
        return usage.ru_minflt;
    }

    juce::AudioBuffer<float> signalBlock (int index)
    {
        juce::AudioBuffer<float> b (2, blockSize);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                b.setSample (ch, i, 1.2f * (float) std::sin (0.031 * (index * blockSize + i) + ch));
        return b;
    }

    class FreewheelSwitch : public ::testing::TestWithParam<SwitchCase> {};
}

TEST_P (FreewheelSwitch, SwapsPreparedFiltersAndPlaysAsAnInstancePreparedInThatMode)
{
    const auto& c = GetParam();
    juce::MidiBuffer midi;

    // Code and stack the blocks need, present before the instance under test; it lives on,
    // so that the instance under test gets none of the memory it touched.
    PluginInstance warm;
    warm.prepare (rate, blockSize);
    configure (warm, c);
    for (const bool offline : { false, true, false })
    {
        warm.processor->setNonRealtime (offline);
        auto b = signalBlock (0);
        warm.processor->processBlock (b, midi);
    }

    ObservedInstance plugin (rate, blockSize);
    configure (plugin, c);
    int block = 0;
    for (; block < 4; ++block)
    {
        auto b = signalBlock (block);
        plugin.processor->processBlock (b, midi);
    }

    int designs = 0;
    plugin.clipper().onDesign = [&] { ++designs; };
    for (const bool offline : { true, false, true })
    {
        // An instance prepared in the new mode, playing from the switch on.
        PluginInstance fresh;
        configure (fresh, c);
        fresh.processor->setNonRealtime (offline);
        fresh.prepare (rate, blockSize);

        for (int k = 0; k < 3; ++k, ++block)
        {
            auto heard = signalBlock (block);
            auto expected = signalBlock (block);
            const long faultsBefore = minorPageFaults();
            const AllocationCounter allocations;
            if (k == 0)
                plugin.processor->setNonRealtime (offline);
            plugin.processor->processBlock (heard, midi);
            EXPECT_EQ (allocations.count(), 0) << "switched to " << (offline ? "offline" : "real time");
            EXPECT_EQ (minorPageFaults() - faultsBefore, 0) << "switched to " << (offline ? "offline" : "real time");

            fresh.processor->processBlock (expected, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    ASSERT_EQ (heard.getSample (ch, i), expected.getSample (ch, i))
                        << (offline ? "offline" : "real time") << ", block " << k << " after the switch, channel " << ch
                        << " sample " << i;
        }
        EXPECT_EQ (plugin.processor->getLatencySamples(), fresh.processor->getLatencySamples());
    }
    EXPECT_EQ (designs, 0);
}

INSTANTIATE_TEST_SUITE_P (Settings, FreewheelSwitch, ::testing::Values (
    SwitchCase { "followingTheRealtimeSetting", { 3, 1 }, std::nullopt },
    SwitchCase { "x1To64LinearPhase", { 0, 1 }, Layout { 6, 1 } },
    SwitchCase { "x4PolyphaseTo16LinearPhase", { 2, 0 }, Layout { 4, 1 } },
    SwitchCase { "x8LinearPhaseTo2Polyphase", { 3, 1 }, Layout { 1, 0 } },
    SwitchCase { "x64PolyphaseTo1", { 6, 0 }, Layout { 0, 0 } },
    SwitchCase { "x2PolyphaseTo64Polyphase", { 1, 0 }, Layout { 6, 0 } },
    SwitchCase { "x1ToAFactorOf21", { 0, 0 }, Layout { 0, 1 }, 1000000.0 }),
    [] (const auto& info) { return std::string (info.param.name); });
