#include "toolkit/BevelOverlayComp.h"

BevelOverlayComp::BevelOverlayComp()
{
    setInterceptsMouseClicks (false, false);
    setBufferedToImage (true);
}

BevelOverlayComp::~BevelOverlayComp() = default;

void BevelOverlayComp::paintOverChildren (juce::Graphics& g)
{
    drawBevel (g, getLocalBounds().toFloat(), bevelDepth, cornerSize);
}

void BevelOverlayComp::drawBevel (juce::Graphics& g, juce::Rectangle<float> area, float depth, float corner)
{
    if (area.isEmpty())
        return;

    // A light edge fading in from the top and a dark one from the bottom give the raised
    // look; the depth is limited so a thin bar is not covered completely.
    const float d = juce::jmin (depth, area.getHeight() * 0.5f);
    const auto light = juce::Colours::white.withAlpha (0.12f);
    const auto dark = juce::Colours::black.withAlpha (0.25f);

    g.setGradientFill (juce::ColourGradient (light, 0.0f, area.getY(),
                                             light.withAlpha (0.0f), 0.0f, area.getY() + d, false));
    g.fillRoundedRectangle (area.withHeight (d), corner);

    g.setGradientFill (juce::ColourGradient (dark.withAlpha (0.0f), 0.0f, area.getBottom() - d,
                                             dark, 0.0f, area.getBottom(), false));
    g.fillRoundedRectangle (area.withTop (area.getBottom() - d), corner);

    g.setColour (dark);
    g.drawRoundedRectangle (area.reduced (0.5f), corner, 1.0f);
}
