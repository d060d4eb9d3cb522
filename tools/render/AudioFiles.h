#pragma once

#include "CompressedFile.h"
#include "ReplacingFile.h"
#include "WavFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <optional>

/** Reading and writing audio files (WAV, FLAC, Ogg Vorbis) for the command-line host, a
    block at a time, so that a file of any length takes the same memory. Every failure
    comes back as a message; nothing throws. */
namespace AudioFiles
{
    /** A file read from start to end. */
    class Input
    {
    public:
        /** Opens a file and checks its header (WAV files also against the file's size);
            returns an error message, or an empty text on success. A FLAC or Ogg file's
            length is checked as it is read. */
        juce::String open (const juce::File& file);

        int getNumChannels() const noexcept { return channels; }
        juce::int64 getLength() const noexcept { return length; }   // frames
        double getSampleRate() const noexcept { return sampleRate; } // Hz

        /** Reads the next `numFrames` frames into the file's channels of `destination`,
            from its sample `start` on; false when the file turns out damaged (or shorter
            than it claims). */
        bool read (juce::AudioBuffer<float>& destination, int start, int numFrames);

        /** The error message for a read that failed. */
        juce::String damaged() const;

    private:
        juce::File file;
        std::unique_ptr<juce::FileInputStream> stream;
        std::optional<WavFile::FrameReader> wav;             // WAV files are read here
        std::unique_ptr<CompressedFile::Decoder> decoder;    // FLAC and Ogg files here
        int channels = 0;
        juce::int64 length = 0;
        double sampleRate = 0.0;
        juce::int64 position = 0;                            // frames read so far
    };

    /** A file written from start to end into a new file beside it (see ReplacingFile),
        which replaces the file only once `finish` succeeds: until then nothing of the
        target changes, and a run that fails or stops leaves no trace. A name that is a
        symbolic link is written through: the file it names is replaced. */
    class Output
    {
    public:
        Output();
        ~Output();

        /** Finds the file the name stands for (through links, the file they name) and opens
            the new file beside it and the writer for the format the name's extension gives;
            returns an error message, or an empty text on success. A name that stands for
            `input` (the same file on the disk) is refused. */
        juce::String open (const juce::File& file, int numChannels, double sampleRate, const juce::File& input = {});

        /** Writes `numFrames` frames from `source`, starting at its sample `start`; the
            first numChannels channels of it are taken. False when writing fails. */
        bool write (const juce::AudioBuffer<float>& source, int start, int numFrames);

        /** Completes the file, checks that all of it was written, puts it on the disk and
            in place; returns an error message. */
        juce::String finish();

        /** The error message for a write that failed. */
        juce::String failed() const;

    private:
        bool flush();
        juce::String cannotWrite (const juce::String& why) const;

        juce::File file;
        ReplacingFile destination;                        // outlives the writer, which writes into it
        std::unique_ptr<juce::AudioFormatWriter> writer;
        juce::AudioBuffer<float> pending; // frames not yet handed to the writer
        int numPending = 0;
    };

    /** A whole file in memory. */
    struct Audio
    {
        juce::AudioBuffer<float> samples;
        double sampleRate = 0.0; // Hz
    };

    /** Reads a whole file; returns an error message, or an empty text on success. */
    juce::String read (const juce::File& file, Audio& audio);

    /** The kind of file written for an extension: "WAV" (32-bit float), "FLAC" (24-bit),
        "Ogg" (Vorbis); empty for an extension that names none of these. */
    juce::String formatForExtension (const juce::File& file);

    /** Writes a whole file, as Output does. */
    juce::String write (const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate);
}
