#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The built-in signal that etork-render uses when it is given no input: a drum-like
    pulse, a chord and a rising sweep whose peaks go well above full scale, so that every
    curve of a clipper has work to do. The same arguments always give the same samples. */
juce::AudioBuffer<float> makeDemoSignal (double sampleRate, int numChannels, double seconds);
