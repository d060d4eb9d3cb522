#pragma once

#include "TemporaryDataFolders.h"
#include "frame/MultiFxFrame.h"
#include "frame/MultiFxProduct.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

/** One plug-in instance made as a host makes it, with the ways in that tests need. Its
    data folders (presets, default state, skins) are empty temporary ones of its own, or,
    with ownDataFolders false, whichever the test points at. `wrapper` is the format JUCE's
    wrapper would make it for (none by default). */
struct PluginInstance
{
    explicit PluginInstance (bool ownDataFolders = true,
                             juce::AudioProcessor::WrapperType wrapper = juce::AudioProcessor::wrapperType_Undefined)
    {
        if (ownDataFolders)
            folders.emplace();
        juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
        processor.reset (createPluginFilter());
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    }

    MultiFxFrame& frame() const { return *dynamic_cast<MultiFxFrame*> (processor.get()); }
    MultiFxProduct& product() const { return *frame().getMultiFxProduct(); }
    MultiFXChainElement& element() const { return *product().getElement(); }

    /** Stereo in and out, prepared at the rate for blocks up to `blockSize`. */
    void prepare (double sampleRate = 48000.0, int blockSize = 512, int channels = 2)
    {
        const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        processor->setBusesLayout (layout);
        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);
    }

    /** Sets a host parameter by name through the host's interface. */
    void setHostParameter (const juce::String& name, float normalised)
    {
        for (auto* p : processor->getParameters())
            if (p->getName (100) == name)
                p->setValueNotifyingHost (normalised);
    }

    /** Runs the signal through processBlock in blocks of the given sizes, cycling. */
    juce::AudioBuffer<float> run (const juce::AudioBuffer<float>& input, std::initializer_list<int> sizes)
    {
        juce::AudioBuffer<float> io (input);
        juce::MidiBuffer midi;
        const std::vector<int> blocks (sizes);
        int start = 0;
        for (size_t k = 0; start < io.getNumSamples(); ++k)
        {
            const int n = juce::jmin (blocks[k % blocks.size()], io.getNumSamples() - start);
            juce::AudioBuffer<float> block (io.getArrayOfWritePointers(), io.getNumChannels(), start, n);
            processor->processBlock (block, midi);
            start += n;
        }
        return io;
    }

    std::optional<TemporaryDataFolders> folders;
    std::unique_ptr<juce::AudioProcessor> processor;
};

/** A deterministic test signal: two channels of noise-like, full-scale-crossing audio. */
inline juce::AudioBuffer<float> testSignal (int length, int channels = 2, float level = 1.5f)
{
    juce::AudioBuffer<float> b (channels, length);
    juce::Random random (1234);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < length; ++i)
            b.setSample (ch, i, level * (2.0f * random.nextFloat() - 1.0f) * (float) std::sin (0.01 * i + ch));
    return b;
}
