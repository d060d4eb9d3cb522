/*
 * Keeps a two-channel ring of `delay` samples and swaps each incoming sample with the one stored
 * `delay` samples earlier, so the output lags the input by exactly the delay. prepare and setDelay
 * size the ring and zero the part in use while rewinding the position; process walks each channel
 * from the shared start position.
 */
#include "DelayLine.h"

DelayLine::DelayLine() : rings (2, 0) {}

void DelayLine::prepare (int maximumDelay)
{
    // The ring never shrinks below the current delay: with delay 300 and maximumDelay 100, room
    // stays 300.
    const int room = juce::jmax (0, maximumDelay, delay);
    if (room != rings.getNumSamples())
        rings.setSize (2, room);
    clearPast();
}

void DelayLine::setDelay (int samples)
{
    delay = juce::jmax (0, samples);
    if (delay > rings.getNumSamples())
        rings.setSize (2, delay);
    clearPast();
}

void DelayLine::clearPast() noexcept
{
    if (delay > 0)
        rings.clear (0, delay);
    position = 0;
}

void DelayLine::process (juce::AudioBuffer<float>& buffer) noexcept
{
    if (delay == 0)
        return;

    const int channels = juce::jmin (2, buffer.getNumChannels());
    const int n = buffer.getNumSamples();
    if (channels == 0 || n == 0)
        return;

    float* io[2] = { buffer.getWritePointer (0), channels > 1 ? buffer.getWritePointer (1) : nullptr };
    float* ring[2] = { rings.getWritePointer (0), rings.getWritePointer (1) };

    // Channels run one after the other over the same ring positions, which is the same
    // as stepping them together sample by sample.
    const int start = position;
    for (int c = 0; c < channels; ++c)
    {
        int pos = start;
        for (int i = 0; i < n; ++i)
        {
            // Read the oldest sample, then store the new one in its slot: with delay 3, the input
            // at i = 0 comes out at i = 3.
            const float t = ring[c][pos];
            ring[c][pos] = io[c][i];
            io[c][i] = t;
            if (++pos == delay)
                pos = 0;
        }
        position = pos;
    }
}
