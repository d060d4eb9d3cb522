#pragma once

#include "frame/VEXOFrame.h"

#include <atomic>
#include <memory>

class DelayLine;
class MultiFxProduct;
class OnOffParameter;

/** The processor that createPluginFilter makes: a frame that runs its product's one
    effect element on every audio block, with the power switch ("power" off bypasses the
    element), "compensate" (the bypassed signal stays delayed by the element's latency, so
    switching power does not shift the audio in a host that compensates that latency), and
    flush-to-zero / denormals-are-zero set only while the element computes.

    Every buffer the block path needs is sized in prepareToPlay for the host's largest
    block; a block larger than that is processed in pieces of the prepared size. */
class MultiFxFrame : public VEXOFrame
{
public:
    MultiFxFrame();
    ~MultiFxFrame() override;

    /** The product prepares its element at the host rate (which reports its latency back
        through setLatency); the element then learns the channel counts. */
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** The host's own bypass: the input passes through undelayed (the bypass delay still
        follows it). */
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** Switches the element between its real-time and offline oversampling settings, under
        the processing lock; the same flag again returns at once. */
    void setNonRealtime (bool isNonRealtime) noexcept override;

    /** Holds the element's filter designs back (MultiFXChainElement::SettingsChange): a
        change of the oversampling made under the processing lock designs them once the
        lock is released, and they take over between two blocks. */
    std::unique_ptr<LockSource::HeldWork> holdSlowWork() override;

    /** The element's readings (the meter) run while the editor is open, and the preset list
        follows the state. */
    void setEditorShown (bool shown) override;

    /** The plug-in state: one element, tagged with the product's name. */
    std::unique_ptr<juce::XmlElement> createStateXml() override;
    /** Restores a state element; an element that is not this product's changes nothing
        (false). */
    bool readState (const juce::XmlElement& state) override;

    //==============================================================================
    /** The product calls this from its constructor; the frame keeps a weak reference. */
    void setMultiFxProduct (MultiFxProduct* product);
    MultiFxProduct* getMultiFxProduct() const;

    /** Reports a changed latency (samples) to the host; the bypass delay takes it at the
        start of the next block. The same latency again does nothing. Takes no lock, so the
        element's settings may report from under their own locks (a block holds the
        processing lock and then takes theirs), and it may run on the audio thread.

        JUCE keeps the host's latency in a plain int, read by its LV2 client in run() on
        the audio thread (for the latency port) and by its VST3 wrapper on the threads the
        host calls from. So in an LV2 build the report waits for the next block, which
        makes it on the audio thread before run() reads it; elsewhere it is made at once,
        on the calling thread. */
    void setLatency (int samples);
    int getLatency() const noexcept { return latency.load (std::memory_order_relaxed); }

    /** The help texts of "power" and "compensate". */
    void readTexts() override;

    /** "compensate": when on, the bypassed output is the input delayed by the latency. */
    OnOffParameter& getCompensate() noexcept { return *compensate; }

private:
    void processPiece (juce::AudioBuffer<float>& buffer);
    /** At the start of a block in an LV2 build: hands a changed latency to JUCE. */
    void reportLatencyFromBlock();
    /** Passes a piece of at most the prepared size through the bypass delay, into
        delayedInput. Every piece goes through it, whatever "power", "compensate" and the
        host's bypass: a delay that missed some of the input would later play samples from
        before the gap (a burst of NaN long gone, for instance) once compensation is needed. */
    void followInput (const juce::AudioBuffer<float>& buffer);

    std::unique_ptr<OnOffParameter> compensate;
    juce::WeakReference<MultiFxProduct> product;
    std::unique_ptr<DelayLine> delayLine;
    juce::AudioBuffer<float> delayedInput;  // sized in prepareToPlay: channels x largest block
    int preparedBlockSize = 0;              // samples; the largest piece processed at once
    std::atomic<int> latency { 0 };         // samples, the element's latest (see setLatency)
    std::atomic<bool> delayChanged { false }; // the bypass delay has yet to take `latency`
    const bool latencyReportedByBlocks;     // LV2: JUCE hears of `latency` from the blocks

    JUCE_DECLARE_WEAK_REFERENCEABLE (MultiFxFrame)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiFxFrame)
};
