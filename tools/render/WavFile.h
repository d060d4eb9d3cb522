#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** WAV files as the command-line host reads them, header and samples, in place of JUCE's
    reader: that reader believes the lengths a header claims (it allocates what a lying data
    chunk claims and pads a cut file with silence), reads integer samples of other sizes
    than 8, 16, 24 and 32 bits (12-bit samples in 16-bit containers, say) as silence,
    16-bit floating-point samples as integers, and no 64-bit floating-point files at all.

    Here every chunk up to the samples must lie within the file; integer samples of 1 to 32
    bits are read from their containers (whole bytes, the significant bits first, as the
    format lays them out), floating-point samples of 32 and 64 bits are read, and anything
    else is refused with the reason. Samples become the same floats JUCE's reader makes. */
namespace WavFile
{
    /** What a checked header says of the samples. */
    struct Layout
    {
        enum class Samples { integer, float32, float64 };

        Samples samples = Samples::integer;
        int channels = 0;
        int bytesPerSample = 0;        // the container: 1 to 4 for integers, 4 or 8 for floats
        double sampleRate = 0.0;       // Hz
        juce::int64 dataOffset = 0;    // where the first frame starts, bytes
        juce::int64 frames = 0;        // whole frames within the data chunk
    };

    /** True when the stream begins as a RIFF or RF64 WAVE file (its position is kept). */
    bool isWav (juce::InputStream& in);

    /** Reads the header of a stream positioned at its start, of `size` bytes in all; an
        empty text with the layout filled in, or why the file cannot be read. */
    juce::String readLayout (juce::InputStream& in, juce::int64 size, Layout& layout);

    /** Reads the frames of a checked layout in order, a block at a time, from a stream
        positioned at the first frame (layout.dataOffset). */
    class FrameReader
    {
    public:
        /** Sized for blocks of up to `maxFrames` frames: the only allocation. */
        FrameReader (const Layout& layout, int maxFrames);

        /** Reads the next `numFrames` (<= maxFrames) frames into layout.channels channels
            of `destination`, from its sample `start` on; false when the stream ends first,
            or for more frames than it was sized for. */
        bool read (juce::InputStream& in, juce::AudioBuffer<float>& destination, int start, int numFrames) noexcept;

    private:
        const Layout layout;
        const int maxFrames;
        juce::HeapBlock<char> bytes;
        juce::HeapBlock<int> integers;
    };
}
