/*
 * Converts numbers to and from text in the C locale, so stored files read the same whatever locale
 * the host or process has set. numberToText and textToNumber are the strict pair: up to 20
 * significant digits out, and a parse that must use the whole trimmed text. floatToShortestText
 * writes the shortest text that reads back to the same float. leadingNumber is the lenient reader:
 * it copies the sign, digits, one point and a well-formed exponent into a plain string and hands
 * that to strtod_l, and doubleAttribute applies it to an XML attribute.
 */
#include "model/NumberText.h"

#include <charconv>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

#include <locale.h>

juce::String numberToText (double value)
{
    std::ostringstream out;
    // The classic locale makes the point '.' with no digit grouping, whatever the global C++
    // locale is.
    out.imbue (std::locale::classic());
    out << std::setprecision (20) << value;
    return juce::String (out.str());
}

juce::String floatToShortestText (float value)
{
    char text[64];
    // to_chars with no format or precision gives the shortest text that round-trips; it writes no
    // terminator, so the length comes from written.ptr.
    const auto written = std::to_chars (text, text + sizeof (text), value);
    return juce::String (text, (size_t) (written.ptr - text));
}

bool textToNumber (const juce::String& text, double& result)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty())
        return false;

    std::istringstream in (trimmed.toStdString());
    in.imbue (std::locale::classic());
    double parsed = 0.0;
    in >> parsed;
    // Stream extraction fails on the words inf and nan, so they are matched by hand; leading '+'
    // signs are stripped first, so "+Inf" also reads as infinity.
    if (in.fail())
    {
        const auto lower = trimmed.toLowerCase().trimCharactersAtStart ("+");
        if (lower == "inf" || lower == "infinity")
            parsed = std::numeric_limits<double>::infinity();
        else if (lower == "-inf" || lower == "-infinity")
            parsed = -std::numeric_limits<double>::infinity();
        else if (lower == "nan" || lower == "-nan")
            parsed = std::numeric_limits<double>::quiet_NaN();
        else
            return false;
    }
    else
    {
        in >> std::ws;
        // Anything but white space after the number makes the text malformed: "1.5 " parses,
        // "1.5x" does not.
        if (! in.eof())
            return false;
    }
    result = parsed;
    return true;
}

namespace
{
    bool isDigit (juce::juce_wchar c) { return c >= '0' && c <= '9'; }

    bool startsWithWord (juce::String::CharPointerType p, const char* word)
    {
        // The text's character is lower-cased and the word must be lower case; text that ends
        // early meets its 0 terminator, which matches no letter, so "in" is not "inf".
        for (; *word != 0; ++word, ++p)
            if (juce::CharacterFunctions::toLowerCase (*p) != (juce::juce_wchar) *word)
                return false;
        return true;
    }

    /** The C library's reader in the "C" locale (a host may set its own), which saturates
        an exponent of any length instead of overflowing. */
    double readInCLocale (const std::string& number)
    {
        static const locale_t c = newlocale (LC_ALL_MASK, "C", (locale_t) nullptr);
        return strtod_l (number.c_str(), nullptr, c);
    }
}

double leadingNumber (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    std::string number;
    // The sign is consumed before the word checks, so "-inf" reads as minus infinity and "-nan" as
    // NaN.
    const bool negative = *p == '-';
    if (negative || *p == '+')
        ++p;
    if (negative)
        number += '-';

    if (startsWithWord (p, "nan"))
        return std::numeric_limits<double>::quiet_NaN();
    if (startsWithWord (p, "inf"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();

    // Only one point is taken: "1.2.3" copies "1.2"; a lone "." has no digits and reads 0.
    bool digits = false, point = false;
    for (;; ++p)
    {
        if (isDigit (*p))
            digits = true;
        else if (*p == '.' && ! point)
            point = true;
        else
            break;
        number += (char) *p;
    }
    if (! digits)
        return 0.0;

    // An exponent counts only with digits ("2e" reads 2).
    if (*p == 'e' || *p == 'E')
    {
        // A lookahead from p: when no digit follows the 'e' and optional sign, nothing is
        // appended, so "2e+" reads 2.
        auto e = p + 1;
        std::string exponent ("e");
        if (*e == '-' || *e == '+')
            exponent += (char) e.getAndAdvance();
        if (isDigit (*e))
        {
            for (; isDigit (*e); ++e)
                exponent += (char) *e;
            number += exponent;
        }
    }
    // The string holds only the sign, digits, point and exponent, so strtod_l consumes all of it;
    // "1e99999" gives infinity and "1e-99999" gives 0.
    return readInCLocale (number);
}

double doubleAttribute (const juce::XmlElement& element, juce::StringRef name, double fallback)
{
    // Only a missing attribute gives the fallback; one present with text such as "abc" reads 0.
    return element.hasAttribute (name) ? leadingNumber (element.getStringAttribute (name)) : fallback;
}
