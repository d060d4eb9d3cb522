#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Delays the first two channels of a float block by a whole number of samples, across
    block boundaries; the frame uses it to line its bypassed output up with the
    processed one. The first `delay` samples after `setDelay` are zeros.

    `prepare` reserves room for the largest delay the owner can ask for, so that a later
    `setDelay` within it can come from the audio thread. */
class DelayLine
{
public:
    DelayLine();

    /** Reserves room for delays of up to maximumDelay samples (never less than the
        current delay, which is kept) and clears the past: allocates, so call it outside
        the audio thread. */
    void prepare (int maximumDelay);
    /** Samples of delay setDelay can take without allocating. */
    int getReservedDelay() const noexcept { return rings.getNumSamples(); }

    /** Sets the delay (samples, negative taken as 0) and clears the past. Within the
        reserved delay it allocates nothing; beyond it the room grows (allocating). */
    void setDelay (int samples);
    int getDelay() const noexcept { return delay; }

    /** Delays channels 0 and 1 of the buffer in place; later channels are untouched. A
        one-channel buffer uses the first ring only. Allocates nothing. */
    void process (juce::AudioBuffer<float>& buffer) noexcept;

private:
    void clearPast() noexcept;

    int delay = 0;    // samples, 0 .. getReservedDelay()
    int position = 0; // ring index read and then written next, 0 .. delay - 1
    juce::AudioBuffer<float> rings; // 2 channels x reserved delay; the first `delay` samples in use
};
