// How often one instance wakes the message thread while audio runs, counted as the
// messages it posts per second of audio, with a host's calls before every block.
#include "PostedMessages.h"
#include "frame/PluginFixture.h"

#include "dsp/ETork.h"

#include <gtest/gtest.h>

namespace
{
    constexpr double sampleRate = 48000.0;

    struct Counted
    {
        long messages = 0;
        double seconds = 0.0;
        double perSecond() const { return (double) messages / seconds; }
    };

    /** Runs `seconds` of audio in blocks as the LV2 and VST3 wrappers do: the offline flag
        and an automated "threshold" before each block. After each block the posted messages
        are counted and delivered, as a message thread that keeps up with the audio would. */
    Counted runWithAutomation (PluginInstance& plugin, PostedMessages& posted, int blockSize, double seconds)
    {
        juce::AudioProcessorParameter* threshold = nullptr;
        for (auto* p : plugin.processor->getParameters())
            if (p->getName (100) == "threshold")
                threshold = p;
        EXPECT_NE (threshold, nullptr);

        const auto signal = testSignal (blockSize);
        juce::AudioBuffer<float> io (signal.getNumChannels(), blockSize);
        juce::MidiBuffer midi;
        const int blocks = (int) (seconds * sampleRate / blockSize);

        Counted counted;
        for (int b = 0; b < blocks; ++b)
        {
            plugin.processor->setNonRealtime (false);
            if (threshold != nullptr)
                threshold->setValueNotifyingHost ((float) (b % 100) / 100.0f);
            io.makeCopyOf (signal, true);
            plugin.processor->processBlock (io, midi);

            counted.messages += posted.waiting();
            PostedMessages::deliverAll();
        }
        counted.seconds = blocks * blockSize / sampleRate;
        return counted;
    }

    SSE2Meter& meterOf (PluginInstance& plugin)
    {
        return dynamic_cast<ETork&> (plugin.element()).getMeter();
    }

    class QuietAudioThread : public ::testing::TestWithParam<int>
    {
    };
}

TEST_P (QuietAudioThread, WithNoEditorOpenAnInstancePostsAtMostThirtyMessagesPerSecondOfAudio)
{
    PluginInstance plugin;
    plugin.prepare (sampleRate, GetParam());
    PostedMessages posted;
    ASSERT_TRUE (posted.found());

    EXPECT_FALSE (meterOf (plugin).isTimerRunning());
    const auto counted = runWithAutomation (plugin, posted, GetParam(), 10.0);
    EXPECT_LE (counted.perSecond(), 30.0) << counted.messages << " messages in " << counted.seconds << " s of audio";
    RecordProperty ("messagesPerSecondOfAudio", juce::String (counted.perSecond(), 2).toStdString());
}

TEST_P (QuietAudioThread, AnOpenEditorStillHearsOfHostChangesAndSeesTheMeterMove)
{
    PluginInstance plugin;
    plugin.prepare (sampleRate, GetParam());
    PostedMessages posted;
    ASSERT_TRUE (posted.found());

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.processor->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (meterOf (plugin).isTimerRunning());
    EXPECT_EQ (meterOf (plugin).getTimerInterval(), SSE2Meter::intervalMs);

    // The views listen: each automated change reaches them through one message.
    const auto counted = runWithAutomation (plugin, posted, GetParam(), 1.0);
    EXPECT_GE (counted.messages, (long) (counted.seconds * sampleRate / GetParam()));

    editor.reset();
    EXPECT_FALSE (meterOf (plugin).isTimerRunning());
}

INSTANTIATE_TEST_SUITE_P (BlockSizes, QuietAudioThread, ::testing::Values (64, 512));
