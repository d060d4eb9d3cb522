#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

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

/** A label that shows a help text on one line, as HelpLine::fit lets it read at the label's
    width (the leading paragraphs whole while it has none), fitted again whenever the width
    or the text changes. Set its font before its text. */
class HelpLineLabel : public juce::Label
{
public:
    explicit HelpLineLabel (const juce::String& text = {}) { setHelpText (text); }

    /** The text as written; the label shows what fits of it. */
    void setHelpText (const juce::String& text);
    const juce::String& getHelpText() const noexcept { return fullText; }

    void resized() override;

private:
    void refit();

    juce::String fullText;
};
