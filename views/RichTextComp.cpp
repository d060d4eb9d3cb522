/*
 * Lays the text out once in the constructor and sizes itself to that layout; paint only draws it.
 */
#include "views/RichTextComp.h"

RichTextComp::RichTextComp (const juce::AttributedString& text, int maximumWidth)
{
    layout.createLayoutWithBalancedLineLengths (text, (float) maximumWidth);
    setSize ((int) layout.getWidth(), (int) layout.getHeight());
}

void RichTextComp::paint (juce::Graphics& g)
{
    layout.draw (g, getLocalBounds().toFloat());
}
