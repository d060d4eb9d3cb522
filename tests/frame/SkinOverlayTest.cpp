#include <gtest/gtest.h>

#include "frame/SkinOverlay.h"

namespace
{
int alphaAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getAlpha();
}

TEST (SkinOverlay, UnknownClipCodesHideEverything)
{
    const auto mask = renderSkinOverlay (5, 0.2, 100, 60);
    ASSERT_EQ (mask.getWidth(), 100);
    ASSERT_EQ (mask.getHeight(), 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ (alphaAt (mask, x, y), 0) << x << "," << y;
}

TEST (SkinOverlay, RectangleWithoutGradientCoversTheWholeArea)
{
    for (int clip : { 0, 2 })
    {
        const auto mask = renderSkinOverlay (clip, 0.0, 100, 60);
        for (auto [x, y] : { std::pair { 0, 0 }, { 99, 0 }, { 0, 59 }, { 99, 59 }, { 50, 30 } })
            EXPECT_EQ (alphaAt (mask, x, y), 255) << clip << " at " << x << "," << y;
    }
}

TEST (SkinOverlay, RectangleGradientFadesOverMarginsSplitBetweenSides)
{
    // 100 × 60 with gradient 0.1: inner rectangle (5, 3, 90, 54), margins 5 and 3.
    const auto mask = renderSkinOverlay (0, 0.1, 100, 60);

    for (auto [x, y] : { std::pair { 5, 3 }, { 94, 3 }, { 5, 56 }, { 94, 56 }, { 50, 30 } })
        EXPECT_EQ (alphaAt (mask, x, y), 255) << x << "," << y;

    // Alpha rises from each edge towards the inner rectangle, linearly over the margin.
    EXPECT_NEAR (alphaAt (mask, 0, 30), 255 * 0.5 / 5, 16);
    EXPECT_NEAR (alphaAt (mask, 2, 30), 255 * 2.5 / 5, 16);
    EXPECT_NEAR (alphaAt (mask, 99, 30), 255 * 0.5 / 5, 16);
    EXPECT_NEAR (alphaAt (mask, 97, 30), 255 * 2.5 / 5, 16);
    for (int y : { 0, 1, 2 })
    {
        EXPECT_GT (alphaAt (mask, 50, y), 0) << y;
        EXPECT_LT (alphaAt (mask, 50, y), alphaAt (mask, 50, y + 1)) << y;
        EXPECT_GT (alphaAt (mask, 50, 59 - y), 0) << y;
        EXPECT_LT (alphaAt (mask, 50, 59 - y), alphaAt (mask, 50, 58 - y)) << y;
    }
    EXPECT_LT (alphaAt (mask, 0, 0), 64);
}

TEST (SkinOverlay, EllipseWithoutGradientIsOpaqueInsideAndClearOutside)
{
    const auto mask = renderSkinOverlay (1, 0.0, 100, 60);
    EXPECT_EQ (alphaAt (mask, 50, 30), 255);
    EXPECT_EQ (alphaAt (mask, 2, 30), 255);  // near the left end of the long axis
    EXPECT_EQ (alphaAt (mask, 50, 2), 255);  // near the top of the short axis
    EXPECT_EQ (alphaAt (mask, 0, 0), 0);
    EXPECT_EQ (alphaAt (mask, 99, 59), 0);
    EXPECT_EQ (alphaAt (mask, 8, 8), 0);     // outside the ellipse, inside the square
}

TEST (SkinOverlay, EllipseGradientIsRadialOverHalfTheHeight)
{
    // Gradient 0.3 on 100 × 60: opaque disc of radius 21, fading out at 30 pixels from the
    // centre; the long ends of the ellipse beyond 30 pixels stay transparent.
    const auto mask = renderSkinOverlay (1, 0.3, 100, 60);
    EXPECT_EQ (alphaAt (mask, 50, 30), 255);
    EXPECT_EQ (alphaAt (mask, 50 + 19, 30), 255);
    EXPECT_NEAR (alphaAt (mask, 50 + 25, 30), 255 * (30 - 25.5) / 9, 16);
    EXPECT_EQ (alphaAt (mask, 50 + 31, 30), 0);
    EXPECT_EQ (alphaAt (mask, 3, 30), 0);
    EXPECT_EQ (alphaAt (mask, 50, 30 - 19), 255);
}

TEST (SkinOverlay, EmptySizeGivesNoImage)
{
    EXPECT_TRUE (renderSkinOverlay (0, 0.0, 0, 60).isNull());
    EXPECT_TRUE (renderSkinOverlay (1, 0.0, 100, -1).isNull());
}
}
