#include "BlockRenderer.h"

#include <ctime>

double threadCpuSeconds() noexcept
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

juce::AudioBuffer<float> BlockRenderer::render (juce::AudioProcessor& processor,
                                                const juce::AudioBuffer<float>& input,
                                                double* cpuSeconds) const
{
    const int inChannels = processor.getTotalNumInputChannels();
    const int outChannels = processor.getTotalNumOutputChannels();
    const int length = input.getNumSamples();
    const juce::int64 total = (juce::int64) length + latencyToRemove;

    juce::AudioBuffer<float> output (outChannels, length);
    output.clear();
    juce::AudioBuffer<float> block (juce::jmax (inChannels, outChannels), blockSize);
    juce::MidiBuffer midi;
    double cpu = 0.0;

    for (juce::int64 start = 0; start < total; start += blockSize)
    {
        const int n = (int) juce::jmin ((juce::int64) blockSize, total - start);
        block.setSize (block.getNumChannels(), n, false, false, true);
        block.clear();

        for (int ch = 0; ch < inChannels; ++ch)
            if (start < length)
                block.copyFrom (ch, 0, input, juce::jmin (ch, input.getNumChannels() - 1), (int) start,
                                (int) juce::jmin ((juce::int64) n, length - start));

        const auto before = threadCpuSeconds();
        if (bypassed)
            processor.processBlockBypassed (block, midi);
        else
            processor.processBlock (block, midi);
        cpu += threadCpuSeconds() - before;
        midi.clear();

        if (afterBlock)
            afterBlock (start + n);

        // Block sample i belongs at output position start + i - latency.
        const juce::int64 first = juce::jmax ((juce::int64) 0, (juce::int64) latencyToRemove - start);
        for (juce::int64 i = first; i < n; ++i)
        {
            const auto at = start + i - latencyToRemove;
            if (at >= length)
                break;
            for (int ch = 0; ch < outChannels; ++ch)
                output.setSample (ch, (int) at, block.getSample (ch, (int) i));
        }
    }

    if (cpuSeconds != nullptr)
        *cpuSeconds = cpu;
    return output;
}
