/*
 * Builds the look's single instance and its static helpers. The constructor maps JUCE colour ids
 * onto the static colours and builds the combo arrow. The drawing helpers use those colours alone,
 * so views and the look's own overrides shade boxes alike. Sentinels pick defaults: a negative
 * corner means getCornerSize, transparent white means baseColour, and a zero font height means
 * unitSize.
 */
#include "toolkit/TarnyLook.h"

JUCE_IMPLEMENT_SINGLETON (TarnyLook)

TarnyLook::TarnyLook()
{
    setColour (juce::ListBox::textColourId, textColour);
    setColour (juce::TextEditor::highlightColourId, accentColour);
    setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, accentColour);
    setColour (juce::PopupMenu::highlightedTextColourId, textColour);
    setColour (juce::PopupMenu::textColourId, textColour);
    setColour (juce::PopupMenu::headerTextColourId, textColour);
    // Alert boxes are drawn on the dark colour: their text must be light to be read.
    setColour (juce::AlertWindow::textColourId, textColour);
    // Settings panels lie over a skin's own labels: their rows are read on this, not on those.
    setColour (juce::PropertyComponent::backgroundColourId, darkColour);

    // A downward triangle in y-down coordinates: top corners (0, 0) and (15, 0), tip at (7.5, 15),
    // corners then rounded by 5.
    juce::Path arrow;
    arrow.startNewSubPath (0.0f, 0.0f);
    arrow.lineTo (7.5f, 15.0f);
    arrow.lineTo (15.0f, 0.0f);
    arrow.closeSubPath();
    arrowPath = arrow.createPathWithRoundedCorners (5.0f);
}

TarnyLook::~TarnyLook()
{
    clearSingletonInstance();
}

juce::Font TarnyLook::getSmallFont (float height)
{
    // A zero height becomes 24, giving min(19.2, 12) = 12; a height of 10 gives 8.
    const float h = height == 0.0f ? (float) unitSize : height;
    return juce::Font (juce::jmin (0.8f * h, 12.0f));
}

void TarnyLook::fillRoundedBox (juce::Graphics& g, float x, float y, float w, float h, float corner)
{
    fillRoundedBox (g, baseColour, x, y, w, h, corner);
}

void TarnyLook::fillRoundedBox (juce::Graphics& g, juce::Colour colour, float x, float y, float w, float h, float corner)
{
    g.setColour (colour);
    g.fillRoundedRectangle (x, y, w, h, corner < 0.0f ? getCornerSize() : corner);
}

void TarnyLook::drawBevel (juce::Graphics& g, juce::Colour colour, float x, float y, float w, float h,
                           float bevel, float corner)
{
    // An empty or negative box draws nothing.
    if (w <= 0.0f || h <= 0.0f)
        return;

    // Only exact transparent white is replaced; other colours, transparent ones included, are
    // drawn as given.
    const auto c = colour == juce::Colours::transparentWhite ? baseColour : colour;
    const float r = corner < 0.0f ? getCornerSize() : corner;
    const auto c05 = c.withMultipliedBrightness (0.5f);
    const auto c15 = c.withMultipliedBrightness (1.5f);
    const auto c20 = c.withMultipliedBrightness (2.0f);

    // Vertical gradients only: the shading depends on y alone.
    auto shade = [&g, x, y, w, h, r] (juce::Colour from, float fromY, juce::Colour to, float toY)
    {
        // Each band fills the whole box; a JUCE gradient keeps its end colours beyond its ends, so
        // the transparent end leaves the rest of the box untouched.
        g.setGradientFill (juce::ColourGradient (from, 0.0f, fromY, to, 0.0f, toY, false));
        g.fillRoundedRectangle (x, y, w, h, r);
    };

    if (bevel > 0.0f)
    {
        g.setGradientFill (juce::ColourGradient (c15, 0.0f, y, c05, 0.0f, y + h, false));
        g.drawRoundedRectangle (x, y, w, h, r, 1.0f);

        // Bands never pass the box height: bevel 4 on a 20-pixel box puts the shadow over y+16 to
        // y+20 and the sheen over y to y+4.
        const float b = juce::jmin (bevel, h);
        shade (c05.withAlpha (0.0f), y + h - b, c05.withAlpha (0.2f), y + h);
        shade (c20.withAlpha (0.2f), y, c20.withAlpha (0.0f), y + b);
    }
    else
    {
        // Sunken: the outline runs from light at the bottom to dark at the top.
        g.setGradientFill (juce::ColourGradient (c15, 0.0f, y + h, c05, 0.0f, y, false));
        g.drawRoundedRectangle (x, y, w, h, r, 1.0f);

        // A flat bevel has no band at all (a gradient of zero length is undefined).
        const float b = juce::jmin (-bevel, h);
        if (b > 0.0f)
            shade (c05.withAlpha (0.1f), y, c05.withAlpha (0.0f), y + b);
    }
}

void TarnyLook::drawBoxText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                             juce::Justification justification, float minimumHorizontalScale, float fontHeight)
{
    // Inset 2 pixels a side, never below zero: a 10 × 3 box leaves 6 × 0.
    const float innerW = juce::jmax (0.0f, area.getWidth() - 4.0f);
    const float innerH = juce::jmax (0.0f, area.getHeight() - 4.0f);
    const juce::Rectangle<float> inner (area.getX() + 2.0f, area.getY() + 2.0f, innerW, innerH);

    if (minimumHorizontalScale != 1.0f)
    {
        const float side = juce::jmin (innerW, innerH);
        // An inner 100 × 16 box gives min(12.8, 12) = 12; a zero side falls back to unitSize.
        g.setFont (juce::Font (juce::jmin (0.8f * (side == 0.0f ? (float) unitSize : side), 12.0f)));
    }

    if (fontHeight >= 0.0f)
        g.setFont (juce::Font (fontHeight));

    // The font and colour stay set on g after return.
    g.setColour (textColour);

    if (innerH > innerW)
    {
        // Turned a quarter clockwise about the box's own origin, so that the text reads
        // downwards wherever the box lies.
        const auto turn = juce::AffineTransform::translation (-area.getX(), -area.getY())
                              .translated (innerW, 0.0f)
                              .rotated (juce::MathConstants<float>::halfPi, innerW, 0.0f)
                              .translated (area.getWidth() / 4.0f, 0.0f)
                              .translated (area.getX(), area.getY());
        g.addTransform (turn);
        // The text box has its sides swapped and cut to whole pixels, because it is laid out in
        // the turned space.
        g.drawText (text, juce::Rectangle<float> (inner.getX(), inner.getY(), (float) (int) innerH, (float) (int) innerW),
                    justification, true);
        // Undoes the turn so that later drawing on g is unrotated.
        g.addTransform (turn.inverted());
        return;
    }

    // The number of lines allowed is the inner height over the line height, rounded: 44 pixels at
    // unitSize give 2 lines.
    const float lineHeight = minimumHorizontalScale == 1.0f ? g.getCurrentFont().getHeight() : (float) unitSize;
    g.drawFittedText (text, inner.getSmallestIntegerContainer(), justification,
                      juce::roundToInt (innerH / lineHeight), minimumHorizontalScale);
}
