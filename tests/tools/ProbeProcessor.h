#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

/** A small stand-in effect for testing hosts: gain, a hard or soft clip at 0 dBFS and a
    fixed latency, with the parameter kinds a host must handle (decibels, a choice, a
    switch). It reports its peak gain reduction like a meter would. */
class ProbeProcessor : public juce::AudioProcessor
{
public:
    static constexpr int latency = 24; // samples, at every rate

    ProbeProcessor();

    const juce::String getName() const override { return "e-tork-probe"; }
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    /** The host's own bypass passes the input undelayed. */
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    bool isBusesLayoutSupported (const BusesLayout&) const override;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override;
    void setStateInformation (const void*, int) override;

    /** Largest gain reduction since the last call, in dB (>= 0). */
    double takePeakReduction() noexcept { return peakReductionDb.exchange (0.0, std::memory_order_relaxed); }

    juce::AudioParameterFloat* gain;
    juce::AudioParameterChoice* shape;
    juce::AudioParameterBool* invert;

private:
    std::vector<std::vector<float>> delay; // per channel, `latency` samples
    int delayPos = 0;
    std::atomic<double> peakReductionDb { 0.0 };
};
