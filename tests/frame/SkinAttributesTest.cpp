/*
 * Checks how skin attribute text becomes numbers. parseRectangle splits at every separator
 * character and reads each token's leading integer, giving 0 for empty, missing or digitless
 * tokens. It limits huge values and turns negative sizes into an empty rectangle. leadingInteger
 * skips leading spaces, reads an optional sign and digits, and stops at the first other character.
 */
#include <gtest/gtest.h>

#include "frame/SkinAttributes.h"

namespace
{
struct RectangleCase
{
    const char* label;
    const char* text;
    juce::Rectangle<int> expected;
};

class SkinRectangleText : public ::testing::TestWithParam<RectangleCase> {};

TEST_P (SkinRectangleText, ReadsAsDocumented)
{
    EXPECT_EQ (SkinAttributes::parseRectangle (GetParam().text), GetParam().expected);
}

// In "hugeNumbersAreLimited", positions and sizes are held to ±16384 rather than wrapping.
INSTANTIATE_TEST_SUITE_P (Cases, SkinRectangleText,
    ::testing::Values (
        RectangleCase { "commas", "0,0,900,556", { 0, 0, 900, 556 } },
        RectangleCase { "mixedSeparators", "  10;20\t30\n40", { 10, 20, 30, 40 } },
        // Each separator ends a token: comma + space gives empty tokens read as 0.
        RectangleCase { "commaAndSpace", "0, 0, 900, 556", { 0, 0, 0, 0 } },
        RectangleCase { "missingTokens", "5,6", { 5, 6, 0, 0 } },
        RectangleCase { "noDigits", "a,b,c,d", { 0, 0, 0, 0 } },
        RectangleCase { "trailingText", "1px,2.9,3x,4", { 1, 2, 3, 4 } },
        RectangleCase { "negativePosition", "-20,-30,10,10", { -20, -30, 10, 10 } },
        RectangleCase { "negativeSizeIsEmpty", "0,0,-10,-10", { 0, 0, 0, 0 } },
        RectangleCase { "hugeNumbersAreLimited", "99999999999,-99999999999999999999999,99999999999,7",
                        { 16384, -16384, 16384, 7 } },
        RectangleCase { "empty", "", { 0, 0, 0, 0 } }),
    [] (const auto& info) { return std::string (info.param.label); });

// For example, "3.7" stops at the dot and gives 3, while "x1" gives 0 because no digit comes
// first. Overlong digit strings give the int64 maximum.
TEST (SkinAttributes, LeadingIntegerSaturatesInsteadOfWrapping)
{
    EXPECT_EQ (SkinAttributes::leadingInteger (juce::String ("  -42abc").getCharPointer()), -42);
    EXPECT_EQ (SkinAttributes::leadingInteger (juce::String ("+7").getCharPointer()), 7);
    EXPECT_EQ (SkinAttributes::leadingInteger (juce::String ("3.7").getCharPointer()), 3);
    EXPECT_EQ (SkinAttributes::leadingInteger (juce::String ("x1").getCharPointer()), 0);
    EXPECT_EQ (SkinAttributes::leadingInteger (juce::String ("99999999999999999999999").getCharPointer()),
               std::numeric_limits<juce::int64>::max());
}
}
