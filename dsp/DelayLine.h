#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Delays the first two channels of a float block by a whole number of samples, across
    block boundaries; the frame uses it to line its bypassed output up with the
    processed one. The first `delay` samples after `setDelay` are zeros. */
class DelayLine
{
public:
    DelayLine();

    /** Sets the delay (samples, negative taken as 0) and clears the past: allocates, so
        call it outside the audio thread. */
    void setDelay (int samples);
    int getDelay() const noexcept { return delay; }

    /** Delays channels 0 and 1 of the buffer in place; later channels are untouched. A
        one-channel buffer uses the first ring only. Allocates nothing. */
    void process (juce::AudioBuffer<float>& buffer) noexcept;

private:
    int delay = 0;    // samples, >= 0
    int position = 0; // ring index read and then written next, 0 .. delay - 1
    juce::AudioBuffer<float> rings; // 2 channels x delay samples
};
