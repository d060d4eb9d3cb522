/*
 * Tests leadingNumber, which reads the number a text begins with, along with numberToText and
 * doubleAttribute. The table cases cover signs, leading white space, partial exponents, trailing
 * text, infinities, huge exponents and long digit strings. Each case also compares the sign bit,
 * so -0.0 is told apart from 0.0. A round-trip test checks that written numbers read back exactly,
 * and the same way juce::String::getDoubleValue reads them.
 */
#include "model/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
    constexpr double inf = std::numeric_limits<double>::infinity();

    struct LeadingCase
    {
        const char* name;
        const char* text;
        double value;
    };

    class LeadingNumber : public ::testing::TestWithParam<LeadingCase> {};

    TEST_P (LeadingNumber, ReadsTheNumberTheTextStartsWith)
    {
        const auto read = leadingNumber (GetParam().text);
        // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign bit is checked separately;
        // "-1e-99999999999" must give -0.0.
        EXPECT_EQ (read, GetParam().value);
        EXPECT_EQ (std::signbit (read), std::signbit (GetParam().value));
    }

    // "2e" and "2e-x" read as 2.0, so an exponent marker without digits is left as trailing text;
    // "1.2.3" stops at the second point.
    INSTANTIATE_TEST_SUITE_P (NumberText, LeadingNumber, ::testing::Values (
        LeadingCase { "Stored", "0.10000000000000000555", 0.1 },
        LeadingCase { "Negative", "-6", -6.0 },
        LeadingCase { "WhiteSpaceFirst", " \t 2.5", 2.5 },
        LeadingCase { "PlusSign", "+3", 3.0 },
        LeadingCase { "NoLeadingDigit", ".5", 0.5 },
        LeadingCase { "Exponent", "-1.5E-3", -0.0015 },
        LeadingCase { "UnitAfter", "1.5px", 1.5 },
        LeadingCase { "SecondPointEnds", "1.2.3", 1.2 },
        LeadingCase { "ExponentWithoutDigits", "2e", 2.0 },
        LeadingCase { "ExponentSignWithoutDigits", "2e-x", 2.0 },
        LeadingCase { "NoNumber", "abc", 0.0 },
        LeadingCase { "SignAlone", "-", 0.0 },
        LeadingCase { "Empty", "", 0.0 },
        LeadingCase { "Infinity", "-Infinity", -inf },
        LeadingCase { "InfAfterPlus", "+inf", inf },
        // An exponent of more digits than an int holds overflowed JUCE's reader.
        LeadingCase { "HugeExponent", "1e99999999999", inf },
        LeadingCase { "HugeNegativeExponent", "-1e-99999999999", -0.0 },
        LeadingCase { "ExponentBeyondAnyInt", "5e+184467440737095516160", inf },
        LeadingCase { "ManyDigits", "000000000000000000000000012345678901234567890123456789", 12345678901234567890123456789.0 }),
        [] (const auto& info) { return std::string (info.param.name); });

    // NaN never compares equal, even to itself, so these cases use isnan instead of the table.
    TEST (NumberText, NanReadsAsNan)
    {
        EXPECT_TRUE (std::isnan (leadingNumber ("NaN")));
        EXPECT_TRUE (std::isnan (leadingNumber (" -nan")));
    }

    // What the system writes reads back exactly, as JUCE's reader read it before.
    TEST (NumberText, WrittenNumbersReadBackAsJuceReadThem)
    {
        // The values include both zeros, the double just above 1.0, the infinities and numbers
        // near the ends of the range; on failure the written text is printed.
        for (double v : { 0.0, -0.0, 0.1, -6.0, 1.0 / 3.0, (double) 1.9f, 20000.0, 1.0e-300, 1.7e308,
                          std::nextafter (1.0, 2.0), inf, -inf })
        {
            const auto text = numberToText (v);
            EXPECT_EQ (leadingNumber (text), v) << text;
            EXPECT_EQ (leadingNumber (text), text.getDoubleValue()) << text;
        }
        // Below 1e-308 JUCE's reader gave 0; the value written reads back.
        EXPECT_EQ (leadingNumber (numberToText (4.9e-324)), 4.9e-324);
    }

    // A present attribute is read even when its text overflows to infinity; only a missing one
    // falls back to the given default.
    TEST (NumberText, AnAttributeIsReadOnlyWhenPresent)
    {
        juce::XmlElement e ("p");
        e.setAttribute ("value", "1e99999999999");
        e.setAttribute ("scale", "0.75");
        EXPECT_EQ (doubleAttribute (e, "value", 1.0), inf);
        EXPECT_EQ (doubleAttribute (e, "scale", 1.0), 0.75);
        EXPECT_EQ (doubleAttribute (e, "missing", -2.0), -2.0);
    }
}
