/*
 * Tests ElementSignalPath, whose input stage takes a block of the host buffer and returns a buffer
 * of Vec2d pairs, or null. A kernel edits those pairs in place, and the output stage writes the
 * result back, mixing the wet result with a dry copy of the input. PathFixture rebuilds two
 * renderers from one layout, then prepares the path, and runs the two stages in that order for
 * each block. The cases cover channel routing and the dry/wet mix at 1x, channels beyond the
 * counts, non-finite input, the dry delay for kernel latency, when the dry level is read,
 * bit-exact results under any block split, and zero allocations after prepare.
 */
#include "dsp/ElementSignalPath.h"
#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace
{
    using Kernel = std::function<void (Vec2d*, int)>;

    // The factor is 2 to the exponent, so exponent 3 gives factor 8, with a host rate of 44.1 kHz.
    OversamplingLayout layoutFor (int filterType, int exponent)
    {
        OversamplingLayout layout;
        layout.filterType = filterType;
        layout.exponent = exponent;
        layout.factor = 1 << exponent;
        layout.hostSampleRate = 44100.0;
        return layout;
    }

    /** A path with two renderers, driven through one kernel per block. */
    struct PathFixture
    {
        ElementSignalPath path;
        OversamplingRenderer renderers[2];
        // Each Block made by blockFor points into this array, so the fixture must outlive the
        // blocks it makes.
        OversamplingRenderer* rendererPointers[2] { &renderers[0], &renderers[1] };

        explicit PathFixture (OversamplingLayout layout = layoutFor (OversamplingLayout::polyphase, 0),
                              int maxBlock = 64, int maxLatency = 8)
        {
            for (auto& r : renderers)
                r.rebuild (layout);
            // The renderers are rebuilt before prepare; maxBlock must cover the longest block
            // later run, which is why the split test passes 256, and the default maxLatency of 8
            // covers the effect latencies of 3 and 4 used below.
            path.prepare (maxBlock, 64, 2, maxLatency);
        }

        // Both channel counts follow the buffer; mix, pairing and latency keep Block's defaults,
        // and the dry-level test below relies on the default dry level being 0.
        ElementSignalPath::Block blockFor (const juce::AudioBuffer<float>& b, int start, int n) const
        {
            ElementSignalPath::Block block;
            block.start = start;
            block.numSamples = n;
            block.numInputChannels = b.getNumChannels();
            block.numOutputChannels = b.getNumChannels();
            block.renderers = rendererPointers;
            return block;
        }

        // The kernel runs only when processInput returns a buffer, while processOutput runs in
        // either case, so a null return still writes the output.
        void run (juce::AudioBuffer<float>& b, ElementSignalPath::Block block, const Kernel& kernel)
        {
            if (auto* over = path.processInput (b, block))
                kernel (over->data(), over->size());
            path.processOutput (b, block);
        }
    };

    // Channels differ in phase and amplitude (0.5 left, 0.25 right), so a swapped or duplicated
    // channel changes the expected sums.
    juce::AudioBuffer<float> testSignal (int channels, int n)
    {
        juce::AudioBuffer<float> b (channels, n);
        for (int c = 0; c < channels; ++c)
            for (int s = 0; s < n; ++s)
                b.setSample (c, s, (float) std::sin (0.3 * s + 1.7 * c) * (c == 0 ? 0.5f : 0.25f));
        return b;
    }

    const Kernel identity = [] (Vec2d*, int) {};
    // Clears lane 0 and keeps lane 1, so any output that survives must come from lane 1.
    const Kernel zeroLane0 = [] (Vec2d* v, int n) { for (int i = 0; i < n; ++i) v[i] = Vec2d (0.0, v[i].get1()); };
    // Lane 0 gains 2 and lane 1 gains 3, so the factor seen in an output tells which lane fed it.
    const Kernel doubleLanes = [] (Vec2d* v, int n) { for (int i = 0; i < n; ++i) v[i] = v[i] * Vec2d (2.0, 3.0); };

    // ---- routing at 1x: (layout, mix, kernel) -> each output as a multiple of an input ----

    struct RoutingCase
    {
        const char* name;
        int channels;             // buffer and element channels
        bool pairInputs, pairOutputs;
        double dry, wet;
        const Kernel* kernel;
        // A row of the expected mix: with a = 3 and b = 0, the left output must be three times the
        // left input.
        float leftFromLeft, leftFromRight, rightFromLeft, rightFromRight; // output = a·L + b·R
    };

    class Routing : public ::testing::TestWithParam<RoutingCase> {};

    TEST_P (Routing, OutputsAreTheExpectedMixOfInputs)
    {
        const auto& c = GetParam();
        PathFixture f;
        const auto input = testSignal (c.channels, 48);
        auto buffer = input;
        auto block = f.blockFor (buffer, 0, 48);
        block.pairInputs = c.pairInputs;
        block.pairOutputs = c.pairOutputs;
        block.dry = c.dry;
        block.wet = c.wet;
        f.run (buffer, block, *c.kernel);

        for (int s = 0; s < 48; ++s)
        {
            // For a mono buffer the right input counts as zero, so only leftFromLeft can matter.
            const float l = input.getSample (0, s), r = c.channels > 1 ? input.getSample (1, s) : 0.0f;
            EXPECT_FLOAT_EQ (buffer.getSample (0, s), c.leftFromLeft * l + c.leftFromRight * r) << s;
            if (c.channels > 1)
            {
                EXPECT_FLOAT_EQ (buffer.getSample (1, s), c.rightFromLeft * l + c.rightFromRight * r) << s;
            }
        }
    }

    // Worked case: in dry_mixes_the_unprocessed_input, doubleLanes sends left through lane 1 (×3)
    // and right through lane 0 (×2), and dry 0.5 adds half of each input, giving 3.5·L and 2.5·R.
    INSTANTIATE_TEST_SUITE_P (ElementPath, Routing, ::testing::Values (
        RoutingCase { "stereo_passes_exactly", 2, true, true, 0.0, 1.0, &identity, 1, 0, 0, 1 },
        RoutingCase { "dry_and_wet_at_one_double_the_input", 2, true, true, 1.0, 1.0, &identity, 2, 0, 0, 2 },
        RoutingCase { "half_dry_no_wet_halves_the_input", 2, true, true, 0.5, 0.0, &identity, 0.5f, 0, 0, 0.5f },
        RoutingCase { "lane_zero_carries_the_right_channel", 2, true, true, 0.0, 1.0, &zeroLane0, 1, 0, 0, 0 },
        RoutingCase { "lane_one_is_left_lane_zero_right", 2, true, true, 0.0, 1.0, &doubleLanes, 3, 0, 0, 2 },
        RoutingCase { "mono_on_sends_the_processed_left_to_both", 2, false, true, 0.0, 1.0, &doubleLanes, 3, 0, 2, 0 },
        RoutingCase { "mono_to_mono_takes_lane_zero", 1, false, false, 0.0, 1.0, &doubleLanes, 2, 0, 0, 0 },
        RoutingCase { "dry_mixes_the_unprocessed_input", 2, true, true, 0.5, 1.0, &doubleLanes, 3.5f, 0, 0, 2.5f }),
        [] (const auto& info) { return std::string (info.param.name); });

    TEST (ElementPath, AOneChannelBufferWithStereoCountsTouchesOnlyItsChannel)
    {
        // Stored counts 2/2, a buffer of one channel: the pair is built from channel 0 in
        // both lanes and only channel 0 is written.
        PathFixture f;
        auto buffer = testSignal (1, 32);
        const auto input = buffer;
        auto block = f.blockFor (buffer, 0, 32);
        // The expected factor of 3 is lane 1's gain, so channel 0 is written from lane 1, as in
        // the stereo cases.
        block.numInputChannels = block.numOutputChannels = 2;
        f.run (buffer, block, doubleLanes);
        for (int s = 0; s < 32; ++s)
            EXPECT_FLOAT_EQ (buffer.getSample (0, s), 3.0f * input.getSample (0, s));
    }

    TEST (ElementPath, ExtraChannelsBeyondTheCountsAreLeftAlone)
    {
        PathFixture f;
        auto buffer = testSignal (2, 16);
        const auto input = buffer;
        auto block = f.blockFor (buffer, 0, 16);
        block.numInputChannels = block.numOutputChannels = 1;
        // With both counts at 1 and pairing off, lane 0 (gain 2) feeds channel 0; channel 1 is
        // compared exactly because it must not be touched at all.
        block.pairInputs = block.pairOutputs = false;
        f.run (buffer, block, doubleLanes);
        for (int s = 0; s < 16; ++s)
        {
            EXPECT_FLOAT_EQ (buffer.getSample (0, s), 2.0f * input.getSample (0, s));
            EXPECT_EQ (buffer.getSample (1, s), input.getSample (1, s));
        }
    }

    TEST (ElementPath, NonFiniteInputEntersAsSilence)
    {
        // At factor 8, a non-finite sample that got into the filters would spread to its
        // neighbours, so every output sample is checked.
        PathFixture f (layoutFor (OversamplingLayout::polyphase, 3));
        auto buffer = testSignal (2, 64);
        buffer.setSample (0, 10, std::numeric_limits<float>::quiet_NaN());
        buffer.setSample (1, 20, std::numeric_limits<float>::infinity());
        buffer.setSample (1, 21, -std::numeric_limits<float>::infinity());
        f.run (buffer, f.blockFor (buffer, 0, 64), identity);
        for (int c = 0; c < 2; ++c)
            for (int s = 0; s < 64; ++s)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, s))) << c << " " << s;
    }

    TEST (ElementPath, TheDryPathWaitsForTheKernelLatencyWithZerosAfterAChange)
    {
        PathFixture f;
        auto buffer = testSignal (2, 16);
        const auto input = buffer;
        auto block = f.blockFor (buffer, 0, 16);
        block.dry = 1.0;
        block.wet = 0.0;
        // The dry copy is delayed by 3 samples; since the delay line starts silent after prepare,
        // the first three outputs are zero with wet at 0.
        block.effectLatency = 3;
        f.run (buffer, block, identity);
        for (int s = 0; s < 16; ++s)
            EXPECT_FLOAT_EQ (buffer.getSample (0, s), s < 3 ? 0.0f : input.getSample (0, s - 3)) << s;

        // The next block continues the delay line without a gap.
        auto next = testSignal (2, 16);
        f.run (next, block, identity);
        // Sample 0 of the second block is input sample 16 − 3 = 13 of the first block, so the
        // delay carries across the boundary.
        EXPECT_FLOAT_EQ (next.getSample (1, 0), input.getSample (1, 13));
    }

    TEST (ElementPath, ADryLevelSetBetweenTheStagesHasNoEffectUntilTheNextBlock)
    {
        // Both stages take the block's values: a dry copy is mixed only when this block's
        // input stage made it.
        PathFixture f;
        auto buffer = testSignal (2, 16);
        const auto input = buffer;
        auto block = f.blockFor (buffer, 0, 16);
        auto* over = f.path.processInput (buffer, block); // dry 0: no copy
        ASSERT_NE (over, nullptr);
        block.dry = 1.0;                                 // changed for the output stage only
        f.path.processOutput (buffer, block);
        // With wet 1, the identity kernel and no dry copy made, the output equals the input.
        for (int s = 0; s < 16; ++s)
            EXPECT_FLOAT_EQ (buffer.getSample (0, s), input.getSample (0, s));
    }

    struct SplitCase { int filterType, exponent; };
    class SplitInvariance : public ::testing::TestWithParam<SplitCase> {};

    TEST_P (SplitInvariance, PiecesOfAnyLengthGiveTheSameOutput)
    {
        const auto layout = layoutFor (GetParam().filterType, GetParam().exponent);
        // Both fixtures share the layout and a maxBlock of 256, so the only difference is how the
        // signal is cut into blocks.
        PathFixture whole (layout, 256), pieces (layout, 256);
        const Kernel soft = [] (Vec2d* v, int n) { for (int i = 0; i < n; ++i) v[i] = v[i] * Vec2d (0.5, 0.75); };

        auto a = testSignal (2, 256), b = a;
        auto blockA = whole.blockFor (a, 0, 256);
        blockA.dry = 0.25;
        whole.run (a, blockA, soft);

        // Lengths run 1, 8, 4, 29, 45, 51, 40, 16, 7, 50, and the last is clamped from 33 to 5 to
        // end exactly at 256.
        for (int start = 0, len = 1; start < 256; start += len, len = (len * 7) % 53 + 1)
        {
            len = std::min (len, 256 - start);
            auto block = pieces.blockFor (b, start, len);
            block.dry = 0.25;
            pieces.run (b, block, soft);
        }
        for (int c = 0; c < 2; ++c)
            for (int s = 0; s < 256; ++s)
                ASSERT_EQ (a.getSample (c, s), b.getSample (c, s)) << c << " " << s;
    }

    INSTANTIATE_TEST_SUITE_P (ElementPath, SplitInvariance, ::testing::Values (
        SplitCase { OversamplingLayout::polyphase, 0 }, SplitCase { OversamplingLayout::polyphase, 3 },
        SplitCase { OversamplingLayout::linearPhase, 2 }),
        [] (const auto& info) {
            // The name depends only on whether filterType is 0, plus the factor, so exponent 3
            // gives a suffix of x8.
            return std::string (info.param.filterType == 0 ? "iir" : "fir") + "_x" + std::to_string (1 << info.param.exponent);
        });

    TEST (ElementPath, StagesAllocateNothingAfterPrepare)
    {
        // A linear-phase layout at factor 64, with mix and latency active, so every stage of the
        // path does work.
        PathFixture f (layoutFor (OversamplingLayout::linearPhase, 6), 128);
        auto buffer = testSignal (2, 128);
        auto block = f.blockFor (buffer, 0, 128);
        block.dry = 0.5;
        block.wet = 0.5;
        block.effectLatency = 4;
        // The counter starts after the fixture is built, so allocations made by rebuild and
        // prepare are not counted.
        AllocationCounter allocations;
        for (int i = 0; i < 3; ++i)
            f.run (buffer, block, identity);
        EXPECT_EQ (allocations.count(), 0);
    }
}
