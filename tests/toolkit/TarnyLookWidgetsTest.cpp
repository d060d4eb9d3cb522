// JUCE's widgets painted in the editor's look: the states that show, and the places where
// JUCE 7 differs from what the look was made for.
#include "PaintSupport.h"

#include "toolkit/IconButton.h"
#include "toolkit/TarnyLook.h"

#include <gtest/gtest.h>

namespace
{
    using Look = TarnyLook;

    // Every Looked component and every direct draw call below goes through this one shared
    // instance, so all of them paint with the same colour constants that the expectations use.
    Look& look() { return *Look::getInstance(); }

    /** A component of type C drawn by the look for as long as it lives. */
    template <typename C>
    struct Looked : public C
    {
        // Forwards any constructor arguments to C unchanged, then installs the shared look so the
        // component paints in it from its first snapshot on.
        template <typename... Args>
        explicit Looked (Args&&... args) : C (std::forward<Args> (args)...) { this->setLookAndFeel (&look()); }
        // Clears the look before C's own destructor runs, so the component is no longer set to the
        // shared look once it is gone.
        ~Looked() override { this->setLookAndFeel (nullptr); }

        // The snapshot covers only the local bounds, so each test sets the bounds before taking
        // one.
        juce::Image snapshot() { return this->createComponentSnapshot (this->getLocalBounds()); }
    };

    // A pixel left of any text, between the bevel's bands.
    constexpr int sampleX = 4, sampleY = 12;

    //==============================================================================
    enum class Press { normal, toggled, over, down, disabled };

    // One row of the TextButtonFill table: a name, the state to put the button in, and the colour
    // expected at (sampleX, sampleY).
    struct ButtonCase
    {
        // The name generator in INSTANTIATE_TEST_SUITE_P turns this into the test's name suffix,
        // so it must stay unique and use only letters, digits or underscores, as gtest requires.
        const char* name;
        Press press;
        juce::Colour fill;
    };

    // Holds no state of its own: every case comes from GetParam().
    class TextButtonFill : public ::testing::TestWithParam<ButtonCase> {};

    // Each case puts an 80 × 24 "OK" button into one state, then checks the colour of the face at
    // the sample pixel and how many white text pixels remain.
    TEST_P (TextButtonFill, showsTheButtonsState)
    {
        Looked<juce::TextButton> button ("OK");
        button.setBounds (0, 0, 80, 24);
        // setState puts the button in a mouse state without any mouse; normal keeps the button's
        // defaults, and only one state is set per case.
        switch (GetParam().press)
        {
            case Press::normal:   break;
            case Press::toggled:  button.setToggleState (true, juce::dontSendNotification); break;
            case Press::over:     button.setState (juce::Button::buttonOver); break;
            case Press::down:     button.setState (juce::Button::buttonDown); break;
            case Press::disabled: button.setEnabled (false); break;
        }

        const auto image = button.snapshot();
        // The streamed text prints the actual pixel when the colour is off.
        EXPECT_TRUE (paint::near (image.getPixelAt (sampleX, sampleY), GetParam().fill))
            << image.getPixelAt (sampleX, sampleY).toDisplayString (true);

        // The text is white, or nearly so under the hover wash, unless the shade covers it.
        const auto white = paint::count (image, juce::Colours::white, 60);
        // Under the shade no pixel may come within 60 of white. In every other state more than 5
        // such pixels must remain, so a button that drew no text would fail too.
        if (GetParam().press == Press::disabled)
            EXPECT_EQ (white, 0);
        else
            EXPECT_GT (white, 5);
    }

    // The expected fills are built from the look's own constants. Over and down expect the same
    // colour, hover laid over base, and disabled expects shade laid over base. The lambda names
    // each instance after its case, giving for example the suffix /toggled.
    INSTANTIATE_TEST_SUITE_P (States, TextButtonFill, ::testing::Values (
        ButtonCase { "normal", Press::normal, Look::baseColour },
        ButtonCase { "toggled", Press::toggled, Look::accentColour },
        ButtonCase { "over", Press::over, Look::baseColour.overlaidWith (Look::hoverColour) },
        ButtonCase { "down", Press::down, Look::baseColour.overlaidWith (Look::hoverColour) },   // and over
        ButtonCase { "disabled", Press::disabled, Look::baseColour.overlaidWith (Look::shadeColour) }),
        [] (const auto& info) { return std::string (info.param.name); });

    // A pressed button is also under the mouse: compare it with one that is only under it.
    TEST (TarnyLookButtons, aPressedTextButtonSinksButAToggleButtonDoesNot)
    {
        // A strip 60 × 4 just under the top edge (x 10 to 70, y 1 to 5), away from the centred
        // text, where a sunken face turns darker.
        const juce::Rectangle<int> upperBand { 10, 1, 60, 4 };

        Looked<juce::TextButton> text ("OK");
        text.setBounds (0, 0, 80, 24);
        // Over first, so the two snapshots differ only in the down state and not in the hover
        // wash.
        text.setState (juce::Button::buttonOver);
        const auto textOver = text.snapshot();
        text.setState (juce::Button::buttonDown);
        // Pressing must lower the band's brightness below the hovered one.
        EXPECT_LT (paint::brightness (text.snapshot(), upperBand), paint::brightness (textOver, upperBand));

        Looked<juce::ToggleButton> toggle ("mono");
        toggle.setBounds (0, 0, 80, 24);
        toggle.setToggleState (true, juce::dontSendNotification);
        // A toggled toggle button shows the accent at the sample pixel, as a toggled text button
        // does.
        EXPECT_TRUE (paint::near (toggle.snapshot().getPixelAt (sampleX, sampleY), Look::accentColour));
        toggle.setState (juce::Button::buttonOver);
        const auto toggleOver = toggle.snapshot();
        toggle.setState (juce::Button::buttonDown);
        const auto toggleDown = toggle.snapshot();
        // Every one of the 80 × 24 pixels must match. ASSERT stops at the first pixel that differs
        // and prints its coordinates, instead of printing up to 1920 failures.
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 80; ++x)
                ASSERT_EQ (toggleDown.getPixelAt (x, y), toggleOver.getPixelAt (x, y)) << x << "," << y;
    }

    // One connected side: flag is a Button::ConnectedOn… value, and pixel is a point on that side.
    struct EdgeCase
    {
        const char* name;
        int flag;
        juce::Point<int> pixel;   // on the edge of an 80 × 24 button
    };

    class ConnectedEdge : public ::testing::TestWithParam<EdgeCase> {};

    // Two buttons of the same size differ only in the connected-edges flag. The joined one must be
    // brighter at the edge pixel by more than 0.05, so rounding noise alone cannot pass.
    TEST_P (ConnectedEdge, isMarkedByALightLine)
    {
        // Empty text, so no glyph reaches the edge pixels.
        Looked<juce::TextButton> alone (""), joined ("");
        for (auto* b : { &alone, &joined })
            b->setBounds (0, 0, 80, 24);
        joined.setConnectedEdges (GetParam().flag);

        const auto p = GetParam().pixel;
        EXPECT_GT (joined.snapshot().getPixelAt (p.x, p.y).getBrightness(),
                   alone.snapshot().getPixelAt (p.x, p.y).getBrightness() + 0.05f);
    }

    // Bottom and right lines lie one pixel inside the box.
    INSTANTIATE_TEST_SUITE_P (Edges, ConnectedEdge, ::testing::Values (
        EdgeCase { "bottom", juce::Button::ConnectedOnBottom, { 40, 23 } },
        EdgeCase { "top", juce::Button::ConnectedOnTop, { 40, 0 } },
        EdgeCase { "left", juce::Button::ConnectedOnLeft, { 0, 12 } },
        EdgeCase { "right", juce::Button::ConnectedOnRight, { 79, 12 } }),
        [] (const auto& info) { return std::string (info.param.name); });

    // drawTickBox is given x 10, y 4 and 16 × 16. The ink is expected from x 5 to 21 (the same
    // width, 5 pixels further left) with its top at the given y, each within 1 pixel.
    TEST (TarnyLookButtons, aTickBoxIsDrawnFivePixelsLeftOfItsPlace)
    {
        for (bool ticked : { false, true })
        {
            // A black background, so the ink bounds are simply everything that is not black.
            auto image = paint::filled (40, 30, juce::Colours::black);
            {
                // The inner block ends the Graphics context before the pixels are read.
                juce::Graphics g (image);
                // drawTickBox needs some Component; a bare default one serves.
                juce::Component owner;
                // The last three flags are isEnabled true, highlighted false and down false, so
                // only ticked varies between the two rounds.
                look().drawTickBox (g, owner, 10.0f, 4.0f, 16.0f, 16.0f, ticked, true, false, false);
            }
            const auto ink = paint::inkBounds (image, juce::Colours::black);
            // The box looks the same ticked or empty, so the same bounds must hold for both.
            EXPECT_NEAR (ink.getX(), 5, 1) << ticked;
            EXPECT_NEAR (ink.getRight(), 21, 1) << ticked;
            EXPECT_NEAR (ink.getY(), 4, 1) << ticked;
            // The tick is inside the box, where the empty box has nothing.
            EXPECT_EQ (paint::near (image.getPixelAt (13, 12), juce::Colours::white, 60), ticked) << ticked;
        }
    }

    // bold is given a bold font, red text and a green background; plain keeps the defaults. The
    // test expects white text either way, taller than 12 pixels, and the same number of exactly
    // white pixels, so neither the weight nor the label's colour ids may change the result.
    TEST (TarnyLookLabels, drawPlainWhiteTextOfTheFontsHeight)
    {
        Looked<juce::Label> bold ("a", "Threshold"), plain ("b", "Threshold");
        bold.setFont (juce::Font (20.0f, juce::Font::bold));
        bold.setColour (juce::Label::textColourId, juce::Colours::red);
        bold.setColour (juce::Label::backgroundColourId, juce::Colours::green);
        plain.setFont (juce::Font (20.0f));
        for (auto* l : { &bold, &plain })
            l->setBounds (0, 0, 160, 30);

        const auto image = bold.snapshot();
        // Among the pixels that are not transparent, white must be the most common, so the green
        // background must not be painted either.
        EXPECT_EQ (paint::dominant (image, juce::Colours::transparentBlack), juce::Colours::white);
        EXPECT_GT (paint::inkBounds (image, juce::Colours::transparentBlack).getHeight(), 12);
        const auto other = plain.snapshot();
        // Tolerance 0 counts only pure white: equal counts mean the bold font rendered like the
        // plain one.
        EXPECT_EQ (paint::count (image, juce::Colours::white, 0), paint::count (other, juce::Colours::white, 0));
    }

    // With transparent text and outline colours not one pixel may be painted (tolerance 0). With
    // black at alpha 0.1 the text is still drawn.
    TEST (TarnyLookLabels, aLabelWithATransparentTextColourIsLeftToScreenReaders)
    {
        // The hidden copy of an alert window's message: drawn, the box read its sentence twice.
        Looked<juce::Label> hidden ("message", "after this you can not undo or redo anything! proceed?");
        hidden.setBounds (0, 0, 300, 30);
        hidden.setColour (juce::Label::textColourId, juce::Colours::transparentBlack);
        // The outline is also made transparent, because the next test shows that an outline colour
        // on a fixed label draws a bevel, which would add ink.
        hidden.setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
        EXPECT_TRUE (paint::inkBounds (hidden.snapshot(), juce::Colours::transparentBlack, 0).isEmpty());

        hidden.setColour (juce::Label::textColourId, juce::Colours::black.withAlpha (0.1f));
        EXPECT_FALSE (paint::inkBounds (hidden.snapshot(), juce::Colours::transparentBlack, 0).isEmpty())
            << "a faint colour is still a colour: the look draws the text white";
    }

    // The lambda builds a fresh label each call, with empty text so that any ink can come only
    // from a bevel. Only the fixed label with a grey outline may show one; a transparent outline
    // or an editable label shows none.
    TEST (TarnyLookLabels, onlyAFixedLabelWithAnOutlineColourIsBevelled)
    {
        auto bevelled = [] (bool editable, juce::Colour outline)
        {
            Looked<juce::Label> label ("l", "");
            label.setBounds (0, 0, 80, 24);
            label.setEditable (editable);
            label.setColour (juce::Label::outlineColourId, outline);
            return ! paint::inkBounds (label.snapshot(), juce::Colours::transparentBlack, 0).isEmpty();
        };

        EXPECT_FALSE (bevelled (false, juce::Colours::transparentBlack));
        EXPECT_TRUE (bevelled (false, juce::Colours::grey));
        EXPECT_FALSE (bevelled (true, juce::Colours::grey));
    }

    // A new editor is not opaque: its middle shows the base colour, and its corner pixel stays
    // within 40 of transparent, since the corner is rounded. Once it is opaque, the middle turns
    // dark and row 3 is darker still.
    TEST (TarnyLookTextEditors, areSunkenBoxesDarkWhenOpaque)
    {
        Looked<juce::TextEditor> editor;
        editor.setBounds (0, 0, 80, 24);
        // (40, 20) lies low in the box, below the shadow that is checked at row 3.
        EXPECT_TRUE (paint::near (editor.snapshot().getPixelAt (40, 20), Look::baseColour));
        EXPECT_TRUE (paint::near (editor.snapshot().getPixelAt (0, 0), juce::Colours::transparentBlack, 40));   // rounded

        editor.setOpaque (true);
        EXPECT_TRUE (paint::near (editor.snapshot().getPixelAt (40, 20), Look::darkColour));
        // Sunken: the shadow lies under the upper edge.
        EXPECT_LT (editor.snapshot().getPixelAt (40, 3).getBrightness(), Look::darkColour.getBrightness());
    }

    //==============================================================================
    TEST (TarnyLookScrollbars, areAUnitWideWithButtonsThatShowArrowsOnlyUpAndDown)
    {
        // The look's default scrollbar width equals its unit size.
        EXPECT_EQ (look().getDefaultScrollbarWidth(), Look::unitSize);

        // The bar is 24 thick and 200 long in either orientation, with auto-hide off and a range
        // of 40 to 60 out of 100. Its two child buttons must each measure unitSize along the bar.
        auto paintBar = [] (bool vertical)
        {
            Looked<juce::ScrollBar> bar (vertical);
            bar.setAutoHide (false);
            bar.setRangeLimits (0.0, 100.0);
            bar.setCurrentRange (40.0, 20.0);
            bar.setBounds (0, 0, vertical ? 24 : 200, vertical ? 200 : 24);
            EXPECT_EQ (bar.getNumChildComponents(), 2) << vertical;   // JUCE 7 hides them unless asked
            for (auto* button : bar.getChildren())
                EXPECT_EQ (vertical ? button->getHeight() : button->getWidth(), Look::unitSize) << vertical;
            return bar.snapshot();
        };

        // On the vertical bar the 24-pixel squares at both ends must hold more than 3 near-white
        // pixels, the arrows. On the horizontal bar the same squares must hold none, although its
        // buttons exist.
        const auto vertical = paintBar (true);
        EXPECT_GT (paint::count (vertical.getClippedImage ({ 0, 0, 24, 24 }), juce::Colours::white, 60), 3);
        EXPECT_GT (paint::count (vertical.getClippedImage ({ 0, 176, 24, 24 }), juce::Colours::white, 60), 3);

        const auto horizontal = paintBar (false);
        EXPECT_EQ (paint::count (horizontal.getClippedImage ({ 0, 0, 24, 24 }), juce::Colours::white, 60), 0);
        EXPECT_EQ (paint::count (horizontal.getClippedImage ({ 176, 0, 24, 24 }), juce::Colours::white, 60), 0);
    }

    // Same bar as above. With buttons of 24 at each end the track is 152 long, so the thumb runs
    // from 24 + 0.4 × 152 ≈ 85 to 24 + 0.6 × 152 ≈ 115. Row 40 therefore lies on the track above
    // the thumb, and row 100 on the thumb.
    TEST (TarnyLookScrollbars, haveADarkTrackABaseThumbAndArrowsFilledOnlyUnderTheMouse)
    {
        Looked<juce::ScrollBar> bar (true);
        bar.setAutoHide (false);
        bar.setRangeLimits (0.0, 100.0);
        bar.setCurrentRange (40.0, 20.0);
        bar.setBounds (0, 0, 24, 200);

        // The track runs between the buttons (24 to 176); the thumb covers 40 to 60 % of it.
        const auto image = bar.snapshot();
        EXPECT_TRUE (paint::near (image.getPixelAt (12, 40), Look::baseColour.darker (0.4f)))
            << image.getPixelAt (12, 40).toDisplayString (true);
        EXPECT_TRUE (paint::near (image.getPixelAt (12, 100), Look::baseColour))
            << image.getPixelAt (12, 100).toDisplayString (true);

        // Draws a single 24 × 24 button of a vertical bar onto black, direction 0, not pressed,
        // with only the mouse-over flag varying. The result is the number of near-white arrow
        // pixels.
        auto arrowInk = [&bar] (bool over)
        {
            auto button = paint::filled (24, 24, juce::Colours::black);
            juce::Graphics g (button);
            look().drawScrollbarButton (g, bar, 24, 24, 0, true, over, false);
            return paint::count (button, juce::Colours::white, 60);
        };
        // The hovered arrow must have more than twice the ink of the idle one, as a filled shape
        // has against an outline.
        EXPECT_GT (arrowInk (true), 2 * arrowInk (false));
    }

    // One rotary setting and the alpha expected at the corner pixel (5, 5).
    struct RotaryCase
    {
        double minimum, maximum, value;
        float alpha;   // of the red fill
    };

    class RotaryFill : public ::testing::TestWithParam<RotaryCase> {};

    // A 60 × 60 rotary with no text box. The table expects alpha = (value − minimum) / (maximum −
    // minimum) / 0.75, capped at 1: 37.5 of 100 gives 0.375 / 0.75 = 0.5, and −10..10 at 5 gives
    // 0.75, hence 1.
    TEST_P (RotaryFill, turnsRedWithTheValueFullAtThreeQuarters)
    {
        Looked<juce::Slider> slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        slider.setRange (GetParam().minimum, GetParam().maximum);
        slider.setValue (GetParam().value, juce::dontSendNotification);
        slider.setBounds (0, 0, 60, 60);

        const auto fill = slider.snapshot().getPixelAt (5, 5);
        // Within 2 of the 0 to 255 alpha.
        EXPECT_NEAR (fill.getAlpha(), GetParam().alpha * 255.0f, 2.0f) << fill.toDisplayString (true);
        // Premultiplied pixels lose a little of the red when half transparent.
        if (fill.getAlpha() > 0)
        {
            // Once alpha is forced to full, the colour must be within 3 of pure red. The check is
            // skipped at alpha 0, where no hue is left to compare.
            EXPECT_TRUE (paint::near (fill.withAlpha ((juce::uint8) 255), juce::Colours::red, 3)) << fill.toDisplayString (true);
        }
    }

    // No name generator here, so gtest numbers the instances 0 to 4.
    INSTANTIATE_TEST_SUITE_P (Values, RotaryFill, ::testing::Values (
        RotaryCase { 0.0, 100.0, 0.0, 0.0f },
        RotaryCase { 0.0, 100.0, 37.5, 0.5f },
        RotaryCase { 0.0, 100.0, 75.0, 1.0f },
        RotaryCase { 0.0, 100.0, 100.0, 1.0f },
        RotaryCase { -10.0, 10.0, 5.0, 1.0f }));

    // The value, the slider's interval, and the text expected for them.
    struct ValueTextCase
    {
        double value, interval;
        const char* text;
    };

    class RotaryValueText : public ::testing::TestWithParam<ValueTextCase> {};

    // The table expects an integer text when the interval is a whole number (1 or 2) and two
    // decimals otherwise, including interval 0: 3.14159 at 0.01 gives "3.14".
    TEST_P (RotaryValueText, isWholeForWholeStepsElseTwoDecimals)
    {
        EXPECT_EQ (Look::getRotaryValueText (GetParam().value, GetParam().interval), juce::String (GetParam().text));
    }

    INSTANTIATE_TEST_SUITE_P (Intervals, RotaryValueText, ::testing::Values (
        ValueTextCase { 42.0, 1.0, "42" },
        ValueTextCase { 42.0, 2.0, "42" },
        ValueTextCase { 42.0, 0.5, "42.00" },
        ValueTextCase { 42.0, 0.0, "42.00" },
        ValueTextCase { 3.14159, 0.01, "3.14" }));

    // Enabled, the rotary named "Drive" must show more than 5 pixels within 40 of black. Disabled,
    // its corner pixel must take the shade colour.
    TEST (TarnyLookSliders, aDisabledRotaryIsShadedAndShowsItsNameInBlack)
    {
        Looked<juce::Slider> slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        slider.setName ("Drive");
        slider.setRange (0.0, 100.0);
        slider.setBounds (0, 0, 80, 40);
        const auto enabled = slider.snapshot();
        EXPECT_GT (paint::count (enabled, juce::Colours::black, 40), 5);

        slider.setEnabled (false);
        EXPECT_TRUE (paint::near (slider.snapshot().getPixelAt (5, 5), Look::shadeColour));
    }

    // A resizer bar's mouse state and the fill expected at its centre.
    struct BarCase
    {
        const char* name;
        bool over, dragging;
        juce::Colour fill;
    };

    class ResizerBar : public ::testing::TestWithParam<BarCase> {};

    // Draws a vertical 12 × 60 bar onto black. The centre must equal black with the case's fill
    // laid over it, so a translucent fill gives a darker result than the bare colour.
    TEST_P (ResizerBar, isFilledByItsState)
    {
        auto image = paint::filled (12, 60, juce::Colours::black);
        {
            juce::Graphics g (image);
            look().drawStretchableLayoutResizerBar (g, 12, 60, true, GetParam().over, GetParam().dragging);
        }
        EXPECT_TRUE (paint::near (image.getPixelAt (6, 30), juce::Colours::black.overlaidWith (GetParam().fill)))
            << image.getPixelAt (6, 30).toDisplayString (true);
    }

    // The dragged row also sets over, since a bar being dragged is under the mouse.
    INSTANTIATE_TEST_SUITE_P (States, ResizerBar, ::testing::Values (
        BarCase { "idle", false, false, Look::baseColour },
        BarCase { "over", true, false, Look::hoverColour },
        BarCase { "dragged", true, true, Look::accentColour }),
        [] (const auto& info) { return std::string (info.param.name); });

    //==============================================================================
    TEST (TarnyLookMenus, itemsAreWhiteTwelvePixelTextOnTheAccentWhenHighlighted)
    {
        // With no standard height (−1) the ideal height is round(12 × 1.3) = round(15.6) = 16;
        // with a standard height of unitSize it is exactly unitSize.
        int w = 0, h = 0;
        look().getIdealPopupMenuItemSize ("Load preset", false, -1, w, h);
        EXPECT_EQ (h, juce::roundToInt (12.0f * 1.3f));
        look().getIdealPopupMenuItemSize ("Load preset", false, Look::unitSize, w, h);
        EXPECT_EQ (h, Look::unitSize);

        // Draws an active item onto the base colour, with no tick, submenu, shortcut, icon or text
        // colour, so only highlighted varies.
        auto item = [] (bool highlighted)
        {
            auto image = paint::filled (160, 24, Look::baseColour);
            juce::Graphics g (image);
            look().drawPopupMenuItem (g, image.getBounds(), false, true, highlighted, false, false, "Load preset", {},
                                      nullptr, nullptr);
            return image;
        };

        const auto plain = item (false), highlighted = item (true);
        // Plain items show white text on the base, within 12 pixels of height. A highlighted item
        // shows the accent at (2, 12) and more than 10 pixels within 8 of white.
        EXPECT_EQ (paint::dominant (plain, Look::baseColour), juce::Colours::white);
        EXPECT_TRUE (paint::near (highlighted.getPixelAt (2, 12), Look::accentColour));
        EXPECT_GT (paint::count (highlighted, juce::Colours::white, 8), 10);
        EXPECT_LE (paint::inkBounds (plain, Look::baseColour).getHeight(), 12);
    }

    TEST (TarnyLookMenus, aMenuBarItemTurnsRedUnderTheMouse)
    {
        // A bar with no model, used only as the reference drawMenuBarItem takes.
        juce::MenuBarComponent bar;
        for (bool over : { false, true })
        {
            auto image = paint::filled (60, 20, juce::Colours::black);
            juce::Graphics g (image);
            // Item 0 with the menu closed and the mouse over the bar; only the mouse over the item
            // varies. (3, 3) must be red under the mouse and the base colour otherwise.
            look().drawMenuBarItem (g, 60, 20, 0, "File", over, false, true, bar);
            EXPECT_TRUE (paint::near (image.getPixelAt (3, 3), over ? juce::Colours::red : Look::baseColour)) << over;
        }
    }

    TEST (TarnyLookComboBoxes, aPressedArrowIsBlackAndADisabledBoxShaded)
    {
        // The box keeps its default look and is only passed to drawComboBox, whose result depends
        // on its enabled state.
        juce::ComboBox box;
        box.setBounds (0, 0, 100, 24);
        auto arrow = [&box] (bool down)
        {
            auto image = paint::filled (100, 24, juce::Colours::transparentBlack);
            juce::Graphics g (image);
            // The button area runs from x 76 to 100 over the full height; (88, 8) lies inside it,
            // and (30, 12) lies in the text area.
            look().drawComboBox (g, 100, 24, down, 76, 0, 24, 24, box);
            return image;
        };

        EXPECT_TRUE (paint::near (arrow (false).getPixelAt (88, 8), juce::Colours::white, 40));
        EXPECT_TRUE (paint::near (arrow (true).getPixelAt (88, 8), juce::Colours::black, 40));
        box.setEnabled (false);
        EXPECT_TRUE (paint::near (arrow (false).getPixelAt (30, 12), Look::shadeColour));
    }

    TEST (TarnyLookWindows, buttonsAreACloseIconAndTextButtonsWithTooltips)
    {
        // The returned button is owned here through unique_ptr. The close button must be an
        // IconButton whose icon id and name are both "close"; ASSERT_NE stops the test before a
        // null cast is used.
        std::unique_ptr<juce::Button> close (look().createDocumentWindowButton (juce::DocumentWindow::closeButton));
        auto* icon = dynamic_cast<IconButton*> (close.get());
        ASSERT_NE (icon, nullptr);
        EXPECT_EQ (icon->getIconId(), juce::String ("close"));
        EXPECT_EQ (icon->getName(), juce::String ("close"));

        // Minimise and maximise are expected as text buttons "-" and "O", with the tooltips
        // "minimize" and "maximize".
        std::unique_ptr<juce::Button> minimise (look().createDocumentWindowButton (juce::DocumentWindow::minimiseButton));
        std::unique_ptr<juce::Button> maximise (look().createDocumentWindowButton (juce::DocumentWindow::maximiseButton));
        EXPECT_EQ (minimise->getButtonText(), juce::String ("-"));
        EXPECT_EQ (minimise->getTooltip(), juce::String ("minimize"));
        EXPECT_EQ (maximise->getButtonText(), juce::String ("O"));
        EXPECT_EQ (maximise->getTooltip(), juce::String ("maximize"));
    }

    // An alert window cannot be made without a display; its text takes this colour.
    TEST (TarnyLookWindows, alertTextStandsOutFromTheDarkBox)
    {
        // Perceived brightness runs from 0 to 1, so the text must stand more than half the scale
        // above the dark colour.
        const auto text = look().findColour (juce::AlertWindow::textColourId);
        EXPECT_GT (text.getPerceivedBrightness() - Look::darkColour.getPerceivedBrightness(), 0.5f);
    }

    TEST (TarnyLookTabs, theFrontTabIsAccentWithBlackText)
    {
        // Two tabs are given grey as their colour, and the front one is index 1. Since the overlap
        // is 0, getX() + 3 falls inside each tab's own area.
        Looked<juce::TabbedButtonBar> bar (juce::TabbedButtonBar::TabsAtTop);
        bar.setBounds (0, 0, 200, 24);
        bar.addTab ("Main", juce::Colours::grey, 0);
        bar.addTab ("Settings", juce::Colours::grey, 1);
        bar.setCurrentTabIndex (1, false);
        EXPECT_EQ (look().getTabButtonOverlap (24), 0);

        const auto image = bar.snapshot();
        auto* front = bar.getTabButton (1);
        auto* back = bar.getTabButton (0);
        // The front tab must show the accent and the back one the base colour, overriding the
        // grey. The front must carry more than 5 near-black pixels of text, and no near-white
        // pixel may appear anywhere.
        EXPECT_TRUE (paint::near (image.getPixelAt (front->getX() + 3, 12), Look::accentColour));
        EXPECT_TRUE (paint::near (image.getPixelAt (back->getX() + 3, 12), Look::baseColour));
        EXPECT_GT (paint::count (image.getClippedImage (front->getBounds()), juce::Colours::black, 40), 5);
        EXPECT_EQ (paint::count (image, juce::Colours::white, 40), 0);
    }

    TEST (TarnyLookTables, aHeaderColumnIsItsNameOnlyWithoutASortArrow)
    {
        // A 150 × 24 header with one column of width 150, called "Name", either unsorted or sorted
        // ascending.
        auto header = [] (bool sorted)
        {
            Looked<juce::TableHeaderComponent> h;
            h.addColumn ("Name", 1, 150);
            h.setBounds (0, 0, 150, 24);
            if (sorted)
                h.setSortColumnId (1, true);
            return h.snapshot();
        };

        const auto plain = header (false), sorted = header (true);
        // (100, 12) lies right of the name and serves as the background colour. Ink within 4 of it
        // in the left 60 × 22 shows that the name is drawn. Equal counts of pure black and equal
        // overall brightness show that sorting adds no arrow.
        EXPECT_FALSE (paint::inkBounds (plain.getClippedImage ({ 0, 0, 60, 22 }), plain.getPixelAt (100, 12), 4).isEmpty());
        EXPECT_EQ (paint::count (plain, juce::Colours::black, 0), paint::count (sorted, juce::Colours::black, 0));
        EXPECT_FLOAT_EQ (paint::brightness (plain, plain.getBounds()), paint::brightness (sorted, sorted.getBounds()));
    }

    TEST (TarnyLookPropertyPanels, aRowsControlTakesItsRightThird)
    {
        // Both rows agree with w = width / 3 rounded down and x = width − w: 200 gives 66 and 134,
        // and 100 gives 33 and 67.
        for (auto [width, x, w] : { std::tuple { 200, 134, 66 }, std::tuple { 100, 67, 33 } })
        {
            juce::Value value;
            // A single-line text row that takes at most 20 characters.
            Looked<juce::TextPropertyComponent> row (value, "name", 20, false);
            row.setBounds (0, 0, width, 24);
            // The editor must be the row's only child, so index 0 refers to it.
            ASSERT_EQ (row.getNumChildComponents(), 1);
            EXPECT_EQ (row.getChildComponent (0)->getBounds(), juce::Rectangle<int> (x, 0, w, 24)) << width;
        }
    }

    TEST (TarnyLookPropertyPanels, anOpenSectionShowsAMinusAndAClosedOneAPlus)
    {
        // The sign is the first glyph: a plus is as tall as it is wide, a minus flat.
        auto signHeight = [] (bool open)
        {
            // Black background, so the sign's ink is anything not black.
            auto image = paint::filled (200, 24, juce::Colours::black);
            {
                juce::Graphics g (image);
                // The name is "Oversampling", the header is 200 × 24, and only the open flag
                // varies.
                look().drawPropertyPanelSectionHeader (g, "Oversampling", open, 200, 24);
            }
            // The bottom row must be within 140 of white at x 100.
            EXPECT_TRUE (paint::near (image.getPixelAt (100, 23), juce::Colours::white, 140)) << open;   // the underline
            // Only the left 9 × 22 strip is measured, so only the sign counts: a minus may be at
            // most 2 pixels tall and a plus at least 4.
            return paint::inkBounds (image.getClippedImage ({ 0, 0, 9, 22 }), juce::Colours::black, 60).getHeight();
        };

        EXPECT_LE (signHeight (true), 2);
        EXPECT_GE (signHeight (false), 4);
    }

    TEST (TarnyLookPropertyPanels, aRowsNameStaysLeftOfItsControl)
    {
        juce::Value value;
        // A name longer than the space left of the control.
        Looked<juce::TextPropertyComponent> row (value, "a rather long name for a row", 20, false);
        row.setBounds (0, 0, 150, 24);
        // The control is hidden, so any ink in the snapshot comes from the name.
        row.getChildComponent (0)->setVisible (false);

        const auto ink = paint::inkBounds (row.snapshot().getClippedImage ({ 0, 0, 150, 20 }), juce::Colours::transparentBlack);
        EXPECT_FALSE (ink.isEmpty());
        // With the rule above, the control of a 150-wide row starts at 150 − 50 = 100, and the
        // name's ink must end there or before.
        EXPECT_LE (ink.getRight(), 100);
    }
}
