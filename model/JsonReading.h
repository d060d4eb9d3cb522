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

    /** juce::JSON::parse of a document that passes nestingDepth; void otherwise. */
    juce::var parse (const juce::String& text);
}
