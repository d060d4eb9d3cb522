/*
 * Reads the numbers of a skin file so that each comes out already inside its range. Integers are
 * parsed by leadingInteger, which saturates instead of overflowing, and are then clamped in 64
 * bits before being narrowed to int. Rectangles are four such integers taken from separated
 * tokens.
 */
#include "frame/SkinAttributes.h"

#include "model/NumberText.h"

#include <cmath>
#include <limits>

namespace SkinAttributes
{
juce::int64 leadingInteger (juce::String::CharPointerType text) noexcept
{
    constexpr auto limit = std::numeric_limits<juce::int64>::max();
    auto s = text.findEndOfWhitespace();
    const bool negative = *s == '-';
    if (negative || *s == '+')
        ++s;

    juce::int64 v = 0;
    // The loop stops at the first character that is not a digit, so "12px" gives 12.
    for (auto c = *s; c >= '0' && c <= '9'; c = *++s)
    {
        const auto digit = (juce::int64) (c - '0');
        // This is the same test as v * 10 + digit > limit, rearranged so that it cannot overflow
        // itself. A negative number saturates at −limit, not at the int64 minimum.
        if (v > (limit - digit) / 10)
            return negative ? -limit : limit;
        v = v * 10 + digit;
    }
    return negative ? -v : v;
}

int readInt (const juce::XmlElement& element, const char* name, int fallback, int lo, int hi)
{
    if (! element.hasAttribute (name))
        return fallback;

    // The clamp is done in 64 bits before the cast, so a value such as 5000000000 becomes hi
    // instead of wrapping around.
    return (int) juce::jlimit ((juce::int64) lo, (juce::int64) hi,
                               leadingInteger (element.getStringAttribute (name).getCharPointer()));
}

double readDouble (const juce::XmlElement& element, const char* name, double fallback, double lo, double hi)
{
    if (! element.hasAttribute (name))
        return fallback;

    const auto value = doubleAttribute (element, name, fallback);
    return std::isnan (value) ? fallback : juce::jlimit (lo, hi, value);
}

juce::Rectangle<int> parseRectangle (const juce::String& text)
{
    juce::StringArray tokens;
    // Leading white space is skipped first, so that " 1,2,3,4" does not begin with an empty token
    // that would shift x to 0.
    tokens.addTokens (juce::StringRef (text.getCharPointer().findEndOfWhitespace()), ",; \t\r\n", "");

    const auto number = [&] (int index, int lo)
    {
        return (int) juce::jlimit ((juce::int64) lo, (juce::int64) maxCoordinate,
                                   leadingInteger (tokens[index].getCharPointer()));
    };
    return { number (0, -maxCoordinate), number (1, -maxCoordinate), number (2, 0), number (3, 0) };
}
}
