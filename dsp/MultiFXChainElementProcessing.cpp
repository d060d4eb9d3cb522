// The element's preparation and block path (see ElementSignalPath for the stages).

#include "dsp/MultiFXChainElement.h"

#include <cmath>

void MultiFXChainElement::prepareToPlay (double newSampleRate, int maxBlock)
{
    sampleRate = newSampleRate;
    // A zero or negative block size from the host falls back to defaultMaximumBlockSize (4096).
    maximumBlockSize = maxBlock > 0 ? maxBlock : defaultMaximumBlockSize;
    prepareModulationBuffers();
    prepareChannelPairs();
}

void MultiFXChainElement::prepareModulationBuffers()
{
    const int n = parameters.size();
    // Records only grow; a shorter parameter list leaves the extra records in place.
    if ((int) modulationRecords.size() < n)
        modulationRecords.resize ((size_t) n);

    state.resize (stateSize);
    for (int i = n; --i >= 0;)
    {
        auto* p = parameters.getUnchecked (i);
        auto& record = modulationRecords[(size_t) i];
        // Both lanes start at the parameter's neutral value, and each parameter's buffer is sized
        // for a full piece of maximumBlockSize samples.
        record.neutral[0] = record.neutral[1] = p->getNeutralValue();
        record.counter = 0;
        p->resizeBuffer (maximumBlockSize);
    }
    // clearBuffer is virtual, so a derived kernel can seed the state instead of zeroing it; it
    // runs after the resize, so the storage holds stateSize vectors.
    clearBuffer (state.data());
}

void MultiFXChainElement::prepareChannelPairs()
{
    // At least a stereo pair's worth, so that the counts the frame hands over after this
    // preparation always find their renderers and buffers.
    const int c = juce::jmax (2, getNumInputChannels(), getNumOutputChannels());
    // Renderers are only ever added, so the count grows to at least c, and spare renderers stay
    // after the channel count drops.
    while (numRenderers() < c)
    {
        addRenderers();
    }
    for (int set = 0; set < 2; ++set)
    {
        // The pointer arrays are rebuilt from the owned arrays, so the path also sees the
        // renderers added just above.
        rendererPointers[set].clearQuick();
        for (auto* r : renderers[set])
            rendererPointers[set].add (r);
    }

    // Everything is sized for the largest factor either setting can render at this rate, so a
    // later change of settings finds its memory ready.
    const int maxFactor = MultiOverSampler::maxRenderedFactor (sampleRate);
    path.prepare (maximumBlockSize, maxFactor, c, juce::jmax (0, getEffectLatency()));
    workBuffers[0].reserve (maximumBlockSize * maxFactor);
    workBuffers[1].reserve (maximumBlockSize);
    blockBuffer = nullptr;

    // These calls come last because the rate announcements rebuild the renderers and reset the
    // element, and that needs the buffers above already sized.
    realtimeOversampler.setHostSampleRate (sampleRate);
    offlineOversampler.setHostSampleRate (sampleRate);
}

void MultiFXChainElement::clearBuffer (Vec2d* stateStorage) noexcept
{
    if (stateStorage != nullptr)
        for (int i = 0; i < stateSize; ++i)
            stateStorage[i] = Vec2d::zero();
}

//==============================================================================
void MultiFXChainElement::setChannelCounts (int numInputs, int numOutputs)
{
    // Unchanged counts return here, so channelCountsChanged runs only on an actual change.
    if (numInputs == getNumInputChannels() && numOutputs == getNumOutputChannels())
        return;
    numInputChannels.store (numInputs, std::memory_order_relaxed);
    numOutputChannels.store (numOutputs, std::memory_order_relaxed);
    channelCountsChanged();
}

bool MultiFXChainElement::canPairInputs() const
{
    // Two inputs with "mono" off can be paired; three inputs, or "mono" on, cannot.
    return getNumInputChannels() % 2 == 0 && mono.getValue() == 0.0;
}

bool MultiFXChainElement::canPairOutputs() const
{
    return getNumOutputChannels() % 2 == 0;
}

//==============================================================================
ElementSignalPath::Block MultiFXChainElement::startBlock (int start, int numSamples) noexcept
{
    ElementSignalPath::Block b;
    b.start = start;
    // A longer request is cut to maximumBlockSize; processBlock then sets start and numSamples for
    // each piece.
    b.numSamples = juce::jmin (numSamples, maximumBlockSize);
    b.numInputChannels = getNumInputChannels();
    b.numOutputChannels = getNumOutputChannels();
    // Each value is read once, so both stages of the block agree whatever other threads do.
    const bool isMono = mono.getValue() != 0.0;
    b.pairInputs = b.numInputChannels % 2 == 0 && ! isMono;
    b.pairOutputs = b.numOutputChannels % 2 == 0;
    // A state file may store them outside 0..1 (read unclamped); they play as the nearest end.
    b.dry = juce::jlimit (0.0, 1.0, dry->getValue());
    b.wet = juce::jlimit (0.0, 1.0, wet->getValue());
    b.effectLatency = getEffectLatency();
    // The renderer set is chosen once here, so both stages of a block use the same set even if
    // setNonRealtime switches in between.
    b.renderers = rendererPointers[rendererSetInUse.load (std::memory_order_relaxed)].getRawDataPointer();
    return b;
}

void MultiFXChainElement::runBlock (juce::AudioBuffer<float>& buffer, const ElementSignalPath::Block& block) noexcept
{
    // Stored so that getBlockBuffer returns pair 0's oversampled buffer while the kernel runs; it
    // goes back to null afterwards.
    currentBlock = block;
    blockBuffer = path.processInput (buffer, block);
    process (blockBuffer, state.data());
    path.processOutput (buffer, block);
    blockBuffer = nullptr;
}

void MultiFXChainElement::processBlock (juce::AudioBuffer<float>& buffer) noexcept
{
    // Decaying envelopes and filter states would otherwise crawl through subnormals.
    const juce::ScopedNoDenormals noDenormals;
    const int n = buffer.getNumSamples();
    auto block = startBlock (0, n);
    // With maximumBlockSize 4096, a 10000-sample buffer runs pieces at 0, 4096 and 8192 of 4096,
    // 4096 and 1808 samples, all with the mix values startBlock read once.
    for (int start = 0; start < n; start += maximumBlockSize)
    {
        block.start = start;
        block.numSamples = juce::jmin (maximumBlockSize, n - start);
        runBlock (buffer, block);
    }
}

void MultiFXChainElement::processBlockLocked (juce::AudioBuffer<float>& buffer)
{
    // The real-time lock is taken before the offline one, the same order as in the other locking
    // entries.
    const juce::ScopedLock realtimeLock (realtimeOversampler.getLock());
    const juce::ScopedLock offlineLock (offlineOversampler.getLock());
    processBlock (buffer);
}

void MultiFXChainElement::processInput (juce::AudioBuffer<float>& buffer) noexcept
{
    // startBlock caps the length at maximumBlockSize, so callers of these stages keep each block
    // within that size.
    currentBlock = startBlock (0, buffer.getNumSamples());
    blockBuffer = path.processInput (buffer, currentBlock);
}

void MultiFXChainElement::processOutput (juce::AudioBuffer<float>& buffer) noexcept
{
    path.processOutput (buffer, currentBlock);
    blockBuffer = nullptr;
}

//==============================================================================
void MultiFXChainElement::processOversampled (float* first, float* second, int numSamples, Vec2d* stateStorage)
{
    const juce::ScopedLock realtimeLock (realtimeOversampler.getLock());
    const juce::ScopedLock offlineLock (offlineOversampler.getLock());
    auto* renderer = rendererPointers[rendererSetInUse.load (std::memory_order_relaxed)][0];
    const int factor = renderer->getRenderedFactor();
    // A factor above the one the path was prepared for, or a null channel, leaves the samples
    // untouched.
    if (factor > path.getMaximumFactor() || first == nullptr || second == nullptr)
        return;

    for (int start = 0; start < numSamples; start += maximumBlockSize)
    {
        const int n = juce::jmin (maximumBlockSize, numSamples - start);
        auto& host = workBuffers[1];
        auto& over = workBuffers[0];
        host.resize (n);
        for (int s = 0; s < n; ++s)
        {
            const float a = first[start + s], b = second[start + s];
            // The first channel goes into lane 1 and the second into lane 0, and non-finite input
            // (NaN, infinity) becomes 0 before up-sampling.
            host[s] = Vec2d (std::isfinite (b) ? (double) b : 0.0, std::isfinite (a) ? (double) a : 0.0);
        }
        over.resize (n * factor);
        renderer->upsample (host.data(), n, over.data());
        process (&over, stateStorage);
        renderer->downsample (over.data(), n, host.data());
        // Clamped to the float range before the narrowing casts below.
        ElementSignalPath::limitToFloatRange (host.data(), n);
        for (int s = 0; s < n; ++s)
        {
            first[start + s] = (float) host[s].get1();
            second[start + s] = (float) host[s].get0();
        }
    }
}

void MultiFXChainElement::processWithModulation (float* first, float* second, int numSamples)
{
    // No modulation source exists, so every buffer holds its neutral value.
    const int n = juce::jmin (numSamples, maximumBlockSize);
    for (int i = parameters.size(); --i >= 0;)
    {
        auto* p = parameters.getUnchecked (i);
        // A parameter whose buffer cannot hold n values is skipped rather than grown.
        if (p->getBufferCapacity() >= n)
        {
            p->resizeBuffer (n);
            p->fillBuffer (p->getNeutralValue());
        }
    }
    processOversampled (first, second, numSamples, state.data());
}

void MultiFXChainElement::processDoubleBlock (SSE2Buffer& hostBlock)
{
    const juce::ScopedLock realtimeLock (realtimeOversampler.getLock());
    const juce::ScopedLock offlineLock (offlineOversampler.getLock());
    auto block = startBlock (0, hostBlock.size());
    auto* renderer = block.renderers[0];
    const int factor = renderer->getRenderedFactor();
    if (factor > path.getMaximumFactor())
        return;

    for (int i = parameters.size(); --i >= 0;)
    {
        auto* p = parameters.getUnchecked (i);
        if (p->getBufferCapacity() >= block.numSamples)
        {
            p->resizeBuffer (block.numSamples);
            // Zero-based parameters add the neutral value to the base, and the others scale the
            // base by it: with base 0.5 and neutral 0.2 the buffer holds 0.7 in the first case and
            // 0.1 in the second.
            p->fillBuffer (p->isZeroBased() ? p->getBaseValue() + p->getNeutralValue()
                                            : p->getBaseValue() * p->getNeutralValue());
        }
    }

    for (int start = 0; start < hostBlock.size(); start += maximumBlockSize)
    {
        const int n = juce::jmin (maximumBlockSize, hostBlock.size() - start);
        auto& over = workBuffers[0];
        over.resize (n * factor);
        renderer->upsample (hostBlock.data() + start, n, over.data());
        // The dry copy is taken at the oversampled rate before the kernel changes the buffer;
        // mixDryWet then blends it back with the block's clamped dry and wet.
        path.keepDry (over, block.dry);
        process (&over, state.data());
        path.mixDryWet (over, block);
        // Down-samples straight back into the caller's buffer at this piece's offset, so the block
        // is transformed in place.
        renderer->downsample (over.data(), n, hostBlock.data() + start);
    }
}
