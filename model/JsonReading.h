#pragma once

#include <juce_core/juce_core.h>

/** Parsing of JSON from outside (translation tables, flags in help files).

    JUCE's JSON parser recurses once per nested array or object and reads some malformed
    text in its own way, so a document reaches it only after a streaming parser that does
    not recurse (nlohmann's, strictly by the JSON standard) has read all of it: well-formed,
    valid UTF-8 and at most maxDepth arrays and objects deep. */
namespace JsonReading
{
    inline constexpr int maxDepth = 200;

    /** The deepest nesting of arrays and objects in a well-formed document, or -1 when the
        text is not one (or not valid UTF-8) or nests deeper than `limit`. */
    int nestingDepth (const juce::String& text, int limit = maxDepth);

    /** The document as juce::var, built from that parser's reading as JUCE's parser
        builds it (but without its integer overflow: an integer of more than 64 bits reads
        as a double); void when nestingDepth refuses the text, or the document is not an
        object or an array, or holds what JUCE's parser refuses (a member without a name,
        "\u0000"). */
    juce::var parse (const juce::String& text);
}
