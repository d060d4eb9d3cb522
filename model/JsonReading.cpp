#include "model/JsonReading.h"

#include <algorithm>

namespace JsonReading
{
int nestingDepth (const juce::String& text, int limit)
{
    int depth = 0, deepest = 0;
    juce::juce_wchar quote = 0; // the quote of the string being read, 0 outside strings

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (quote != 0)
        {
            // JUCE reads both quote kinds as strings; a backslash escapes the next character.
            if (c == '\\' && ! p.isEmpty())
                ++p;
            else if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '[' || c == '{')
        {
            deepest = std::max (deepest, ++depth);
            if (deepest > limit)
                return -1;
        }
        else if (c == ']' || c == '}')
            --depth;
    }
    return deepest;
}

juce::var parse (const juce::String& text)
{
    if (nestingDepth (text) < 0)
        return {};
    return juce::JSON::parse (text);
}
}
