#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

/** Feeds a signal through a prepared processor in blocks of one size, as a host's
    playback does, and optionally removes the processor's latency so that the output lines
    up with the input (the host's delay compensation). Shared by etork-render and the host
    checks, so both render a signal the same way. */
struct BlockRenderer
{
    int blockSize = 512;             // samples, > 0; the size the processor was prepared for
    int latencyToRemove = 0;         // samples, >= 0: the output is read this much later
    bool bypassed = false;           // feed the host's own bypass instead of processing
    std::function<void (juce::int64 samplesDone)> afterBlock; // after every block (meter polling)

    /** A signal that passes through a render a block at a time, so that nothing holds all
        of it: `read` puts the next n frames of input into the first n samples of the
        buffer it is given (of `channels` channels), `write` takes the next n frames of
        output from the buffer's samples `start` onwards (its first channels, as many as
        the processor has outputs). Either returns false to stop the render. */
    struct Stream
    {
        int channels = 0;
        juce::int64 length = 0;      // frames, in and out alike
        std::function<bool (juce::AudioBuffer<float>& into, int n)> read;
        std::function<bool (const juce::AudioBuffer<float>& from, int start, int n)> write;
    };

    /** Renders a stream; false when its read or write stopped it. `cpuSeconds`, when
        given, receives the CPU time the processor's calls took. Nothing is allocated once
        the blocks begin. */
    bool render (juce::AudioProcessor& processor, const Stream& stream, double* cpuSeconds = nullptr) const;

    /** The output of a whole signal, as long as the input, with the processor's output
        channel count. */
    juce::AudioBuffer<float> render (juce::AudioProcessor& processor, const juce::AudioBuffer<float>& input,
                                     double* cpuSeconds = nullptr) const;
};

/** CPU time used by the calling thread so far, in seconds. */
double threadCpuSeconds() noexcept;
