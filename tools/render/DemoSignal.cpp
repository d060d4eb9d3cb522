/*
 * Builds the demo signal one frame at a time from the frame position. The pulse and the chord
 * depend only on that position, while the sweep's phase is summed from frame to frame. `generate`
 * advances `position` and `sweepPhase`, so each call continues where the last one stopped.
 * `makeDemoSignal` fills one buffer of the whole length in a single call.
 */
#include "DemoSignal.h"

#include <cmath>

DemoSignal::DemoSignal (double rate, int channels, double s)
    : sampleRate (rate),
      seconds (s),
      numChannels (juce::jmax (1, channels)),
      length (juce::jmax ((juce::int64) 1, (juce::int64) std::llround (rate * s)))
{
}

void DemoSignal::generate (juce::AudioBuffer<float>& destination, int start, int numFrames) noexcept
{
    const double twoPi = juce::MathConstants<double>::twoPi;
    const double pulsePeriod = 0.5;            // s between pulses
    const double chord[] = { 220.0, 277.18, 329.63 };

    for (int k = 0; k < numFrames; ++k, ++position)
    {
        const double t = (double) position / sampleRate;

        // A decaying low pulse (kick-like) reaching +4 dBFS, with a falling pitch.
        const double tp = std::fmod (t, pulsePeriod);
        // The phase's rate of change is 50 + 40·e^(-30·tp), so each pulse starts at 90 Hz and
        // falls toward 50 Hz while its 1.6 amplitude decays.
        const double pulse = 1.6 * std::exp (-tp * 9.0) * std::sin (twoPi * (50.0 * tp + 40.0 * (1.0 - std::exp (-tp * 30.0)) / 30.0));

        double tones = 0.0;
        for (auto f : chord)
            tones += 0.22 * std::sin (twoPi * f * t);

        // An exponential sweep from 40 Hz to 12 kHz over the whole signal.
        const double f = 40.0 * std::pow (300.0, t / seconds);
        // The phase is summed rather than computed as 2π·f·t because f changes with t. Each sample
        // therefore depends on every earlier one, and frames must be generated in order from
        // position 0.
        sweepPhase += twoPi * f / sampleRate;
        const double sweep = 0.3 * std::sin (sweepPhase);

        const double left = pulse + tones + sweep;
        // The right side has softer tones and an inverted sweep, so the two sides differ. Even
        // channels get left and odd channels get right.
        const double right = pulse + 0.9 * tones - sweep;
        for (int ch = 0; ch < numChannels; ++ch)
            destination.setSample (ch, start + k, (float) (ch % 2 == 0 ? left : right));
    }
}

juce::AudioBuffer<float> makeDemoSignal (double sampleRate, int numChannels, double seconds)
{
    DemoSignal signal (sampleRate, numChannels, seconds);
    juce::AudioBuffer<float> buffer (signal.getNumChannels(), (int) signal.getLength());
    signal.generate (buffer, 0, buffer.getNumSamples());
    return buffer;
}
