#include "toolkit/HelpLine.h"

#include <limits>

namespace
{
    const juce::String cut ("...");

    /** The paragraphs up to the first sub-heading, joined with single spaces; a text that
        opens with a sub-heading starts at that heading's words. */
    juce::String leadingParagraphs (const juce::String& text)
    {
        auto lines = juce::StringArray::fromLines (text);
        lines.trim();
        lines.removeEmptyStrings();

        juce::StringArray lead;
        for (const auto& line : lines)
        {
            const bool heading = line.startsWithChar ('+');
            if (heading && ! lead.isEmpty())
                break;
            lead.add (heading ? line.trimCharactersAtStart ("+").trim() : line);
        }
        return lead.joinIntoString (" ");
    }

    /** Where each sentence ends: after a full stop, question or exclamation mark that ends
        the text or is followed by a space ("0.2 s" or "44.1 kHz" end nothing). */
    juce::Array<int> sentenceEnds (const juce::String& text)
    {
        juce::Array<int> ends;
        for (int i = 0; i < text.length(); ++i)
            if (juce::String (".!?").containsChar (text[i]) && (i + 1 == text.length() || text[i + 1] == ' '))
                ends.add (i + 1);
        return ends;
    }
}

juce::String HelpLine::fit (const juce::String& text, const juce::Font& font, float width)
{
    const auto fits = [&] (const juce::String& s) { return font.getStringWidthFloat (s) <= width; };

    const auto lead = leadingParagraphs (text);
    if (fits (lead))
        return lead;

    // Whole sentences read best.
    juce::String sentences;
    for (const int end : sentenceEnds (lead))
    {
        const auto longer = lead.substring (0, end);
        if (! fits (longer))
            break;
        sentences = longer;
    }
    if (sentences.isNotEmpty())
        return sentences;

    // A first sentence too long for the line: its words up to where they no longer fit.
    juce::String words = cut;
    for (int space = lead.indexOfChar (' '); space > 0; space = lead.indexOfChar (space + 1, ' '))
    {
        const auto longer = lead.substring (0, space).trimEnd().trimCharactersAtEnd (",;:") + " " + cut;
        if (! fits (longer))
            break;
        words = longer;
    }
    return words;
}

void HelpLineLabel::setHelpText (const juce::String& text)
{
    fullText = text;
    refit();
}

void HelpLineLabel::resized()
{
    juce::Label::resized();
    refit();
}

void HelpLineLabel::refit()
{
    const auto room = getBorderSize().subtractedFrom (getLocalBounds()).getWidth();
    setText (HelpLine::fit (fullText, getFont(), room > 0 ? (float) room : std::numeric_limits<float>::max()),
             juce::dontSendNotification);
}
