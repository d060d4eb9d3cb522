#include "frame/MultiFxFrame.h"

#include "dsp/DelayLine.h"
#include "dsp/MultiFXChainElementSettingsChange.h"
#include "frame/MultiFxProduct.h"
#include "frame/PluginState.h"
#include "model/OnOffParameter.h"
#include "model/Translate.h"

#if JUCE_INTEL
 #include <xmmintrin.h>
#endif

namespace
{
    /** Flush-to-zero and denormals-are-zero while the element computes, and the caller's
        floating-point mode back afterwards. */
    class ScopedFlushToZero
    {
    public:
       #if JUCE_INTEL
        ScopedFlushToZero() noexcept : saved (_mm_getcsr()) { _mm_setcsr (saved | 0x8040u); } // FTZ bit 15, DAZ bit 6
        ~ScopedFlushToZero() noexcept { _mm_setcsr (saved); }

    private:
        const unsigned int saved;
       #else
    private:
        juce::ScopedNoDenormals noDenormals;
       #endif
    };
}

MultiFxFrame::MultiFxFrame()
    : compensate (std::make_unique<OnOffParameter> ("compensate", true)),
      delayLine (std::make_unique<DelayLine>()),
      latencyReportedByBlocks (wrapperType == wrapperType_LV2)
{
    compensate->setLabel ("compensate latency on bypass");
    readTexts();
}

void MultiFxFrame::readTexts()
{
    VEXOFrame::readTexts();
    compensate->setHelpText (Translate::getInstance()->getText ("shared", "compensateLatencyBypass"));
}

MultiFxFrame::~MultiFxFrame()
{
    holdMessageThread();
    masterReference.clear();
}

//==============================================================================
void MultiFxFrame::setMultiFxProduct (MultiFxProduct* newProduct)
{
    product = newProduct;
}

MultiFxProduct* MultiFxFrame::getMultiFxProduct() const
{
    return product.get();
}

void MultiFxFrame::setLatency (int samples)
{
    samples = juce::jmax (0, samples);
    if (samples == getLatency())
        return;

    // The delay line belongs to the blocks: the next one sets it (see processPiece).
    latency.store (samples, std::memory_order_relaxed);
    delayChanged.store (true, std::memory_order_relaxed);
    if (! latencyReportedByBlocks)
        setLatencySamples (samples);
}

void MultiFxFrame::reportLatencyFromBlock()
{
    // JUCE (7.0.5) tells the processor's listeners here, fetching each under the
    // processor's listener lock. Parameter changes and gestures, on the message thread or
    // any other, do not take that lock (they take their parameter's own); in an LV2 build
    // the only listeners are JUCE's client's, which take it to add themselves when the host
    // instantiates and to leave at clean-up, neither of which runs beside a block: the
    // audio thread does not wait here. Those listeners do nothing with a latency.
    if (latencyReportedByBlocks)
        setLatencySamples (latency.load (std::memory_order_relaxed)); // the same value again does nothing
}

void MultiFxFrame::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    maximumBlockSize = juce::jmax (1, maximumBlockSize);
    auto* p = getMultiFxProduct();
    auto* element = p != nullptr ? p->getElement() : nullptr;
    {
        const juce::ScopedLock lock (getLock());
        // The latency can change on the audio thread (switching to offline rendering), so
        // the delay line gets room for any latency the element can report.
        if (element != nullptr)
            delayLine->prepare (element->getMaximumLatencySamples());
        delayedInput.setSize (juce::jmax (2, getTotalNumInputChannels(), getTotalNumOutputChannels()), maximumBlockSize);
        delayedInput.clear();
        preparedBlockSize = maximumBlockSize;
    }

    VEXOFrame::prepareToPlay (sampleRate, maximumBlockSize);

    if (element != nullptr)
        element->setChannelCounts (getTotalNumInputChannels(), getTotalNumOutputChannels());
}

void MultiFxFrame::setNonRealtime (bool isNonRealtime) noexcept
{
    auto* p = getMultiFxProduct();
    auto* element = p != nullptr ? p->getElement() : nullptr;
    if (element == nullptr || element->isNonRealtime() == isNonRealtime)
        return; // hosts repeat the flag before every block

    // The switch must not overlap a block (the element swaps its renderers).
    const juce::ScopedLock lock (getLock());
    element->setNonRealtime (isNonRealtime);
}

std::unique_ptr<LockSource::HeldWork> MultiFxFrame::holdSlowWork()
{
    auto* p = getMultiFxProduct();
    auto* element = p != nullptr ? p->getElement() : nullptr;
    if (element == nullptr)
        return nullptr;

    struct HeldDesigns : LockSource::HeldWork
    {
        HeldDesigns (MultiFXChainElement& e, juce::CriticalSection& lock) : change (e, lock) {}
        MultiFXChainElement::SettingsChange change; // designs and hands over as it goes
    };
    return std::make_unique<HeldDesigns> (*element, getLock());
}

void MultiFxFrame::setEditorShown (bool shown)
{
    if (auto* p = getMultiFxProduct())
    {
        if (auto* element = p->getElement())
            element->setReadingsShown (shown);
        p->watchPresetState (shown);
    }
}

//==============================================================================
void MultiFxFrame::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    reportLatencyFromBlock();
    const int total = buffer.getNumSamples();
    if (preparedBlockSize <= 0)
        return; // not prepared: nothing to process with, the audio passes

    if (total <= preparedBlockSize)
    {
        processPiece (buffer);
        return;
    }

    // A block larger than prepared: pieces of the prepared size, over the same samples.
    for (int start = 0; start < total; start += preparedBlockSize)
    {
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                        juce::jmin (preparedBlockSize, total - start));
        processPiece (piece);
    }
}

void MultiFxFrame::processPiece (juce::AudioBuffer<float>& buffer)
{
    const bool bypassed = isBypassed();
    const bool compensating = compensate->isOn();

    followInput (buffer);
    if (bypassed && ! compensating)
        return;

    {
        const juce::ScopedLock lock (getLock());
        const ScopedFlushToZero flushToZero;
        if (auto* p = getMultiFxProduct())
            p->processProduct (buffer);
    }

    const int n = juce::jmin (buffer.getNumSamples(), preparedBlockSize);
    const int channels = juce::jmin (buffer.getNumChannels(), delayedInput.getNumChannels());
    if (bypassed && compensating && n > 0)
    {
        const juce::ScopedLock lock (getLock());
        for (int ch = 0; ch < channels; ++ch)
            buffer.copyFrom (ch, 0, delayedInput, ch, 0, n);
    }
}

void MultiFxFrame::followInput (const juce::AudioBuffer<float>& buffer)
{
    const int n = juce::jmin (buffer.getNumSamples(), preparedBlockSize);
    const int channels = juce::jmin (buffer.getNumChannels(), delayedInput.getNumChannels());
    if (n <= 0)
        return;

    const juce::ScopedLock lock (getLock());
    // A changed latency restarts the delay from silence; the value is checked too, in
    // case the flag is seen before the latency it stands for.
    const int delay = latency.load (std::memory_order_relaxed);
    if (delayChanged.exchange (false, std::memory_order_relaxed) || delayLine->getDelay() != delay)
        delayLine->setDelay (delay);
    // Within the prepared size: no reallocation, whatever the block size.
    delayedInput.setSize (delayedInput.getNumChannels(), n, false, false, true);
    for (int ch = 0; ch < channels; ++ch)
        delayedInput.copyFrom (ch, 0, buffer, ch, 0, n);
    delayLine->process (delayedInput);
}

void MultiFxFrame::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    reportLatencyFromBlock();
    // The input passes; the bypass delay still takes it, as in processBlock.
    const int total = buffer.getNumSamples();
    for (int start = 0; preparedBlockSize > 0 && start < total; start += preparedBlockSize)
        followInput (juce::AudioBuffer<float> (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                               juce::jmin (preparedBlockSize, total - start)));

    for (int ch = getTotalNumInputChannels(); ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());
}

//==============================================================================
std::unique_ptr<juce::XmlElement> MultiFxFrame::createStateXml()
{
    return PluginState::write (*this);
}

bool MultiFxFrame::readState (const juce::XmlElement& state)
{
    return PluginState::read (*this, state);
}
