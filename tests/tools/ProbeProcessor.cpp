/*
 * Implements the probe effect: a gain in decibels, an optional sign flip, then either a hard clip
 * to ±1 or a tanh soft clip, all followed by a fixed delay of latency samples. The largest gain
 * reduction seen in any block is kept in an atomic that takePeakReduction reads and resets. The
 * constructor registers the three parameters that processBlock reads, and prepareToPlay must run
 * before processBlock to size the per-channel delay lines. State is saved as one XML attribute per
 * parameter, holding its normalised value under a tag of the processor's name; loading ignores
 * data under any other tag.
 */
#include "ProbeProcessor.h"

#include <cmath>

ProbeProcessor::ProbeProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    // dbText always shows two decimals plus "db", so -6 reads "-6.00db". dbValue reads the leading
    // float of the text, so "-6.00db" parses back to -6.
    auto dbText = [] (float v, int) { return juce::String (v, 2) + "db"; };
    auto dbValue = [] (const juce::String& t) { return t.getFloatValue(); };
    addParameter (gain = new juce::AudioParameterFloat (juce::ParameterID { "gain", 1 }, "gain",
                                                        juce::NormalisableRange<float> (-24.0f, 24.0f), 0.0f,
                                                        juce::AudioParameterFloatAttributes()
                                                            .withStringFromValueFunction (dbText)
                                                            .withValueFromStringFunction (dbValue)));
    addParameter (shape = new juce::AudioParameterChoice (juce::ParameterID { "shape", 1 }, "shape",
                                                          juce::StringArray { "hard", "soft" }, 0));
    addParameter (invert = new juce::AudioParameterBool (juce::ParameterID { "invert", 1 }, "invert", false));
    // The latency is reported once here. The delay below is always exactly latency samples,
    // whatever the sample rate or block size.
    setLatencySamples (latency);
}

bool ProbeProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto in = layout.getMainInputChannelSet();
    return in == layout.getMainOutputChannelSet()
           && (in == juce::AudioChannelSet::mono() || in == juce::AudioChannelSet::stereo());
}

void ProbeProcessor::prepareToPlay (double, int)
{
    // Each output channel gets one line of latency zeros. Resetting delayPos means the first
    // latency output samples of a new run are silence.
    delay.assign ((size_t) getTotalNumOutputChannels(), std::vector<float> ((size_t) latency, 0.0f));
    delayPos = 0;
}

void ProbeProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Both clips are odd functions, so flipping the sign before clipping flips the output as well.
    // For example, 6 dB with invert on gives g of about -1.995.
    const auto g = juce::Decibels::decibelsToGain (gain->get()) * (invert->get() ? -1.0f : 1.0f);
    const bool soft = shape->getIndex() == 1;
    // Any channel beyond the prepared delay lines is left as it came in.
    const auto channels = juce::jmin (buffer.getNumChannels(), (int) delay.size());
    float peakIn = 0.0f, peakOut = 0.0f;
    int pos = delayPos;

    for (int ch = 0; ch < channels; ++ch)
    {
        auto* data = buffer.getWritePointer (ch);
        auto& line = delay[(size_t) ch];
        // Every channel starts from the same position, so the lines stay in step. Only the
        // position where the last channel ended is stored.
        pos = delayPos;

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const float x = data[i] * g;
            const float y = soft ? std::tanh (x) : juce::jlimit (-1.0f, 1.0f, x);
            peakIn = juce::jmax (peakIn, std::abs (x));
            peakOut = juce::jmax (peakOut, std::abs (y));
            // The line acts as a ring buffer of latency entries: read out the sample stored
            // latency samples ago, then store the new one. The output is therefore the clipped
            // input delayed by exactly latency samples, however the blocks are cut.
            data[i] = line[(size_t) pos];
            line[(size_t) pos] = y;
            pos = (pos + 1) % latency;
        }
    }

    delayPos = pos;

    // Silent blocks are skipped so no division by zero occurs. The reduction is the peak before
    // the clip over the peak after it; for example, a peakIn of 2.0 and a peakOut of 1.0 give
    // about 6.02 dB.
    if (peakIn > 0.0f && peakOut > 0.0f)
    {
        const auto reduction = (double) juce::Decibels::gainToDecibels (peakIn / peakOut);
        // A relaxed load followed by a store keeps the running maximum, and takePeakReduction
        // exchanges it back to 0.
        if (reduction > peakReductionDb.load (std::memory_order_relaxed))
            peakReductionDb.store (reduction, std::memory_order_relaxed);
    }
}

void ProbeProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    // Each parameter with an ID becomes an attribute holding its normalised 0..1 value. For
    // example, a gain of -9 dB over -24..24 is stored as 0.3125.
    juce::XmlElement state (getName());
    for (auto* p : getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
            state.setAttribute (withId->getParameterID(), p->getValue());
    copyXmlToBinary (state, destination);
}

void ProbeProcessor::setStateInformation (const void* data, int size)
{
    const auto state = getXmlFromBinary (data, size);
    // Missing data or a foreign tag is ignored without error. Parameters whose attribute is absent
    // keep their current value.
    if (state == nullptr || state->getTagName() != getName())
        return;

    for (auto* p : getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
            if (state->hasAttribute (withId->getParameterID()))
                p->setValueNotifyingHost ((float) state->getDoubleAttribute (withId->getParameterID()));
}
