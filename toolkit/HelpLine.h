#pragma once

#include <juce_graphics/juce_graphics.h>

/** A help text made to fit one line of the status bar.

    Help texts are written as paragraphs (one a line) with sub-headings (lines starting with
    "+"); the help bubble shows them whole. A line shows what it can read as a whole: the
    paragraphs before the first sub-heading, joined, when they fit; else as many of their
    leading sentences as fit; else the first sentence's leading words and "...". Only when
    not even a word fits is it "..." alone. */
namespace HelpLine
{
    /** The text as the line shows it in `font` within `width` pixels; empty for an empty text. */
    juce::String fit (const juce::String& text, const juce::Font& font, float width);
}
