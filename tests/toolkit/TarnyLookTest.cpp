// The look's metrics and shared drawing, painted into images.
#include "PaintSupport.h"

#include "toolkit/TarnyLook.h"

#include <gtest/gtest.h>

namespace
{
    using Look = TarnyLook;

    // One row of the table: the height passed to getSmallFont and the font height it must return.
    struct FontCase
    {
        float height;
        float expected;
    };

    class SmallFont : public ::testing::TestWithParam<FontCase> {};

    TEST_P (SmallFont, isFourFifthsOfTheHeightAndAtMostTwelve)
    {
        EXPECT_FLOAT_EQ (Look::getSmallFont (GetParam().height).getHeight(), GetParam().expected);
    }

    // Worked values: 10 × 0.8 = 8 and 12.5 × 0.8 = 10. 15 × 0.8 = 12 lands exactly on the cap. 24
    // gives 19.2 and 200 gives 160, and both are clipped to 12.
    INSTANTIATE_TEST_SUITE_P (Heights, SmallFont,
                              ::testing::Values (FontCase { 0.0f, 12.0f },    // no height: the size unit
                                                 FontCase { 10.0f, 8.0f },
                                                 FontCase { 12.5f, 10.0f },
                                                 FontCase { 15.0f, 12.0f },
                                                 FontCase { 24.0f, 12.0f },
                                                 FontCase { 200.0f, 12.0f }));

    // The look must be a single instance. It must set the popup highlight to accentColour, popup
    // text to white, and list box backgrounds to transparent.
    TEST (TarnyLook, isOneInstanceWithTheColourIdsOfTheEditor)
    {
        auto* look = Look::getInstance();
        ASSERT_NE (look, nullptr);
        EXPECT_EQ (look, Look::getInstance());
        EXPECT_EQ (look->findColour (juce::PopupMenu::highlightedBackgroundColourId), Look::accentColour);
        EXPECT_EQ (look->findColour (juce::PopupMenu::textColourId), juce::Colours::white);
        EXPECT_TRUE (look->findColour (juce::ListBox::backgroundColourId).isTransparent());
    }

    // arrowPath must be about 15 units each way, allowing 3 either side.
    TEST (TarnyLook, arrowPointsDownAndIsFifteenSquare)
    {
        const auto bounds = Look::getInstance()->arrowPath.getBounds();
        EXPECT_NEAR (bounds.getWidth(), 15.0f, 3.0f);
        EXPECT_NEAR (bounds.getHeight(), 15.0f, 3.0f);
        // The tip is at the bottom: the lower part is narrower than the upper one.
        auto& arrow = Look::getInstance()->arrowPath;
        // Near the top both the centre and x = 3 are inside. Near the bottom only the centre is,
        // so the shape narrows downwards to its tip.
        EXPECT_TRUE (arrow.contains (7.5f, 2.0f));
        EXPECT_TRUE (arrow.contains (3.0f, 2.0f));
        EXPECT_FALSE (arrow.contains (3.0f, 12.0f));
        EXPECT_TRUE (arrow.contains (7.5f, 12.0f));
    }

    /** A 60 × 60 base-coloured image with a bevel of the depth over (10, 10, 40, 40). */
    juce::Image bevelled (float depth)
    {
        // The bevel is drawn with a transparent colour, so only its edges, sheen and shadow can
        // change pixels from baseColour. A depth above zero draws a raised bevel, below zero a
        // sunken one, and zero a flat one.
        auto image = paint::filled (60, 60, Look::baseColour);
        juce::Graphics g (image);
        Look::drawBevel (g, juce::Colours::transparentWhite, 10.0f, 10.0f, 40.0f, 40.0f, depth, -1.0f);
        return image;
    }

    float rows (const juce::Image& image, int top, int bottom)
    {
        // Averages a strip from x = 20 to 40, which is centred in the box spanning 10..50, so the
        // left and right edges never count.
        return paint::brightness (image, { 20, top, 20, bottom - top });
    }

    /** Whether the rows of the bevelled box are untouched. */
    bool untouched (const juce::Image& image, int top, int bottom)
    {
        const auto area = image.getClippedImage ({ 16, top, 28, bottom - top });
        // The tolerance of 0 means any change at all, even a single shade, counts as touched.
        return paint::count (area, Look::baseColour, 0) == area.getWidth() * area.getHeight();
    }

    // With depth 10 on a box from y = 10 to 50, the bands reach 10 rows in from each edge. Rows
    // 21..39 must therefore stay base. The top edge must be brighter than the bottom, the upper
    // band brighter than the middle, and the lower band darker.
    TEST (TarnyLookBevel, raisedIsLightOnTopWithASheenAboveAndAShadowBelow)
    {
        const auto image = bevelled (10.0f);
        const float middle = rows (image, 25, 35);

        EXPECT_TRUE (untouched (image, 21, 39));
        EXPECT_GT (rows (image, 9, 11), rows (image, 49, 51));   // edges
        EXPECT_GT (rows (image, 11, 17), middle);                // sheen over the upper 10 pixels
        EXPECT_LT (rows (image, 43, 49), middle);                // shadow over the lower 10
    }

    // A depth of −10 swaps the lighting: the top edge and the band under it turn darker. Rows
    // 21..49 must stay untouched, so no band appears along the bottom.
    TEST (TarnyLookBevel, sunkenIsDarkOnTopWithAShadowUnderTheEdgeOnly)
    {
        const auto image = bevelled (-10.0f);
        const float middle = rows (image, 25, 35);

        EXPECT_LT (rows (image, 9, 11), rows (image, 49, 51));
        EXPECT_LT (rows (image, 11, 17), middle);
        EXPECT_TRUE (untouched (image, 21, 49));
    }

    // Depth 0 must change the top edge rows 9..11 and nothing inside from row 11 to 49.
    TEST (TarnyLookBevel, flatDrawsTheOutlineAndNoBand)
    {
        const auto image = bevelled (0.0f);
        EXPECT_TRUE (untouched (image, 11, 49));
        EXPECT_FALSE (untouched (image, 9, 11));
    }

    // The box runs from y = 12 to 18 but depth 10 exceeds its height of 6. The ink must still fall
    // within rows 11..18 (the rectangle's bottom is exclusive), one row of margin above and one
    // below for the outline and smoothing.
    TEST (TarnyLookBevel, aDepthBeyondTheHeightShadesOnlyTheBox)
    {
        auto image = paint::filled (40, 30, Look::baseColour);
        {
            juce::Graphics g (image);
            Look::drawBevel (g, juce::Colours::transparentWhite, 5.0f, 12.0f, 30.0f, 6.0f, 10.0f, -1.0f);
        }
        const auto ink = paint::inkBounds (image, Look::baseColour, 0);
        EXPECT_GE (ink.getY(), 11);
        EXPECT_LE (ink.getBottom(), 19);
    }

    /** Draws the text with a red colour set beforehand into a black image of the size. */
    juce::Image boxText (const juce::String& text, juce::Rectangle<float> box, int w, int h, float fontHeight = -1.0f)
    {
        // Red is set before the call so a test can tell whether drawBoxText picks its own colour.
        // A fontHeight of −1 leaves the size for the look to derive.
        auto image = paint::filled (w, h, juce::Colours::black);
        juce::Graphics g (image);
        g.setColour (juce::Colours::red);
        Look::drawBoxText (g, text, box, juce::Justification::centred, 0.0f, fontHeight);
        return image;
    }

    // Every pixel must be grey, with red equal to green and blue. White text blended over black
    // stays grey, while any trace of the red set beforehand would break that equality.
    TEST (TarnyLookBoxText, isWhiteWhateverColourWasSet)
    {
        const auto image = boxText ("Ceiling", { 0, 0, 100, 24 }, 100, 24);
        ASSERT_FALSE (paint::inkBounds (image, juce::Colours::black).isEmpty());

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                ASSERT_EQ (p.getRed(), p.getGreen()) << x << "," << y;
                ASSERT_EQ (p.getRed(), p.getBlue()) << x << "," << y;
            }
    }

    // In an 80-tall box the derived text stays between 6 and 12 pixels of ink, so the size does
    // not grow with the box. An explicit height of 40 gives ink more than 20 tall.
    TEST (TarnyLookBoxText, staysSmallInALargeBoxUnlessAHeightIsGiven)
    {
        const auto derived = paint::inkBounds (boxText ("Hd", { 0, 0, 200, 80 }, 200, 80), juce::Colours::black);
        EXPECT_GT (derived.getHeight(), 5);
        EXPECT_LE (derived.getHeight(), 12);

        const auto given = paint::inkBounds (boxText ("Hd", { 0, 0, 200, 80 }, 200, 80, 40.0f), juce::Colours::black);
        EXPECT_GT (given.getHeight(), 20);
    }

    // Three boxes: 4 wide, 4 high, and 3 × 3. Each must draw no ink.
    TEST (TarnyLookBoxText, aBoxOfFourPixelsOrLessShowsNothing)
    {
        for (auto box : { juce::Rectangle<float> (10, 10, 4, 30), { 10, 10, 60, 4 }, { 10, 10, 3, 3 } })
            EXPECT_TRUE (paint::inkBounds (boxText ("Knee", box, 80, 50), juce::Colours::black).isEmpty()) << box.toString();
    }

    class TallBoxText : public ::testing::TestWithParam<juce::Point<float>> {};

    // Text in a 20 × 80 box must come out more than twice as tall as wide, so it has been turned.
    // It must stay inside the box's integer container wherever the box is placed.
    TEST_P (TallBoxText, runsDownwardsInsideTheBox)
    {
        const juce::Rectangle<float> box (GetParam().x, GetParam().y, 20.0f, 80.0f);
        const auto ink = paint::inkBounds (boxText ("Threshold", box, 160, 160), juce::Colours::black);

        ASSERT_FALSE (ink.isEmpty());
        EXPECT_GT (ink.getHeight(), 2 * ink.getWidth());
        EXPECT_TRUE (box.getSmallestIntegerContainer().contains (ink)) << ink.toString();
    }

    // The box at the origin, and elsewhere: the turn is about the box, not the context.
    INSTANTIATE_TEST_SUITE_P (Positions, TallBoxText,
                              ::testing::Values (juce::Point<float> (0, 0), juce::Point<float> (50, 30),
                                                 juce::Point<float> (120, 70)),
                              [] (const auto& info)
                              {
                                  // Gives names such as "at50x30", truncating the coordinates to
                                  // integers so the name holds only characters gtest allows.
                                  return "at" + std::to_string ((int) info.param.x) + "x" + std::to_string ((int) info.param.y);
                              });

    TEST (TarnyLookBoxText, aTallBoxReadsFromTopToBottom)
    {
        // A dot is narrower than a "W" in both directions: drawn downwards, it comes first.
        const auto image = boxText (".WWW", { 0, 0, 20, 80 }, 20, 80);
        const auto ink = paint::inkBounds (image, juce::Colours::black);
        ASSERT_FALSE (ink.isEmpty());

        auto rowWidth = [&image] (int y)
        {
            const auto row = paint::inkBounds (image.getClippedImage ({ 0, y, 20, 1 }), juce::Colours::black);
            return row.getWidth();
        };
        // Read one row in from each end of the ink, since getBottom is one past the last inked
        // row. A dot drawn first gives a narrower top row than the "W" rows at the bottom.
        const int firstRow = ink.getY() + 1, lastRow = ink.getBottom() - 2;
        EXPECT_LT (rowWidth (firstRow), rowWidth (lastRow));
    }
}
