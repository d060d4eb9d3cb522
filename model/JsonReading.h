#pragma once

#include <juce_core/juce_core.h>

/** Parsing of JSON from outside (translation tables, flags in help files).

    JUCE's JSON parser recurses once per nested array or object, so a file of a few
    hundred thousand "[" overflows the stack. The nesting is measured first, as for
    XML documents, and a document that is too deep is not parsed at all. */
namespace JsonReading
{
    inline constexpr int maxDepth = 200;

    /** The deepest nesting of arrays and objects in the text, brackets inside strings not
        counted, or -1 when it exceeds `limit`. */
    int nestingDepth (const juce::String& text, int limit = maxDepth);

    /** juce::JSON::parse of the text; void when it is too deep or does not parse. */
    juce::var parse (const juce::String& text);
}
