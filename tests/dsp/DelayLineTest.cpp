/*
 * Tests for DelayLine. Each output sample must equal the input from exactly the set delay earlier,
 * with zeros before any input, across blocks of any length, on the first two channels only. The
 * tests also check that changing the delay or calling prepare restarts from silence. They check
 * that delays within the prepared reserve allocate nothing, and that a delay beyond the reserve
 * grows the reserve.
 */
#include "dsp/DelayLine.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // Builds one channel per inner vector, sized by the first vector. The outer vector must not be
    // empty, and no inner vector may be shorter than the first.
    juce::AudioBuffer<float> block (const std::vector<std::vector<float>>& channels)
    {
        juce::AudioBuffer<float> b ((int) channels.size(), (int) channels[0].size());
        for (int c = 0; c < (int) channels.size(); ++c)
            for (int i = 0; i < b.getNumSamples(); ++i)
                b.setSample (c, i, channels[(size_t) c][(size_t) i]);
        return b;
    }

    std::vector<float> channel (const juce::AudioBuffer<float>& b, int c)
    {
        // Copies the channel into a vector so EXPECT_EQ compares whole channels and prints both on
        // failure.
        return { b.getReadPointer (c), b.getReadPointer (c) + b.getNumSamples() };
    }

    TEST (DelayLine, DelaysAcrossBlocksWithZerosFirst)
    {
        DelayLine d;
        d.setDelay (3);
        auto first = block ({ { 1, 2, 3, 4, 5 } });
        d.process (first);
        // With delay 3 the first three outputs are the silent past, then 1 and 2. The 3, 4 and 5
        // held back come out at the start of the next block.
        EXPECT_EQ (channel (first, 0), (std::vector<float> { 0, 0, 0, 1, 2 }));
        auto second = block ({ { 6, 7 } });
        d.process (second);
        EXPECT_EQ (channel (second, 0), (std::vector<float> { 3, 4 }));
    }

    TEST (DelayLine, ZeroDelayLeavesTheBlockAlone)
    {
        DelayLine d;
        auto b = block ({ { 1, 2, 3 }, { 4, 5, 6 } });
        d.process (b);
        EXPECT_EQ (channel (b, 0), (std::vector<float> { 1, 2, 3 }));
        EXPECT_EQ (channel (b, 1), (std::vector<float> { 4, 5, 6 }));
    }

    TEST (DelayLine, ASmallerDelayStartsFromSilence)
    {
        DelayLine d;
        d.setDelay (4);
        auto b = block ({ { 1, 2, 3, 4, 5, 6 } });
        d.process (b);
        d.setDelay (2);
        auto c = block ({ { 7, 8, 9 } });
        d.process (c);
        // The line does not resume from what delay 4 held: 5 and 6 are gone, and the two leading
        // samples are zeros.
        EXPECT_EQ (channel (c, 0), (std::vector<float> { 0, 0, 7 }));
    }

    TEST (DelayLine, DelaysWithinTheReserveAllocateNothingAndRestartFromSilence)
    {
        DelayLine d;
        // prepare (8) sets the reserve, so later setDelay calls up to 8 must not allocate.
        d.prepare (8);
        EXPECT_EQ (d.getReservedDelay(), 8);

        auto b = block ({ { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }, { 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 } });
        auto c = block ({ { 21, 22, 23 }, { 31, 32, 33 } });
        auto e = block ({ { 41, 42, 43, 44, 45, 46, 47, 48, 49 }, { 51, 52, 53, 54, 55, 56, 57, 58, 59 } });
        long allocations = 0;
        const auto run = [&] (int delay, juce::AudioBuffer<float>& io)
        {
            // The counter spans one setDelay plus process, and its count goes into the total that
            // must end at zero.
            const AllocationCounter counter;
            d.setDelay (delay);
            d.process (io);
            allocations += counter.count();
        };

        // Shorter, then back to the whole reserve: nothing of the earlier signal is left
        // in the part of the ring the shorter delay did not use.
        run (8, b);
        run (2, c);
        run (8, e);
        EXPECT_EQ (allocations, 0);
        EXPECT_EQ (d.getReservedDelay(), 8);
        EXPECT_EQ (channel (b, 1), (std::vector<float> { 0, 0, 0, 0, 0, 0, 0, 0, 11, 12 }));
        EXPECT_EQ (channel (c, 0), (std::vector<float> { 0, 0, 21 }));
        // Returning to 8 after 2 gives eight zeros again, so the samples the first block left in
        // the ring are not replayed.
        EXPECT_EQ (channel (e, 0), (std::vector<float> { 0, 0, 0, 0, 0, 0, 0, 0, 41 }));
        EXPECT_EQ (channel (e, 1), (std::vector<float> { 0, 0, 0, 0, 0, 0, 0, 0, 51 }));
    }

    TEST (DelayLine, ADelayBeyondTheReserveStillWorks)
    {
        DelayLine d;
        d.prepare (2);
        d.setDelay (5);
        EXPECT_EQ (d.getReservedDelay(), 5);
        auto b = block ({ { 1, 2, 3, 4, 5, 6, 7 } });
        d.process (b);
        EXPECT_EQ (channel (b, 0), (std::vector<float> { 0, 0, 0, 0, 0, 1, 2 }));
    }

    TEST (DelayLine, PreparingKeepsTheDelayAndClearsThePast)
    {
        DelayLine d;
        d.setDelay (4);
        auto b = block ({ { 1, 2, 3, 4, 5 } });
        d.process (b);
        d.prepare (2); // less room than the delay in use: the delay wins
        EXPECT_EQ (d.getDelay(), 4);
        EXPECT_EQ (d.getReservedDelay(), 4);
        auto c = block ({ { 6, 7, 8, 9, 10 } });
        d.process (c);
        // prepare also drops the stored past, so this block starts with four zeros rather than the
        // 2, 3, 4, 5 held before.
        EXPECT_EQ (channel (c, 0), (std::vector<float> { 0, 0, 0, 0, 6 }));
    }

    TEST (DelayLine, ChannelsBeyondTheSecondAreUntouched)
    {
        DelayLine d;
        d.setDelay (1);
        auto b = block ({ { 1, 2 }, { 3, 4 }, { 5, 6 } });
        d.process (b);
        EXPECT_EQ (channel (b, 0), (std::vector<float> { 0, 1 }));
        EXPECT_EQ (channel (b, 1), (std::vector<float> { 0, 3 }));
        EXPECT_EQ (channel (b, 2), (std::vector<float> { 5, 6 }));
    }

    // Every output sample is the input from exactly `delay` samples earlier, whatever the
    // block lengths (shorter and longer than the delay) and channel count.
    struct DelayCase
    {
        const char* name;
        int delay;
        int channels;
        std::vector<int> blocks;
    };

    class DelayLineContinuity : public ::testing::TestWithParam<DelayCase> {};

    TEST_P (DelayLineContinuity, OutputIsTheInputExactlyDelaySamplesEarlier)
    {
        const auto& p = GetParam();
        DelayLine d;
        d.setDelay (p.delay);
        // t is the absolute index of the current block's first sample, counted across all blocks.
        int t = 0;
        // No prepare is called, so setDelay alone must leave enough room for every later process
        // call to allocate nothing.
        AllocationCounter allocations;
        for (int len : p.blocks)
        {
            juce::AudioBuffer<float> b (p.channels, len);
            for (int c = 0; c < p.channels; ++c)
                for (int i = 0; i < len; ++i)
                    b.setSample (c, i, (float) (1 + t + i + 1000 * c));
            const long before = allocations.count();
            d.process (b);
            EXPECT_EQ (allocations.count(), before);
            for (int c = 0; c < p.channels; ++c)
                for (int i = 0; i < len; ++i)
                {
                    // Each input is 1 + its absolute index + 1000 per channel, so every value is
                    // unique and nonzero, and zero can only mean silence. With delay 3, index 4 on
                    // channel 1 expects the sample from index 1, which is 1 + 1 + 1000 = 1002.
                    const int source = t + i - p.delay;
                    const float expected = source < 0 ? 0.0f : (float) (1 + source + 1000 * c);
                    ASSERT_EQ (b.getSample (c, i), expected) << "channel " << c << " sample " << t + i;
                }
            t += len;
        }
    }

    // The cases mix blocks shorter than, equal to and longer than the delay, a zero-length block,
    // and one or two channels.
    INSTANTIATE_TEST_SUITE_P (Cases, DelayLineContinuity,
        ::testing::Values (DelayCase { "monoShortBlocks", 48, 1, { 5, 7, 1, 40, 3, 100 } },
                           DelayCase { "monoIsDelayedOnce", 3, 1, { 2, 2, 2, 2 } },
                           DelayCase { "stereoLongBlocks", 5, 2, { 64, 37, 99 } },
                           DelayCase { "stereoMixed", 48, 2, { 1, 47, 48, 49, 0, 200, 3 } },
                           DelayCase { "delayOne", 1, 2, { 1, 1, 3 } }),
        [] (const auto& info) { return std::string (info.param.name); });
}
