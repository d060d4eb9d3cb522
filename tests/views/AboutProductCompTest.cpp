/*
 * Checks an about box's text: its fonts at a scale set by the component's size, its wording, its
 * shrinking to fit a flat area, and its ending when no fit is possible. A click then closes the
 * box through the frame's about-requested flag. That flag takes effect on the box only after the
 * frame dispatches its pending messages, so each step here dispatches before checking visibility.
 */
#include "../frame/FrameTestSupport.h"
#include "../frame/TemporaryDataFolders.h"

#include "frame/VEXOFrame.h"
#include "model/DataFolders.h"
#include "views/AboutProductComp.h"
#include "views/VEXOFrameGUI.h"

#include <gtest/gtest.h>

namespace
{
    struct ProductOfVersion : TestProduct
    {
        using TestProduct::TestProduct;
        // Answers a fixed number; the text test expects the build's version macro, not this value.
        float getVersion() override { return 1.9f; }
    };

    struct AboutTest : ::testing::Test
    {
        TemporaryDataFolders folders;
        VEXOFrame frame;
        // Members are built in declaration order, so the frame exists before the product that
        // takes it, and the product before the component given it.
        ProductOfVersion* product = new ProductOfVersion (frame);
        AboutProductComp about { product };
    };

    /** The heights of the fonts of the layout's lines, first line first (a line's largest). */
    std::vector<float> lineHeights (const juce::TextLayout& layout)
    {
        // Each line's height is its largest run font, and a line with no runs counts as 0.
        std::vector<float> heights;
        for (auto& line : layout)
        {
            float h = 0.0f;
            for (auto* run : line.runs)
                h = juce::jmax (h, run->font.getHeight());
            heights.push_back (h);
        }
        return heights;
    }

    float widestLine (const juce::TextLayout& layout)
    {
        float w = 0.0f;
        for (auto& line : layout)
            w = juce::jmax (w, line.getLineBoundsX().getLength());
        return w;
    }

    //==============================================================================
    TEST_F (AboutTest, aComponent350WideGetsTheBaseSizesInLinesNoWiderThan80PerCent)
    {
        // A width of 350 gives a scale of 1, where the base font heights are 14, 56 and 10.
        about.setSize (350, 250);
        EXPECT_FLOAT_EQ (about.getScale(), 1.0f);

        const auto layout = about.createTextLayout (about.getScale());
        const auto heights = lineHeights (layout);
        ASSERT_GE (heights.size(), 4u);
        EXPECT_FLOAT_EQ (heights[0], 14.0f);
        EXPECT_FLOAT_EQ (heights[1], 56.0f);
        for (size_t i = 2; i < heights.size(); ++i)
            EXPECT_FLOAT_EQ (heights[i], 10.0f);
        // 280 is 80% of the 350 width; 200 likewise is 80% of the 250 height.
        EXPECT_LE (widestLine (layout), 280.0f);
        EXPECT_LE (layout.getHeight(), 200.0f);
    }

    TEST_F (AboutTest, theTextNamesThisBuildsVersionAndItsRevisionOnALineOfItsOwn)
    {
        const auto text = about.createText (1.0f).getText();
        EXPECT_EQ (text, "Welcome to\ne-tork\nv" ETORK_PROJECT_VERSION "\n(revision " + getRevisionText() + ")");
    }

    TEST_F (AboutTest, aWideFlatComponentShrinksTheTextToFitKeepingTheProportions)
    {
        about.setSize (700, 100);
        EXPECT_FLOAT_EQ (about.getScale(), 2.0f);

        const auto layout = about.createTextLayout (about.getScale());
        EXPECT_LE (layout.getHeight(), 88.0f);
        const auto heights = lineHeights (layout);
        ASSERT_GE (heights.size(), 3u);
        EXPECT_LT (heights[1], 112.0f);
        EXPECT_NEAR (heights[0] / heights[1], 14.0f / 56.0f, 1.0e-4);
        EXPECT_NEAR (heights.back() / heights[1], 10.0f / 56.0f, 1.0e-4);
    }

    // Where the text can never fit (fonts stop shrinking at JUCE's smallest height, and
    // nothing fits an empty area) the shrinking stops after a bounded number of tries.
    struct Unfit : AboutTest, ::testing::WithParamInterface<juce::Rectangle<int>> {};

    TEST_P (Unfit, theShrinkingStopsAndThePaintReturns)
    {
        // The cases are 1×1, a thin tall strip, a zero height and an empty area.
        about.setBounds (GetParam());
        const auto layout = about.createTextLayout (about.getScale());
        juce::Image image (juce::Image::ARGB, 8, 8, true);
        juce::Graphics g (image);
        // Paints into an 8×8 image whatever the bounds; the test needs only that the paint
        // returns.
        about.paint (g);
        EXPECT_TRUE (std::isfinite (layout.getHeight()));
    }

    INSTANTIATE_TEST_SUITE_P (Sizes, Unfit, ::testing::Values (juce::Rectangle<int> (0, 0, 1, 1),
                                                               juce::Rectangle<int> (0, 0, 2, 400),
                                                               juce::Rectangle<int> (0, 0, 350, 0),
                                                               juce::Rectangle<int> (0, 0, 0, 0)));

    //==============================================================================
    juce::MouseEvent releaseOn (juce::Component& c)
    {
        // Builds a single-click release at (5, 5) in the clicked component's own coordinates.
        const juce::Point<float> at { 5.0f, 5.0f };
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, {}, 1.0f, 0.0f, 0.0f,
                                 0.0f, 0.0f, &c, &c, now, at, now, 1, false);
    }

    TEST_F (AboutTest, aClickOnTheTextOrAroundItClosesTheBoxAndTheAboutButtonOpensItAgain)
    {
        std::unique_ptr<VEXOFrameGUI> editor (dynamic_cast<VEXOFrameGUI*> (frame.createEditor()));
        ASSERT_NE (editor, nullptr);
        editor->setVisible (true);
        auto& box = editor->getAboutBox();
        ASSERT_NE (box.getText(), nullptr);

        // Clicks the text panel first, then the box around it.
        for (juce::Component* clicked : { static_cast<juce::Component*> (box.getText()), static_cast<juce::Component*> (&box) })
        {
            frame.setAboutRequested (true);
            frame.dispatchPendingMessages();
            ASSERT_TRUE (box.isVisible());
            EXPECT_EQ (box.getBounds(), editor->getLocalBounds());

            // The text sits on a panel in the middle of the box, inside the editor.
            const auto text = box.getText()->getBounds();
            EXPECT_LE (text.getCentre().getDistanceFrom (box.getLocalBounds().getCentre()), 1);
            EXPECT_TRUE (box.getLocalBounds().contains (text));
            EXPECT_GE (text.getWidth(), 350);

            clicked->mouseUp (releaseOn (*clicked));
            // The flag clears at once on the release, but the box hides only after the pending
            // messages are dispatched.
            EXPECT_FALSE (frame.isAboutRequested());
            frame.dispatchPendingMessages();
            EXPECT_FALSE (box.isVisible());
        }
    }
}
