// The look of scrollbars, sliders and the bars of stretchable layouts.
#include "toolkit/TarnyLook.h"

bool TarnyLook::areScrollbarButtonsVisible()
{
    return true;
}

void TarnyLook::drawScrollbarButton (juce::Graphics& g, juce::ScrollBar&, int width, int height, int buttonDirection,
                                     bool, bool isMouseOverButton, bool isButtonDown)
{
    g.setColour (textColour);

    // Buttons of horizontal scrollbars (right 1, left 3) carry no arrow.
    const float w = (float) width, h = (float) height, half = (float) (width / 2);
    juce::Path arrow;
    // Direction 0 gets a triangle with its apex at the top centre, and 2 one with its apex at the
    // bottom centre. Any other direction leaves the path empty, so only the bevel is drawn.
    if (buttonDirection == 0)
        arrow.addTriangle (half, 0.0f, w, h, 0.0f, h);
    else if (buttonDirection == 2)
        arrow.addTriangle (0.0f, 0.0f, half, h, w, 0.0f);

    if (! arrow.isEmpty())
    {
        // Corners are rounded while the triangle still spans the whole button. The result is then
        // scaled to fit the button less 2 pixels on each side, keeping its proportions: on a 16 by
        // 16 button the arrow lies within 2 to 14.
        arrow = arrow.createPathWithRoundedCorners (5.0f);
        arrow.applyTransform (arrow.getTransformToScaleToFit (2.0f, 2.0f, w - 4.0f, h - 4.0f, true));

        // Pressed or hovered buttons get a filled arrow, the others a 1 pixel outline in the same
        // colour.
        if (isButtonDown || isMouseOverButton)
            g.fillPath (arrow);
        else
            g.strokePath (arrow, juce::PathStrokeType (1.0f));
    }

    // The bevel goes on last, so it lies over the arrow.
    bevel (g, 0.0f, 0.0f, w, h, 10.0f);
}

void TarnyLook::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                               bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool, bool)
{
    g.fillAll (baseColour.darker (0.4f));
    bevel (g, (float) x, (float) y, (float) width, (float) height, 0.0f);

    // The thumb runs along the bar's long axis: on a vertical bar at x 0 with width 12, start 30
    // and size 40, it is the rectangle (0, 30, 12, 40).
    const auto thumb = isScrollbarVertical ? juce::Rectangle<int> (x, thumbStartPosition, width, thumbSize)
                                           : juce::Rectangle<int> (thumbStartPosition, y, thumbSize, height);
    const auto t = thumb.toFloat();
    fillRoundedBox (g, baseColour, t.getX(), t.getY(), t.getWidth(), t.getHeight(), getCornerSize());
    bevel (g, t.getX(), t.getY(), t.getWidth(), t.getHeight(), 10.0f);
}

int TarnyLook::getDefaultScrollbarWidth()
{
    return unitSize;
}

int TarnyLook::getScrollbarButtonSize (juce::ScrollBar&)
{
    // This is the same size as the bar's width, so the end buttons are square.
    return unitSize;
}

void TarnyLook::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                  float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle style,
                                  juce::Slider& slider)
{
    juce::LookAndFeel_V3::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

juce::String TarnyLook::getRotaryValueText (double value, double interval)
{
    const int whole = juce::roundToInt (interval);
    // Intervals within 0.005 of a nonzero whole number give whole numbers: with interval 2.003,
    // value 7 shows as "7". An interval of 0.01 or 0 rounds to 0, so 0.456 shows as "0.46".
    const bool wholeSteps = whole != 0 && std::abs ((double) whole - interval) < 0.005;
    return juce::String (value, wholeSteps ? 0 : 2);
}

void TarnyLook::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float, float, float,
                                  juce::Slider& slider)
{
    // A box whose red fill grows with the value, full at three quarters of the range.
    const juce::Rectangle<int> box (x, y, width, height);
    g.drawRect (box, 1);

    const double minimum = slider.getMinimum();
    // The floor of 0.0001 keeps a slider whose maximum equals its minimum from dividing by zero.
    // With a range of 0 to 1, value 0.375 gives alpha 0.5, and value 0.9 gives 1.2, clamped to 1.
    // The abs makes values below the minimum count upward too.
    const double range = juce::jmax (0.75 * (slider.getMaximum() - minimum), 0.0001);
    const float amount = (float) juce::jmin (1.0, std::abs ((slider.getValue() - minimum) / range));
    g.setColour (juce::Colours::red.withAlpha (amount));
    g.fillRect (box);

    g.setColour (blackColour);
    const auto text = slider.isMouseOverOrDragging() ? getRotaryValueText (slider.getValue(), slider.getInterval())
                                                     : slider.getName();
    g.drawFittedText (text, box, juce::Justification::centred, 2, 0.0f);

    // The disabled shade is drawn last, so it veils both the red fill and the text.
    if (! slider.isEnabled())
    {
        g.setColour (shadeColour);
        g.fillRect (box);
        g.setColour (blackColour);
    }
}

void TarnyLook::drawStretchableLayoutResizerBar (juce::Graphics& g, int w, int h, bool, bool isMouseOver,
                                                 bool isMouseDragging)
{
    // Dragging takes priority over hover.
    const auto fill = isMouseDragging ? accentColour : isMouseOver ? hoverColour : baseColour;
    fillRoundedBox (g, fill, 0.0f, 0.0f, (float) w, (float) h, getCornerSize());
    bevel (g, 0.0f, 0.0f, (float) w, (float) h, 10.0f);
}
