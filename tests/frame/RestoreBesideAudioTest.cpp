// Hosts restore states while audio runs (autosave, undo): the blocks must go on with the
// present state, neither silenced nor kept waiting while the new oversampling filters are
// designed, and take over the new state between two blocks.
#include "ObservedInstance.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 64;

    using Settings = std::function<void (MultiFXChainElement&)>;

    void set (Parameter& p, double v) { p.setValue (nullptr, {}, true, v); }

    /** The state of an instance whose element got the settings. */
    juce::MemoryBlock stateWith (const Settings& settings)
    {
        PluginInstance source;
        source.prepare (rate, blockSize);
        settings (source.element());
        juce::MemoryBlock state;
        source.processor->getStateInformation (state);
        return state;
    }

    void restore (juce::AudioProcessor& p, const juce::MemoryBlock& state)
    {
        p.setStateInformation (state.getData(), (int) state.getSize());
    }

    bool isSilent (const juce::AudioBuffer<float>& b)
    {
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            if (b.getMagnitude (ch, 0, b.getNumSamples()) > 0.0f)
                return false;
        return true;
    }

    /** `length` samples from `start`, through the instance in blocks of the given sizes
        (cycling); `allocations` counts what the blocks allocated. */
    juce::AudioBuffer<float> play (PluginInstance& plugin, const juce::AudioBuffer<float>& input, int start,
                                   int length, std::vector<int> sizes, long* allocations = nullptr)
    {
        juce::AudioBuffer<float> io (2, length);
        for (int ch = 0; ch < 2; ++ch)
            io.copyFrom (ch, 0, input, ch, start, length);
        juce::MidiBuffer midi;
        for (int at = 0, k = 0; at < length; ++k)
        {
            const int n = juce::jmin (sizes[(size_t) k % sizes.size()], length - at);
            juce::AudioBuffer<float> block (io.getArrayOfWritePointers(), 2, at, n);
            AllocationCounter counter;
            plugin.processor->processBlock (block, midi);
            if (allocations != nullptr)
                *allocations += counter.count();
            at += n;
        }
        return io;
    }

    const Settings linearPhaseX8 = [] (MultiFXChainElement& e)
    {
        set (e.getRealtimeOversampler().getTypeParameter(), 1);
        set (e.getRealtimeOversampler().getRatioParameter(), 3);
    };
}

// The restore is held inside its first filter design while an audio thread plays blocks:
// every one of them runs (none finds the processing lock taken, none is silenced by a
// suspension), plays the old state and allocates nothing; the host still hears the old
// latency. From the next block after the restore the instance plays exactly what a fresh
// instance restored from that state plays.
TEST (RestoreBesideAudio, BlocksPlayTheOldStateWhileTheRestoreDesignsAndTheNewOneRightAfter)
{
    const auto state = stateWith (linearPhaseX8);
    const auto input = testSignal (blockSize * 160);
    constexpr int before = 16, during = 32;

    ObservedInstance plugin;
    auto& frame = plugin.frame();
    play (plugin, input, 0, before * blockSize, { blockSize });
    const int oldLatency = plugin.processor->getLatencySamples();
    ASSERT_EQ (oldLatency, 0);

    juce::WaitableEvent designing, blocksDone;
    std::atomic<bool> parked { false };
    bool first = true;
    plugin.clipper().onDesign = [&]
    {
        if (! std::exchange (first, false))
            return;
        parked = true;
        designing.signal();
        blocksDone.wait();
    };

    int waited = 0, silenced = 0, silent = 0, played = 0;
    long allocations = 0;
    int latencyMeanwhile = -1;
    juce::AudioBuffer<float> heardMeanwhile (2, during * blockSize);
    heardMeanwhile.clear();
    std::thread audio ([&]
    {
        designing.wait();
        for (int b = before; parked && b < before + during; ++b)
        {
            {
                // What JUCE's wrappers play for a block while processing is suspended.
                const juce::ScopedLock callback (plugin.processor->getCallbackLock());
                if (plugin.processor->isSuspended())
                {
                    ++silenced;
                    continue;
                }
            }
            if (! frame.getLock().tryEnter())
            {
                ++waited; // the block would wait for the restore
                continue;
            }
            frame.getLock().exit();

            juce::AudioBuffer<float> block (2, blockSize);
            for (int ch = 0; ch < 2; ++ch)
                block.copyFrom (ch, 0, input, ch, b * blockSize, blockSize);
            juce::MidiBuffer midi;
            AllocationCounter counter;
            plugin.processor->processBlock (block, midi);
            allocations += counter.count();
            silent += isSilent (block) ? 1 : 0;
            for (int ch = 0; ch < 2; ++ch)
                heardMeanwhile.copyFrom (ch, (b - before) * blockSize, block, ch, 0, blockSize);
            ++played;
        }
        latencyMeanwhile = plugin.processor->getLatencySamples();
        blocksDone.signal();
    });

    // The restore runs here, on the host's message thread.
    restore (*plugin.processor, state);
    designing.signal(); // lets the audio thread go should the restore never have designed
    audio.join();

    ASSERT_TRUE (parked.load()) << "the restore designed no filter";
    EXPECT_EQ (waited, 0);
    EXPECT_EQ (silenced, 0);
    EXPECT_EQ (played, during);
    EXPECT_EQ (silent, 0);
    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (latencyMeanwhile, oldLatency) << "the host hears of the new latency only with the new filters";

    PluginInstance unrestored;
    unrestored.prepare (rate, blockSize);
    const auto old = play (unrestored, input, 0, (before + during) * blockSize, { blockSize });
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < heardMeanwhile.getNumSamples(); ++i)
            ASSERT_EQ (heardMeanwhile.getSample (ch, i), old.getSample (ch, before * blockSize + i))
                << "meanwhile: channel " << ch << " sample " << i;

    const int after = (before + during) * blockSize;
    const int length = input.getNumSamples() - after;
    long allocationsAfter = 0;
    const auto heard = play (plugin, input, after, length, { blockSize }, &allocationsAfter);
    EXPECT_EQ (allocationsAfter, 0);

    PluginInstance fresh;
    fresh.prepare (rate, blockSize);
    restore (*fresh.processor, state);
    const auto expected = play (fresh, input, after, length, { 17, blockSize, 5 });
    EXPECT_EQ (plugin.processor->getLatencySamples(), 48);
    EXPECT_EQ (fresh.processor->getLatencySamples(), 48);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < heard.getNumSamples(); ++i)
            ASSERT_EQ (heard.getSample (ch, i), expected.getSample (ch, i)) << "channel " << ch << " sample " << i;
}

namespace
{
    struct RestoreCase
    {
        const char* name;
        Settings settings;
        int designs;   // renderers that change: two per set (one per channel), each set once
    };

    void PrintTo (const RestoreCase& c, std::ostream* os) { *os << c.name; }

    class RestoreDesigns : public ::testing::TestWithParam<RestoreCase> {};

    // A restore designs what changes once, and neither designs nor tells the host of the
    // new latency while it holds the processing lock: an audio block never waits for them. The same for the host's restore into a playing
    // instance and for one that comes back to the present state (nothing to design).
    TEST_P (RestoreDesigns, eachChangedRendererOnceAndNoneUnderTheProcessingLock)
    {
        const auto& c = GetParam();
        const auto state = stateWith (c.settings);
        ObservedInstance plugin;
        play (plugin, testSignal (blockSize * 4), 0, blockSize * 4, { blockSize });
        plugin.countDesigns();

        restore (*plugin.processor, state);

        EXPECT_EQ (plugin.designsUnderLock, 0);
        EXPECT_EQ (plugin.designs, c.designs);
        // Hosts answer a latency report with calls of their own: it comes after the lock.
        EXPECT_EQ (plugin.latencyReportsUnderLock, 0);

        PluginInstance fresh;
        fresh.prepare (rate, blockSize);
        restore (*fresh.processor, state);
        EXPECT_EQ (plugin.element().getRenderer (0)->getLayout(), fresh.element().getRenderer (0)->getLayout());
        EXPECT_EQ (plugin.processor->getLatencySamples(), fresh.processor->getLatencySamples());
        EXPECT_EQ (plugin.latencyReports > 0, fresh.processor->getLatencySamples() != 0);
    }

    INSTANTIATE_TEST_SUITE_P (States, RestoreDesigns, ::testing::Values (
        RestoreCase { "linearPhaseX8", linearPhaseX8, 4 },
        RestoreCase { "offlineOwnSetting", [] (MultiFXChainElement& e)
        {
            set (e.getRealtimeOversampler().getTypeParameter(), 0);
            set (e.getRealtimeOversampler().getRatioParameter(), 2);
            set (e.getOfflineOversampler().getSyncParameter(), 0);
            set (e.getOfflineOversampler().getRatioParameter(), 4);
        }, 4 },
        RestoreCase { "minimumRate", [] (MultiFXChainElement& e) { set (e.getRealtimeOversampler().getMinRateParameter(), 192000.0); }, 4 },
        RestoreCase { "presentState", [] (MultiFXChainElement&) {}, 0 }),
        [] (const auto& info) { return std::string (info.param.name); });
}

namespace juce
{
    // JUCE's Linux message loop step (juce_linux_Messaging.cpp).
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

// Many restores, each changing the oversampling, while an audio thread plays blocks of
// changing sizes and, as hosts do there, automates a parameter and switches offline
// rendering on and off: no block allocates or is silenced, every sample stays finite, and
// the last state restored is the one that plays. Run under ThreadSanitizer as well.
TEST (RestoreBesideAudio, ManyRestoresBesideRunningAudio)
{
    const std::vector<juce::MemoryBlock> states {
        stateWith (linearPhaseX8),
        stateWith ([] (MultiFXChainElement& e)
        {
            set (e.getRealtimeOversampler().getTypeParameter(), 0);
            set (e.getRealtimeOversampler().getRatioParameter(), 2);
            set (e.getOfflineOversampler().getSyncParameter(), 0);
            set (e.getOfflineOversampler().getRatioParameter(), 4);
        }),
        stateWith ([] (MultiFXChainElement& e) { set (e.getRealtimeOversampler().getMinRateParameter(), 192000.0); }),
        stateWith ([] (MultiFXChainElement&) {}) };
    constexpr int restores = 41, largest = 512;

    PluginInstance plugin;
    plugin.prepare (rate, largest);
    auto* automated = plugin.processor->getParameters()[0];

    std::atomic<bool> stop { false };
    long allocations = 0;
    int silenced = 0, nonFinite = 0, blocks = 0;
    std::thread audio ([&]
    {
        juce::Random random (42);
        juce::AudioBuffer<float> buffer (2, largest);
        juce::MidiBuffer midi;
        for (int phase = 0; ! stop; ++blocks)
        {
            const int n = 1 + random.nextInt (largest);
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, 0, n);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i, ++phase)
                    block.setSample (ch, i, 0.9f * (float) std::sin (0.02 * phase + ch));
            if (blocks % 50 == 49)
                plugin.processor->setNonRealtime (! plugin.processor->isNonRealtime());
            automated->setValueNotifyingHost (random.nextFloat());

            {
                const juce::ScopedLock callback (plugin.processor->getCallbackLock());
                if (plugin.processor->isSuspended())
                {
                    ++silenced;
                    continue;
                }
            }
            AllocationCounter counter;
            plugin.processor->processBlock (block, midi);
            allocations += counter.count();
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    nonFinite += std::isfinite (block.getSample (ch, i)) ? 0 : 1;
        }
    });

    for (int k = 0; k < restores; ++k)
    {
        restore (*plugin.processor, states[(size_t) k % states.size()]);
        while (juce::dispatchNextMessageOnSystemQueue (true)) {} // the host's message thread
    }
    stop = true;
    audio.join();

    EXPECT_GT (blocks, 0);
    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (silenced, 0);
    EXPECT_EQ (nonFinite, 0);

    plugin.processor->setNonRealtime (false);
    PluginInstance fresh;
    fresh.prepare (rate, largest);
    restore (*fresh.processor, states[(size_t) (restores - 1) % states.size()]);
    EXPECT_EQ (plugin.element().getRenderer (0)->getLayout(), fresh.element().getRenderer (0)->getLayout());
    EXPECT_EQ (plugin.processor->getLatencySamples(), fresh.processor->getLatencySamples());
}
