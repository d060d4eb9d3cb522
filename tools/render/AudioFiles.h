#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/** Reading and writing whole audio files (WAV, FLAC, Ogg Vorbis) for the command-line
    host. Every failure comes back as a message; nothing throws. */
namespace AudioFiles
{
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

    /** Checks that `output` can be written and is not the input (also through a link). */
    juce::String checkOutput (const juce::File& output, const juce::File& input);

    /** Writes through a temporary file beside the target, which replaces the target only
        once everything is written. */
    juce::String write (const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate);
}
