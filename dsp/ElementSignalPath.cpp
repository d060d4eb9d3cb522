#include "ElementSignalPath.h"

#include <algorithm>
#include <cmath>

namespace
{
    /** A host sample as a double; anything not finite enters as silence. */
    inline double admit (float x) noexcept
    {
        return std::isfinite (x) ? (double) x : 0.0;
    }

    /** Writes zeros to storage[from .. to) of a buffer, within its capacity. */
    void writeZeros (SSE2Buffer& b, int from, int to) noexcept
    {
        to = std::min (to, b.capacity());
        if (from < to)
            std::fill (b.data() + from, b.data() + to, Vec2d::zero());
    }
}

void ElementSignalPath::prepare (int maxBlockSize, int maximumFactor, int numPairs, int maxEffectLatency)
{
    const std::lock_guard<std::mutex> commits (commitLock);
    maxBlock = std::max (1, maxBlockSize);
    maxFactor = std::max (1, maximumFactor);
    const int oversampledCapacity = maxBlock * maxFactor;

    if ((int) pairs.size() < numPairs)
        pairs.resize ((size_t) numPairs);
    for (auto& p : pairs)
    {
        p.hostRate.reserve (maxBlock);
        p.oversampled.reserve (oversampledCapacity);
        p.written = false;
    }
    dryBuffer.reserve (oversampledCapacity);
    dryDelay.reserve (std::max (0, maxEffectLatency));
    reset();

    // The host-rate buffers and the dry delay whole, the oversampled ones for 1x (where
    // the samples go straight to the kernel's buffer); the rest as renderers need it.
    for (auto& p : pairs)
    {
        writeZeros (p.hostRate, 0, maxBlock);
        writeZeros (p.oversampled, 0, maxBlock);
    }
    writeZeros (dryBuffer, 0, maxBlock);
    writeZeros (dryDelay, 0, dryDelay.capacity());
    committedFactor = 1;
}

void ElementSignalPath::commit (int factor)
{
    const std::lock_guard<std::mutex> commits (commitLock);
    factor = std::min (factor, maxFactor);
    if (factor <= committedFactor)
        return;
    const int from = maxBlock * committedFactor, to = maxBlock * factor;
    for (auto& p : pairs)
        writeZeros (p.oversampled, from, to);
    writeZeros (dryBuffer, from, to);
    committedFactor = factor;
}

void ElementSignalPath::reset() noexcept
{
    dryDelayLength = 0;
    dryDelayIndex = 0;
    dryWritten = false;
    dryDelay.resize (0);
}

SSE2Buffer* ElementSignalPath::processInput (const juce::AudioBuffer<float>& buffer, const Block& block) noexcept
{
    for (auto& p : pairs)
        p.written = false;
    dryWritten = false;

    const int n = juce::jlimit (0, maxBlock, block.numSamples);
    const int step = block.pairInputs ? 1 : 0;
    const int m = std::min (block.numInputChannels, buffer.getNumChannels());
    const int inputPairs = countPairs (m, block.pairInputs);
    // Pairs beyond those the output stage reads would be up-sampled for nothing; pair 0
    // always runs, since the kernel (and its meter) work on it.
    const int outputChannels = std::min (block.numOutputChannels, buffer.getNumChannels());
    const int usedPairs = std::min ({ inputPairs, std::max (1, countPairs (outputChannels, block.pairOutputs)), getNumPairs() });
    if (block.start < 0 || block.start + n > buffer.getNumSamples() || block.renderers == nullptr)
        return nullptr;

    for (int k = 0, i = 0; k < usedPairs; ++k, i += step + 1)
    {
        auto& pair = pairs[(size_t) k];
        auto* renderer = block.renderers[k];
        const int factor = renderer != nullptr ? renderer->getRenderedFactor() : 1;
        if (factor > maxFactor)
            continue; // not prepared for it: the channels pass untouched

        const int second = (step == 1 && i + 1 < m) ? i + 1 : i; // never a channel the buffer lacks
        const float* first = buffer.getReadPointer (i, block.start);
        const float* other = buffer.getReadPointer (second, block.start);

        // At 1x the samples go straight to the kernel's buffer.
        auto& target = factor == 1 ? pair.oversampled : pair.hostRate;
        target.resize (n);
        Vec2d* v = target.data();
        for (int s = 0; s < n; ++s)
            v[s] = Vec2d (admit (other[s]), admit (first[s]));

        if (factor != 1)
        {
            pair.oversampled.resize (n * factor);
            renderer->upsample (pair.hostRate.data(), n, pair.oversampled.data());
        }
        pair.factor = factor;
        pair.written = true;
    }

    if (usedPairs <= 0 || ! pairs[0].written)
        return nullptr;

    auto& over0 = pairs[0].oversampled;
    keepDry (over0, block.dry);
    return &over0;
}

void ElementSignalPath::keepDry (const SSE2Buffer& over, double dryGain) noexcept
{
    dryWritten = false;
    if (dryGain == 0.0)
        return;
    const int count = std::min (over.size(), dryBuffer.capacity());
    dryBuffer.resize (count);
    const auto dry = Vec2d::broadcast (dryGain);
    const Vec2d* src = over.data();
    Vec2d* dst = dryBuffer.data();
    for (int j = 0; j < count; ++j)
        dst[j] = src[j] * dry;
    dryWritten = true;
}

void ElementSignalPath::mixDryWet (SSE2Buffer& processed, const Block& block) noexcept
{
    Vec2d* out = processed.data();
    const int count = processed.size();
    if (block.wet != 1.0)
    {
        const auto wet = Vec2d::broadcast (block.wet);
        for (int j = 0; j < count; ++j)
            out[j] = out[j] * wet;
    }

    if (block.dry == 0.0 || ! dryWritten)
        return;

    // The dry signal waits for the kernel's own latency; a latency longer than prepared
    // is held at the prepared length rather than allocated here.
    const int latency = juce::jlimit (0, dryDelay.capacity(), block.effectLatency);
    if (latency != dryDelayLength)
    {
        dryDelay.resize (latency);
        dryDelay.clear();
        dryDelayLength = latency;
        dryDelayIndex = 0;
    }

    Vec2d* dry = dryBuffer.data();
    const int dryCount = dryBuffer.size();
    if (latency > 0)
    {
        Vec2d* ring = dryDelay.data();
        for (int j = 0; j < dryCount; ++j)
        {
            std::swap (dry[j], ring[dryDelayIndex]);
            if (++dryDelayIndex == latency)
                dryDelayIndex = 0;
        }
    }

    for (int j = 0, end = std::min (dryCount, count); j < end; ++j)
        out[j] = out[j] + dry[j];
}

void ElementSignalPath::processOutput (juce::AudioBuffer<float>& buffer, const Block& block) noexcept
{
    if (! pairs.empty() && pairs[0].written)
        mixDryWet (pairs[0].oversampled, block);

    const int n = juce::jlimit (0, maxBlock, block.numSamples);
    const int step = block.pairOutputs ? 1 : 0;
    const int m = std::min (block.numOutputChannels, buffer.getNumChannels());
    if (block.start < 0 || block.start + n > buffer.getNumSamples() || block.renderers == nullptr)
        return;

    for (int k = 0, i = 0; i < m && k < getNumPairs(); ++k, i += step + 1)
    {
        auto& pair = pairs[(size_t) k];
        if (! pair.written)
            continue;

        auto* renderer = block.renderers[k];
        const int factor = renderer != nullptr ? renderer->getRenderedFactor() : 1;
        if (factor != pair.factor)
            continue; // the filters changed under the block: its samples no longer fit them

        Vec2d* v = pair.oversampled.data();
        if (factor != 1)
        {
            pair.hostRate.resize (n);
            renderer->downsample (pair.oversampled.data(), n, pair.hostRate.data());
            v = pair.hostRate.data();
        }
        limitToFloatRange (v, n);

        // A lone channel takes lane 0; a pair's first channel lane 1 and its second lane 0.
        if (step == 1)
        {
            float* first = buffer.getWritePointer (i, block.start);
            for (int s = 0; s < n; ++s)
                first[s] = (float) v[s].get1();
        }
        if (i + step < m)
        {
            float* second = buffer.getWritePointer (i + step, block.start);
            for (int s = 0; s < n; ++s)
                second[s] = (float) v[s].get0();
        }
    }
}
