#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <map>

/** Helpers for tests that paint into images and look at the pixels. */
namespace paint
{
    /** An ARGB image of the size, filled with the colour. */
    inline juce::Image filled (int w, int h, juce::Colour colour)
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        image.clear (image.getBounds(), colour);
        return image;
    }

    /** Whether two colours differ by at most `tolerance` in every channel. */
    inline bool near (juce::Colour a, juce::Colour b, int tolerance = 2)
    {
        auto close = [tolerance] (int x, int y) { return std::abs (x - y) <= tolerance; };
        return close (a.getRed(), b.getRed()) && close (a.getGreen(), b.getGreen())
            && close (a.getBlue(), b.getBlue()) && close (a.getAlpha(), b.getAlpha());
    }

    /** The smallest rectangle holding every pixel that is not near the background. */
    inline juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Colour background, int tolerance = 8)
    {
        juce::Rectangle<int> ink;
        bool any = false;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (! near (image.getPixelAt (x, y), background, tolerance))
                {
                    const juce::Rectangle<int> p (x, y, 1, 1);
                    ink = any ? ink.getUnion (p) : p;
                    any = true;
                }

        return ink;
    }

    /** How many pixels of the area are near the colour. */
    inline int count (const juce::Image& image, juce::Colour colour, int tolerance = 2)
    {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += near (image.getPixelAt (x, y), colour, tolerance) ? 1 : 0;
        return n;
    }

    /** The most frequent colour of the image apart from the one given (the background). */
    inline juce::Colour dominant (const juce::Image& image, juce::Colour background)
    {
        std::map<juce::uint32, int> counts;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (const auto p = image.getPixelAt (x, y); ! near (p, background, 0))
                    ++counts[p.getARGB()];

        auto best = std::max_element (counts.begin(), counts.end(),
                                      [] (const auto& a, const auto& b) { return a.second < b.second; });
        return best == counts.end() ? background : juce::Colour (best->first);
    }

    /** Whether the two images have the same size and pixels that differ by at most
        `tolerance` in every channel (0: exactly the same). */
    inline bool samePixels (const juce::Image& a, const juce::Image& b, int tolerance = 0)
    {
        if (a.getBounds() != b.getBounds())
            return false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (! near (a.getPixelAt (x, y), b.getPixelAt (x, y), tolerance))
                    return false;
        return true;
    }

    /** Average brightness (0..1) of the pixels of the area. */
    inline float brightness (const juce::Image& image, juce::Rectangle<int> area)
    {
        float sum = 0.0f;
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x, ++n)
                sum += image.getPixelAt (x, y).getPerceivedBrightness();
        return n > 0 ? sum / (float) n : 0.0f;
    }
}
