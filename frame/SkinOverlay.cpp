/*
 * Draws a skin control's mask into a cleared ARGB image, where only alpha matters.
 * renderSkinOverlay picks the shape from the clip code and passes the Graphics to one fill helper.
 * The colour is always black, and each gradient fades alpha from opaque inside the shape to clear
 * at its edge.
 */
#include "frame/SkinOverlay.h"

namespace
{
    // Not copied from juce::Colours, statics of JUCE's own files that may be built later.
    const juce::Colour opaque { 0xff000000u };
    const juce::Colour clear { 0x00000000u };

    void fillEllipse (juce::Graphics& g, float w, float h, double gradient)
    {
        // With a soft edge, the fill is a radial gradient centred in the image whose radius is
        // half the height. It stays opaque out to 1 − gradient of that radius and is clear at the
        // radius, so gradient 0.25 keeps full alpha out to 0.75 of it.
        if (gradient != 0.0)
        {
            juce::ColourGradient fill (opaque, w * 0.5f, h * 0.5f, clear, w * 0.5f, 0.0f, true);
            fill.addColour (1.0 - gradient, opaque);
            g.setGradientFill (fill);
        }
        else
        {
            g.setColour (opaque);
        }
        g.fillEllipse (0.0f, 0.0f, w, h);
    }

    void fillTrapezoid (juce::Graphics& g, std::initializer_list<juce::Point<float>> corners,
                        juce::Point<float> inner, juce::Point<float> outer)
    {
        juce::Path shape;
        bool first = true;
        for (auto corner : corners)
        {
            if (first)
                shape.startNewSubPath (corner);
            else
                shape.lineTo (corner);
            first = false;
        }
        shape.closeSubPath();

        g.setGradientFill (juce::ColourGradient (opaque, inner, clear, outer, false));
        g.fillPath (shape);
    }

    void fillRectangle (juce::Graphics& g, int width, int height, double gradient)
    {
        const auto w = (float) width, h = (float) height;
        // Margins are truncated to whole pixels. Width 100 at gradient 0.25 gives a = 25 and an
        // inner width of 75, so mx = 12.5 and the inner rectangle spans 12.5…87.5.
        const auto a = (int) (width * gradient), b = (int) (height * gradient);
        const auto iw = (float) (width - a), ih = (float) (height - b);
        const auto mx = (w - iw) * 0.5f, my = (h - ih) * 0.5f;
        const auto r = mx + iw, bottom = my + ih;

        g.setColour (opaque);
        g.fillRect (mx, my, iw, ih);

        if (gradient == 0.0)
            return;

        using P = juce::Point<float>;
        // Top, left, right and bottom margins each get their own trapezoid, fading from the inner
        // rectangle's edge to the image's edge; their slanted sides meet at the corners.
        fillTrapezoid (g, { P (0, 0), P (w, 0), P (r, my), P (mx, my) }, P (mx, my), P (mx, 0));
        fillTrapezoid (g, { P (mx, my), P (mx, bottom), P (0, h), P (0, 0) }, P (mx, my), P (0, my));
        fillTrapezoid (g, { P (r, my), P (r, bottom), P (w, h), P (w, 0) }, P (r, my), P (w, my));
        fillTrapezoid (g, { P (mx, bottom), P (r, bottom), P (w, h), P (0, h) }, P (mx, bottom), P (mx, h));
    }
}

juce::Image renderSkinOverlay (int clip, double gradient, int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};

    juce::Image mask (juce::Image::ARGB, width, height, true);
    juce::Graphics g (mask);

    if (clip == 1)
        fillEllipse (g, (float) width, (float) height, gradient);
    else if (clip == 0 || clip == 2)
        fillRectangle (g, width, height, gradient);

    return mask;
}
