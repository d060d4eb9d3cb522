/*
 * Drives a prepared processor through a stream in fixed-size blocks and times only the processor's
 * calls with the thread's CPU clock. Input blocks are copied into one working buffer that is
 * processed in place; the output is then passed on minus the latency samples at its front. The
 * buffer overload wraps whole buffers in a Stream whose lambdas advance shared read and write
 * counters.
 */
#include "BlockRenderer.h"

#include <ctime>

double threadCpuSeconds() noexcept
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    // Seconds and nanoseconds are joined into one double; the return value of clock_gettime is not
    // checked.
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

bool BlockRenderer::render (juce::AudioProcessor& processor, const Stream& stream, double* cpuSeconds) const
{
    const int inChannels = processor.getTotalNumInputChannels();
    const juce::int64 length = stream.length;
    // The output is read `latencyToRemove` samples late, so as many more are played.
    const juce::int64 total = length + latencyToRemove;

    juce::AudioBuffer<float> input (juce::jmax (1, stream.channels), blockSize);
    // The processor works in place, so the block needs as many channels as the larger of its input
    // and output counts.
    juce::AudioBuffer<float> block (juce::jmax (inChannels, processor.getTotalNumOutputChannels()), blockSize);
    juce::MidiBuffer midi;
    double cpu = 0.0;
    bool ok = true;

    for (juce::int64 start = 0; ok && start < total; start += blockSize)
    {
        const int n = (int) juce::jmin ((juce::int64) blockSize, total - start);
        // The last block may be shorter. Avoiding reallocation keeps the memory, so resizing
        // allocates nothing.
        block.setSize (block.getNumChannels(), n, false, false, true);
        block.clear();

        // Past the input's end the processor is fed silence.
        if (start < length)
        {
            // With length 1000, blockSize 512 and latency 100, the total is 1100. The block at 512
            // reads 488 frames, and the block at 1024 (76 samples) reads none.
            const int count = (int) juce::jmin ((juce::int64) n, length - start);
            if (! stream.read (input, count))
            {
                ok = false;
                break;
            }
            for (int ch = 0; ch < inChannels; ++ch)
                block.copyFrom (ch, 0, input, juce::jmin (ch, input.getNumChannels() - 1), 0, count);
        }

        const auto before = threadCpuSeconds();
        if (bypassed)
            processor.processBlockBypassed (block, midi);
        else
            processor.processBlock (block, midi);
        cpu += threadCpuSeconds() - before;
        // Events a processor leaves in the buffer are dropped, so each block starts with none.
        midi.clear();

        if (afterBlock)
            afterBlock (start + n);

        // Block sample i belongs at output position start + i - latency: the first
        // `latencyToRemove` samples played are dropped.
        const auto first = (int) juce::jlimit ((juce::int64) 0, (juce::int64) n, (juce::int64) latencyToRemove - start);
        if (first < n)
            ok = stream.write (block, first, n - first);
    }

    if (cpuSeconds != nullptr)
        *cpuSeconds = cpu;
    return ok;
}

juce::AudioBuffer<float> BlockRenderer::render (juce::AudioProcessor& processor,
                                                const juce::AudioBuffer<float>& input,
                                                double* cpuSeconds) const
{
    const int length = input.getNumSamples();
    // Cleared first because the write lambda fills it only up to the count written.
    juce::AudioBuffer<float> output (processor.getTotalNumOutputChannels(), length);
    output.clear();
    int read = 0, written = 0;

    Stream stream;
    stream.channels = input.getNumChannels();
    stream.length = length;
    stream.read = [&] (juce::AudioBuffer<float>& into, int n)
    {
        for (int ch = 0; ch < input.getNumChannels(); ++ch)
            into.copyFrom (ch, 0, input, ch, read, n);
        read += n;
        return true;
    };
    stream.write = [&] (const juce::AudioBuffer<float>& from, int start, int n)
    {
        for (int ch = 0; ch < output.getNumChannels(); ++ch)
            output.copyFrom (ch, written, from, ch, start, n);
        written += n;
        return true;
    };
    // Both lambdas always return true, so the result is not checked.
    render (processor, stream, cpuSeconds);
    return output;
}
