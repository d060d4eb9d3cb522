// A help text made to fit one line of the status bar: whole sentences where they fit.
#include "toolkit/HelpLine.h"
#include "toolkit/TarnyLook.h"

#include <gtest/gtest.h>

namespace
{
    // Each case fits `text` into a width measured from `room` in the small font plus `slack`, and
    // expects exactly `shown`. In aPixelShortKeepsTheFirstSentence the width is the whole text's
    // minus one pixel, so only the first sentence is left.
    struct LineCase
    {
        const char* label;
        const char* text;
        const char* room;    // the line is as wide as this text (plus `slack` pixels)
        float slack;
        const char* shown;
    };

    // Lets gtest print a failing case by its label instead of its raw bytes.
    void PrintTo (const LineCase& c, std::ostream* os) { *os << c.label; }

    struct HelpLineFits : ::testing::TestWithParam<LineCase> {};

    TEST_P (HelpLineFits, showsWhatReadsWholeWithinTheWidth)
    {
        const auto& c = GetParam();
        const auto font = TarnyLook::getSmallFont (0.0f);
        // Measuring a sample string keeps each case independent of the font's exact pixel sizes.
        const float width = font.getStringWidthFloat (c.room) + c.slack;

        const auto shown = HelpLine::fit (c.text, font, width);
        EXPECT_EQ (shown, juce::String (c.shown));
        // Checks that the result really fits. In notEvenAWordShowsThreeDots the room is only three
        // letters, so even the first word is dropped and the three dots must fit that narrow
        // width.
        EXPECT_LE (font.getStringWidthFloat (shown), width);
    }

    constexpr const char* twoSentences = "Sets the level. Lowering it drives the curve harder.";

    // The last argument names each instantiated test after its label. In
    // theWordsDropATrailingComma the room holds a comma before the dots, but the expected text
    // drops it.
    INSTANTIATE_TEST_SUITE_P (HelpLine, HelpLineFits, ::testing::Values (
        LineCase { "fitsWhole", twoSentences, twoSentences, 0.0f, twoSentences },
        LineCase { "aPixelShortKeepsTheFirstSentence", twoSentences, twoSentences, -1.0f, "Sets the level." },
        LineCase { "paragraphsJoinOnOneLine", "First line.\n  Second line.\n", "First line. Second line.", 0.0f,
                   "First line. Second line." },
        LineCase { "aSubHeadingEndsWhatTheLineShows", "Switches it.\n+Details\nMore about it.\n",
                   "Switches it. Details More about it.", 0.0f, "Switches it." },
        LineCase { "aTextOpeningWithAHeadingStartsAtItsWords", "+Headroom\nKeep the peaks low.\n",
                   "Headroom Keep the peaks low.", 0.0f, "Headroom Keep the peaks low." },
        LineCase { "decimalPointsEndNoSentence", "Waits 0.2 s before it shows. Then stays.", "Waits 0.2 s before it shows.",
                   0.0f, "Waits 0.2 s before it shows." },
        LineCase { "questionAndExclamationMarksEndSentences", "Ready? Go on! Then more.", "Ready? Go on! Then", 0.0f,
                   "Ready? Go on!" },
        LineCase { "aLongFirstSentenceShowsItsLeadingWords", "Sets the level, in decibels, where clipping starts.",
                   "Sets the level, in decibels ...", 0.0f, "Sets the level, in decibels ..." },
        LineCase { "theWordsDropATrailingComma", "Sets the level, in decibels, where clipping starts.",
                   "Sets the level, ...", 0.0f, "Sets the level ..." },
        LineCase { "notEvenAWordShowsThreeDots", "Unbelievably long words.", "Unb", 0.0f, "..." },
        LineCase { "anEmptyTextShowsNothing", " \n ", "x", 0.0f, "" }),
        [] (const auto& info) { return std::string (info.param.label); });
}
