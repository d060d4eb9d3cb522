// JUCE keeps the latency the host sees in a plain int. Its LV2 client reads it at the end of
// every run(), on the audio thread, while hosts restore states (which change the latency) on
// threads of their own: in an LV2 build the blocks report it, so that no other thread
// writes it meanwhile. Run under ThreadSanitizer as well.
#include "PluginFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace juce
{
    // JUCE's Linux message loop step (juce_linux_Messaging.cpp).
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 64;

    void set (Parameter& p, double v) { p.setValue (nullptr, {}, true, v); }

    /** An instance made as JUCE's LV2 client makes it. */
    struct Lv2Instance : PluginInstance
    {
        Lv2Instance() : PluginInstance (true, juce::AudioProcessor::wrapperType_LV2)
        {
            prepare (rate, blockSize);
        }

        void playBlock()
        {
            juce::AudioBuffer<float> block (2, blockSize);
            block.clear();
            juce::MidiBuffer midi;
            processor->processBlock (block, midi);
        }
    };

    /** The state of an instance with the real-time setting at 8x, linear phase (48 samples). */
    juce::MemoryBlock linearPhaseState()
    {
        PluginInstance source;
        source.prepare (rate, blockSize);
        set (source.element().getRealtimeOversampler().getTypeParameter(), 1);
        set (source.element().getRealtimeOversampler().getRatioParameter(), 3);
        juce::MemoryBlock state;
        source.processor->getStateInformation (state);
        return state;
    }
}

TEST (LatencyReport, InAnLv2BuildTheNextBlockReportsAChangedLatency)
{
    Lv2Instance plugin;
    ASSERT_EQ (plugin.processor->wrapperType, juce::AudioProcessor::wrapperType_LV2);
    plugin.playBlock();
    ASSERT_EQ (plugin.processor->getLatencySamples(), 0);

    const auto state = linearPhaseState();
    plugin.processor->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (plugin.processor->getLatencySamples(), 0) << "reported on the restoring thread";
    plugin.playBlock();
    EXPECT_EQ (plugin.processor->getLatencySamples(), 48);

    // Offline rendering with a setting of its own, switched as JUCE's client switches it in
    // run(), before the block: the block's end already reports the new latency.
    auto& offline = plugin.element().getOfflineOversampler();
    set (offline.getSyncParameter(), 0);
    set (offline.getTypeParameter(), 0);
    plugin.processor->setNonRealtime (true);
    plugin.playBlock();
    EXPECT_EQ (plugin.processor->getLatencySamples(), 0);

    // The host's bypass is a block too.
    plugin.processor->setNonRealtime (false);
    juce::AudioBuffer<float> block (2, blockSize);
    block.clear();
    juce::MidiBuffer midi;
    plugin.processor->processBlockBypassed (block, midi);
    EXPECT_EQ (plugin.processor->getLatencySamples(), 48);
}

// Restores that change the latency, on the host's thread, while the audio thread plays
// blocks and reads the latency after each, as JUCE's LV2 client does in run(): the audio
// thread alone writes and reads JUCE's value (ThreadSanitizer reported the restore's write
// before), and once the restores end the next block reports the last one's latency.
TEST (LatencyReport, RestoresBesideLv2BlocksLeaveTheLatencyToTheAudioThread)
{
    const std::vector<juce::MemoryBlock> states { linearPhaseState(), [] {
        PluginInstance source;
        source.prepare (rate, blockSize);
        juce::MemoryBlock state;
        source.processor->getStateInformation (state);
        return state;
    }() };

    Lv2Instance plugin;
    std::atomic<bool> stop { false };
    int blocks = 0, outside = 0;
    std::thread audio ([&]
    {
        for (; ! stop; ++blocks)
        {
            plugin.playBlock();
            const int reported = plugin.processor->getLatencySamples(); // as run() writes its port
            outside += reported == 0 || reported == 48 ? 0 : 1;
        }
    });

    constexpr int restores = 21;
    for (int k = 0; k < restores; ++k)
    {
        const auto& state = states[(size_t) k % states.size()];
        plugin.processor->setStateInformation (state.getData(), (int) state.getSize());
        while (juce::dispatchNextMessageOnSystemQueue (true)) {} // the host's message thread
    }
    stop = true;
    audio.join();

    EXPECT_GT (blocks, 0);
    EXPECT_EQ (outside, 0);
    plugin.playBlock();
    EXPECT_EQ (plugin.processor->getLatencySamples(), 48) << "the last state restored";
}
