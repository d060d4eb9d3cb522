#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

/** FLAC and Ogg Vorbis files as the command-line host reads them, through libFLAC and
    libvorbisfile, in place of JUCE's readers: those take the length a file states on trust
    and pad a stream that ends before it with silence (a FLAC file of 3 KB whose header
    claims 2^31 frames plays as hours of it), and read past damage as if it were not there.

    Here a file gives what its decoder decodes: a stream that ends before the length the
    file states, or that the decoder finds damaged, makes a read fail with the reason.
    Samples become the same floats JUCE's readers make. */
namespace CompressedFile
{
    /** A file's stream, decoded from start to end. */
    class Decoder
    {
    public:
        virtual ~Decoder() = default;

        int getNumChannels() const noexcept { return channels; }
        juce::int64 getLength() const noexcept { return length; }   // frames, as the file states
        double getSampleRate() const noexcept { return sampleRate; } // Hz

        /** Decodes the next `numFrames` frames into the file's channels of `destination`,
            from its sample `start` on; false when the stream ends first or is damaged. */
        virtual bool read (juce::AudioBuffer<float>& destination, int start, int numFrames) = 0;

        /** Why a read failed, or why the file cannot be read although it opened. */
        const juce::String& getProblem() const noexcept { return problem; }

    protected:
        int channels = 0;
        juce::int64 length = 0;
        double sampleRate = 0.0;
        juce::int64 decoded = 0;   // frames the decoder has given so far
        juce::String problem;
    };

    /** Opens a FLAC or Ogg Vorbis file and reads its header; nullptr when it is neither. */
    std::unique_ptr<Decoder> open (const juce::File& file);
}
