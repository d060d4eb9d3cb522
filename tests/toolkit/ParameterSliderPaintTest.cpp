// What the parameter control paints, read back from the pixels.
#include "model/DBParameter.h"
#include "model/OnOffParameter.h"
#include "model/SimpleParameter.h"
#include "toolkit/ParameterSlider.h"
#include "toolkit/TarnyLook.h"

#include <gtest/gtest.h>

namespace
{
    const juce::Colour marker (0xffff00ff);

    /** The slider's own painting (its bevel overlay left out) over a marker colour. */
    juce::Image paintSlider (ParameterSlider& slider)
    {
        juce::Image image (juce::Image::ARGB, slider.getWidth(), slider.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (marker);
        slider.paint (g);
        return image;
    }

    bool sameImage (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }

    //==============================================================================
    /** A bar at a value: which pixels are accent and which keep the base colour. Points
        lie clear of the centred text. */
    struct BarCase
    {
        const char* name;
        std::function<std::unique_ptr<Parameter>()> make;
        double value;
        int width, height;
        std::vector<juce::Point<int>> accent, base;
    };

    class SliderBar : public ::testing::TestWithParam<BarCase> {};

    TEST_P (SliderBar, fillsFromItsOriginToTheValue)
    {
        const auto& c = GetParam();
        auto p = c.make();
        p->setValue (nullptr, {}, true, c.value);
        ParameterSlider slider (p.get(), {}, false);
        slider.setSize (c.width, c.height);
        const auto image = paintSlider (slider);

        for (auto pt : c.accent)
            EXPECT_EQ (image.getPixelAt (pt.x, pt.y), TarnyLook::accentColour) << "at " << pt.x << ", " << pt.y;
        for (auto pt : c.base)
            EXPECT_EQ (image.getPixelAt (pt.x, pt.y), TarnyLook::baseColour) << "at " << pt.x << ", " << pt.y;
    }

    std::unique_ptr<Parameter> plain() { return std::make_unique<SimpleParameter> ("knee", 0.0, 8.0, 0.0); }
    /** Without its icon, which would cover the origin in the middle. */
    std::unique_ptr<Parameter> decibels()
    {
        auto p = std::make_unique<DBParameter> ("ceiling", -24.0, 24.0, 0.0);
        p->setIconName ({});
        return p;
    }

    INSTANTIATE_TEST_SUITE_P (Table, SliderBar, ::testing::Values (
        // From (0, 2), 25 × 16, the mark at column 0 over the full height.
        BarCase { "HorizontalQuarter", plain, 2.0, 100, 20,
                  { { 1, 2 }, { 24, 3 }, { 24, 17 }, { 0, 0 }, { 0, 19 } },
                  { { 25, 3 }, { 1, 1 }, { 1, 18 }, { 90, 10 } } },
        // From (2, 75), 16 × 25; the mark lies on row 100, outside.
        BarCase { "VerticalQuarter", plain, 2.0, 20, 100,
                  { { 2, 75 }, { 17, 99 }, { 3, 90 } },
                  { { 3, 74 }, { 1, 90 }, { 18, 90 }, { 3, 5 } } },
        // 0 dB is the origin: the bar grows right from column 100 at +6 dB...
        BarCase { "DecibelsAboveZeroGrowRightFromTheMiddle", decibels, 6.0, 200, 20,
                  { { 100, 0 }, { 100, 19 }, { 101, 3 }, { 124, 3 } },
                  { { 125, 3 }, { 99, 3 }, { 10, 3 } } },
        // ...and left of it at -12 dB.
        BarCase { "DecibelsBelowZeroGrowLeftFromTheMiddle", decibels, -12.0, 200, 20,
                  { { 50, 3 }, { 99, 3 }, { 100, 0 }, { 100, 19 } },
                  { { 49, 3 }, { 101, 3 }, { 150, 3 } } },
        BarCase { "NoBarAtTheOrigin", decibels, 0.0, 200, 20,
                  { { 100, 0 } },
                  { { 99, 3 }, { 101, 3 } } }),
        [] (const auto& info) { return std::string (info.param.name); });

    //==============================================================================
    TEST (ParameterSliderPaint, showsTheValueForHalfASecondAfterAChangeThenTheName)
    {
        SimpleParameter knee ("knee", 0.0, 8.0, 2.0);
        ParameterSlider slider (&knee, {}, false);
        // The same picture with the value text as its name.
        ParameterSlider named (&knee, knee.getTextForValue(), false);
        slider.setSize (100, 20);
        named.setSize (100, 20);
        named.timerCallback();

        ASSERT_TRUE (slider.isShowingRecentChange());
        const auto recent = paintSlider (slider);
        EXPECT_TRUE (sameImage (recent, paintSlider (named)));

        slider.timerCallback();
        EXPECT_FALSE (sameImage (recent, paintSlider (slider)));

        ParameterSlider always (&knee, "knee", true);
        always.setSize (100, 20);
        always.timerCallback();
        EXPECT_TRUE (sameImage (recent, paintSlider (always)));
    }

    TEST (ParameterSliderPaint, aTwoStateChoiceDrawsNoBar)
    {
        OnOffParameter mono ("mono", true);
        ParameterSlider slider (&mono, {}, false);
        slider.setSize (100, 20);
        const auto image = paintSlider (slider);
        // "on" at full value would fill the whole box with a bar; the corners stay base.
        EXPECT_EQ (image.getPixelAt (1, 3), TarnyLook::baseColour);
        EXPECT_EQ (image.getPixelAt (98, 16), TarnyLook::baseColour);
    }

    /** Pixels clearly tinted by the accent colour (blue well above red). */
    int accentPixels (const juce::Image& image)
    {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                n += (int) c.getBlue() - (int) c.getRed() > 40 ? 1 : 0;
            }
        return n;
    }

    /** Pixels much brighter than the base colour: text or a white icon. */
    int brightPixels (const juce::Image& image)
    {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += image.getPixelAt (x, y).getBrightness() > 0.6f ? 1 : 0;
        return n;
    }

    TEST (ParameterSliderPaint, anIconReplacesTheTextUnlessTheValueAlwaysShows)
    {
        SimpleParameter knee ("knee", 0.0, 8.0, 0.0);
        knee.setIconName ("knee");
        ParameterSlider first (&knee, "first", false), second (&knee, "second", false), value (&knee, "first", true);
        for (auto* s : { &first, &second, &value })
        {
            s->setSize (100, 20);
            s->timerCallback();
        }
        ASSERT_EQ (first.getIconName(), juce::String ("knee"));

        const auto icon = paintSlider (first);
        EXPECT_GT (brightPixels (icon), 20);                      // the icon, in white
        EXPECT_TRUE (sameImage (icon, paintSlider (second)));     // and no name
        EXPECT_FALSE (sameImage (icon, paintSlider (value)));     // the value text instead
    }

    TEST (ParameterSliderPaint, aTwoStateIconIsWhiteWhenOffAndAccentWhenOn)
    {
        OnOffParameter mono ("mono", false);
        mono.setIconName ("power");
        ParameterSlider slider (&mono, {}, false);
        slider.setSize (100, 20);

        const auto off = paintSlider (slider);
        EXPECT_EQ (accentPixels (off), 0);
        EXPECT_GT (brightPixels (off), 20);

        mono.setValue (nullptr, {}, true, 1.0);
        EXPECT_GT (accentPixels (paintSlider (slider)), 20);
    }

    TEST (ParameterSliderPaint, anInvisibleSliderPaintsNothing)
    {
        SimpleParameter knee ("knee", 0.0, 8.0, 6.0);
        ParameterSlider slider (&knee, {}, false);
        slider.setSize (100, 20);
        slider.setAlpha (0.0f);

        const auto image = paintSlider (slider);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ASSERT_EQ (image.getPixelAt (x, y), marker) << "at " << x << ", " << y;

        // Nor does the editor around it show anything of it, bevel included.
        struct Backdrop : juce::Component
        {
            void paint (juce::Graphics& g) override { g.fillAll (marker); }
        } parent;
        parent.setSize (100, 20);
        parent.addAndMakeVisible (slider);
        const auto shot = parent.createComponentSnapshot (parent.getLocalBounds());
        for (int y = 0; y < shot.getHeight(); ++y)
            for (int x = 0; x < shot.getWidth(); ++x)
                ASSERT_EQ (shot.getPixelAt (x, y), marker) << "at " << x << ", " << y;
        parent.removeChildComponent (&slider);
    }

    TEST (ParameterSliderPaint, aDisabledSliderIsShaded)
    {
        SimpleParameter knee ("knee", 0.0, 8.0, 0.0);
        ParameterSlider slider (&knee, {}, false);
        slider.setSize (100, 20);
        const auto enabled = paintSlider (slider).getPixelAt (90, 3);
        slider.setEnabled (false);
        const auto disabled = paintSlider (slider).getPixelAt (90, 3);
        EXPECT_EQ (enabled, TarnyLook::baseColour);
        EXPECT_EQ (disabled, TarnyLook::baseColour.overlaidWith (TarnyLook::shadeColour));
    }

    TEST (ParameterSliderPaint, aSliderWhoseParameterIsGoneShowsAnEmptyBox)
    {
        auto knee = std::make_unique<SimpleParameter> ("knee", 0.0, 8.0, 6.0);
        ParameterSlider slider (knee.get(), {}, false);
        slider.setSize (100, 20);
        knee.reset();
        const auto image = paintSlider (slider);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ASSERT_EQ (image.getPixelAt (x, y), TarnyLook::baseColour) << "at " << x << ", " << y;
    }

    TEST (ParameterSliderPaint, theTextEditorFontFollowsTheHeight)
    {
        SimpleParameter knee ("knee", 0.0, 8.0, 0.0);
        ParameterSlider slider (&knee, {}, false);
        slider.setSize (100, 30);
        EXPECT_FLOAT_EQ (slider.getFont().getHeight(), 12.0f);
        slider.setSize (100, 10);
        EXPECT_FLOAT_EQ (slider.getFont().getHeight(), 8.0f);
    }
}

namespace
{
    // The value field, as the status bar's help row opens it (three width units wide): the
    // text where the slider shows the value, clear of the field's rounded ends, and the
    // caret after it, never over its first character (the minus sign).
    TEST (ParameterSliderPaint, theValueFieldShowsItsWholeTextCentredWithTheCaretAfterIt)
    {
        DBParameter ceiling ("ceiling", -24.0, 24.0, -1.92);
        ParameterSlider slider (&ceiling, {}, true);
        slider.setSize (3 * TarnyLook::unitWidth, 28);
        slider.showEditor();
        auto* field = slider.getCurrentTextEditor();
        ASSERT_NE (field, nullptr);
        const int n = field->getTotalNumChars();
        ASSERT_EQ (field->getText(), "-1.92dB");

        const auto text = field->getTextBounds ({ 0, n }).getBounds();
        const int left = text.getX(), right = field->getWidth() - text.getRight();
        EXPECT_GT (left, TarnyLook::getCornerSize()) << text.toString();
        EXPECT_GT (right, TarnyLook::getCornerSize()) << text.toString();
        EXPECT_NEAR (left, right, 2) << "centred: " << text.toString();

        EXPECT_EQ (field->getHighlightedRegion(), juce::Range<int> (0, n)) << "typing replaces the value";
        EXPECT_EQ (field->getCaretPosition(), n);
        EXPECT_FALSE (field->getCaretRectangle().intersects (field->getTextBounds ({ 0, 1 }).getBounds()))
            << "the caret " << field->getCaretRectangle().toString() << " covers the minus sign";
    }
}
