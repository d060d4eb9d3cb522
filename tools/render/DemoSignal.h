#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The built-in signal that etork-render uses when it is given no input: a drum-like
    pulse, a chord and a rising sweep whose peaks go well above full scale, so that every
    curve of a clipper has work to do. It is made a block at a time as it is played; the
    same arguments always give the same samples, in blocks of any size. */
class DemoSignal
{
public:
    DemoSignal (double sampleRate, int numChannels, double seconds);

    juce::int64 getLength() const noexcept { return length; } // frames, >= 1
    int getNumChannels() const noexcept { return numChannels; }

    /** Makes the next `numFrames` frames into `destination`, from its sample `start` on. */
    void generate (juce::AudioBuffer<float>& destination, int start, int numFrames) noexcept;

private:
    const double sampleRate, seconds;
    const int numChannels;
    const juce::int64 length;
    juce::int64 position = 0;
    double sweepPhase = 0.0;
};

/** The whole demo signal in one buffer. */
juce::AudioBuffer<float> makeDemoSignal (double sampleRate, int numChannels, double seconds);
