#pragma once

#include "OversamplingRenderer.h"
#include "SSE2Buffer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <limits>
#include <mutex>
#include <vector>

/** The block path around an effect kernel: the host's float channels become channel
    pairs of two-lane doubles (lane 0 the pair's second channel, a lone channel in both
    lanes), each pair is up-sampled by its renderer, the kernel works on pair 0 at the
    oversampled rate, the unprocessed signal is mixed back by "dry" and "wet" at that
    rate, and each pair is down-sampled and written back as floats.

    Everything is sized by `prepare` for the largest block and factor that can arrive;
    the stages then never allocate. Each stage handles at most getMaximumBlockSize()
    samples: longer host blocks are cut into pieces by the caller. */
class ElementSignalPath
{
public:
    /** What one block works with, fixed when the block starts so that both stages see the
        same values whatever other threads do meanwhile. */
    struct Block
    {
        int start = 0;                  // first host sample of the piece
        int numSamples = 0;             // host samples, 0 .. getMaximumBlockSize()
        bool pairInputs = true;         // channels 2k and 2k + 1 travel together
        bool pairOutputs = true;
        int numInputChannels = 2;       // the element's channel counts
        int numOutputChannels = 2;
        double dry = 0.0;               // gain of the unprocessed signal
        double wet = 1.0;               // gain of the processed signal
        int effectLatency = 0;          // oversampled samples the dry signal is delayed by
        OversamplingRenderer* const* renderers = nullptr; // one per pair index
    };

    /** Allocates for blocks of up to maxBlockSize host samples at up to maxFactor
        oversampled samples each, for numPairs channel pairs and a dry delay of up to
        maxEffectLatency oversampled samples. Not on the audio thread. */
    void prepare (int maxBlockSize, int maxFactor, int numPairs, int maxEffectLatency);

    /** Makes the memory that blocks at up to `factor` oversampled samples per host sample
        fill the process's own, by writing zeros through it. The system maps fresh memory
        page by page at its first write: without this, the first block at a larger factor
        than before (a switch to offline rendering, a restored state) would pay for that on
        the audio thread, some milliseconds for large blocks at 64x. Not on the audio
        thread; beside running blocks only while they run at factors committed before,
        since it writes beyond what those fill. */
    void commit (int factor);

    /** Clears the dry delay. */
    void reset() noexcept;

    int getMaximumBlockSize() const noexcept { return maxBlock; }
    int getMaximumFactor() const noexcept    { return maxFactor; }
    int getNumPairs() const noexcept         { return (int) pairs.size(); }

    /** Input stage: converts, pairs and up-samples the block's channels, then keeps the
        scaled dry copy of pair 0 when dry is not 0. Non-finite samples enter as 0, so one
        bad sample cannot poison filter and kernel states. Returns pair 0's oversampled
        buffer (the kernel's block) or null when the buffer has no channel to read. */
    SSE2Buffer* processInput (const juce::AudioBuffer<float>& buffer, const Block& block) noexcept;

    /** Output stage: mixes dry and wet into pair 0, down-samples and writes back the
        pairs that this block's input stage filled. Channels the buffer lacks are never
        touched. */
    void processOutput (juce::AudioBuffer<float>& buffer, const Block& block) noexcept;

    /** Keeps dry · `over` as the dry signal of the block in progress (nothing for dry 0). */
    void keepDry (const SSE2Buffer& over, double dry) noexcept;

    /** out = wet · out + dry · (the kept dry copy, delayed by the block's effect latency). */
    void mixDryWet (SSE2Buffer& processed, const Block& block) noexcept;

    /** Limits n processed vectors to the float range before they become floats: beyond it
        (the filters overshoot steps of full-scale floats) a sample takes the largest float
        of its sign, so that finite input never leaves as infinity. */
    static void limitToFloatRange (Vec2d* v, int n) noexcept
    {
        const auto largest = Vec2d::broadcast (std::numeric_limits<float>::max());
        for (int s = 0; s < n; ++s)
            v[s] = min (max (v[s], -largest), largest);
    }

    /** Pair k's oversampled buffer (for tests and whole-block entries). */
    SSE2Buffer& getOversampledBuffer (int k) noexcept { return pairs[(size_t) k].oversampled; }

private:
    struct Pair
    {
        SSE2Buffer hostRate;    // n vectors at the host rate
        SSE2Buffer oversampled; // n · factor vectors
        int factor = 1;         // oversampled samples per host sample in this block
        bool written = false;   // filled by this block's input stage
    };

    /** Number of pairs and the channel step for a channel count and pairing. */
    static int countPairs (int channels, bool paired) noexcept { return paired ? (channels + 1) / 2 : channels; }

    std::vector<Pair> pairs;
    SSE2Buffer dryBuffer;     // scaled dry copy of pair 0 for one block
    SSE2Buffer dryDelay;      // ring of the dry path's delay
    int dryDelayLength = 0;   // oversampled samples in use, <= dryDelay capacity
    int dryDelayIndex = 0;    // next slot to exchange
    bool dryWritten = false;  // this block's input stage filled dryBuffer
    int maxBlock = 0, maxFactor = 1;
    int committedFactor = 0;  // the buffers are written through for blocks at this factor
    std::mutex commitLock;    // between preparation and commits; never the audio thread's
};
