#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

/** Feeds a whole signal through a prepared processor in blocks of one size, as a host's
    playback does, and optionally removes the processor's latency so that the output lines
    up with the input (the host's delay compensation). Shared by etork-render and the host
    checks, so both render a signal the same way. */
struct BlockRenderer
{
    int blockSize = 512;             // samples, > 0; the size the processor was prepared for
    int latencyToRemove = 0;         // samples, >= 0: the output is read this much later
    bool bypassed = false;           // feed the host's own bypass instead of processing
    std::function<void (juce::int64 samplesDone)> afterBlock; // after every block (meter polling)

    /** The output, as long as the input, with the processor's output channel count.
        `cpuSeconds`, when given, receives the CPU time the processor's calls took. */
    juce::AudioBuffer<float> render (juce::AudioProcessor& processor, const juce::AudioBuffer<float>& input,
                                     double* cpuSeconds = nullptr) const;
};

/** CPU time used by the calling thread so far, in seconds. */
double threadCpuSeconds() noexcept;
