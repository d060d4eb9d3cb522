#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** The one way the system reads XML from outside: files, state chunks, presets, skins.

    JUCE's parser recurses once per nesting level and reads whatever a path names, so
    every outside document passes these checks first: only regular files are opened,
    sizes are bounded, and the nesting depth is measured before parsing. A document that
    fails a check yields null, and the caller keeps what it has. */
namespace XmlReading
{
    inline constexpr juce::int64 maxFileBytes = 16 * 1024 * 1024;
    inline constexpr int maxDepth = 200;

    /** True when the path names an existing regular file (after following links) of at
        most `maxBytes` bytes: no directories, devices, pipes or sockets. */
    bool isRegularFileWithin (const juce::File& file, juce::int64 maxBytes = maxFileBytes);

    /** Reads a whole text file that passes isRegularFileWithin; false otherwise. */
    bool readTextFile (const juce::File& file, juce::String& text, juce::int64 maxBytes = maxFileBytes);

    /** The deepest element nesting in the text, or -1 when it exceeds `limit`. */
    int nestingDepth (const juce::String& text, int limit = maxDepth);

    /** Parses a document held in memory; null when it is too deep, declares entities or
        does not parse. */
    std::unique_ptr<juce::XmlElement> parseText (const juce::String& text);

    /** Reads and parses a file; null when the file fails a check or does not parse. */
    std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file, juce::int64 maxBytes = maxFileBytes);

    /** Reads the element inside a state chunk in JUCE's binary XML form (as written by
        juce::AudioProcessor::copyXmlToBinary); null for a wrong magic number, a length
        that does not fit the data, or a document that fails parseText. */
    std::unique_ptr<juce::XmlElement> parseBinary (const void* data, size_t sizeInBytes);
}
