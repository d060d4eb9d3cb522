#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** The one way the system reads XML from outside: files, state chunks, presets, skins.

    JUCE's parser recurses once per nesting level, expands declared entities without
    bound, reads past invalid UTF-8 and reads whatever a path names. So only regular
    files of bounded size are opened, bytes become text only when they are valid UTF-8,
    and every document is first read by expat (a streaming parser that does not recurse):
    only a well-formed document without entity declarations or unresolved entities, without
    processing instructions inside its root element, at most maxDepth elements deep and
    with at most maxNames different tag and attribute names, reaches JUCE's parser, which
    then reads its root element
    (whatever comes before it, a document type included, is not JUCE's to read). A
    document that fails a check yields null, and the caller keeps what it has.

    JUCE's parser takes time in the square of a document's size where an attribute value
    holds many references (&#233;, &amp;) or a document many different names: references
    are decoded beforehand (XmlAttributeValues), and the names are bounded, so that reading
    takes time in proportion to the size.

    Text beside child elements (mixed content) is dropped from what is returned: nothing
    in the system reads it, and JUCE's single-line writer, which state chunks go through,
    cannot write an element after a text node. */
namespace XmlReading
{
    inline constexpr juce::int64 maxFileBytes = 16 * 1024 * 1024;
    inline constexpr int maxDepth = 200;
    /** Different tag and attribute names in one document (the system's own use a few dozen). */
    inline constexpr int maxNames = 1024;

    /** True when the path names an existing regular file (after following links) of at
        most `maxBytes` bytes: no directories, devices, pipes or sockets. */
    bool isRegularFileWithin (const juce::File& file, juce::int64 maxBytes = maxFileBytes);

    /** True when the bytes are UTF-8 as the standard defines it (no overlong forms, no
        surrogates, nothing above U+10FFFF) without a NUL character. */
    bool isValidUtf8 (const void* data, size_t sizeInBytes);

    /** Text from bytes: UTF-8 with or without its byte-order mark, or UTF-16 with its
        byte-order mark; false (text untouched) for anything else. */
    bool decodeText (const void* data, size_t sizeInBytes, juce::String& text);

    /** Reads a whole text file that passes isRegularFileWithin and decodeText; false
        otherwise. */
    bool readTextFile (const juce::File& file, juce::String& text, juce::int64 maxBytes = maxFileBytes);

    /** The deepest element nesting of a well-formed document, or -1 when it is not
        well-formed, declares or uses entities other than XML's own, holds a processing
        instruction inside its root element, has more than maxNames different names, or is
        deeper than `limit`. */
    int nestingDepth (const juce::String& text, int limit = maxDepth);

    /** Parses a document held in memory; null when it fails the checks or does not parse. */
    std::unique_ptr<juce::XmlElement> parseText (const juce::String& text);

    /** The document's root element alone (its attributes, without children), after the same
        checks of the whole document. */
    std::unique_ptr<juce::XmlElement> parseRootElement (const juce::String& text);

    /** decodeText, then parseText. */
    std::unique_ptr<juce::XmlElement> parseBytes (const void* data, size_t sizeInBytes);

    /** Reads and parses a file; null when the file fails a check or does not parse. */
    std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file, juce::int64 maxBytes = maxFileBytes);

    /** Reads the element inside a state chunk in JUCE's binary XML form (as written by
        juce::AudioProcessor::copyXmlToBinary); null for a wrong magic number, a length
        that does not fit the data, or text that fails parseBytes. */
    std::unique_ptr<juce::XmlElement> parseBinary (const void* data, size_t sizeInBytes);
}
