#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

/** Readers for the numbers of a skin file. Skin files come from outside, so every number is
    brought into the range its user can live with when it is read, instead of wrapping or
    overflowing in later arithmetic. */
namespace SkinAttributes
{
    /** Design coordinates and sizes are limited to ±16384 pixels (sizes to 0…16384). */
    inline constexpr int maxCoordinate = 16384;

    /** Leading white space, an optional sign and decimal digits up to the first other
        character ("3.7" gives 3, text without digits 0), saturating at the int64 limits. */
    juce::int64 leadingInteger (juce::String::CharPointerType text) noexcept;

    /** The attribute read as leadingInteger and clamped to lo…hi; `fallback` when absent. */
    int readInt (const juce::XmlElement& element, const char* name, int fallback, int lo, int hi);

    /** The attribute read as a floating-point number and clamped to lo…hi; `fallback` when
        absent or not a number. */
    double readDouble (const juce::XmlElement& element, const char* name, double fallback, double lo, double hi);

    /** A rectangle "x,y,width,height": tokens cut at every single ',', ';', space, tab, CR
        or LF (so two separators in a row make an empty token, read as 0), missing tokens 0;
        x and y within ±maxCoordinate, width and height within 0…maxCoordinate. */
    juce::Rectangle<int> parseRectangle (const juce::String& text);
}
