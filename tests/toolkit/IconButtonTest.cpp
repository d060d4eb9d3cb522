// Icon buttons painted headless: the colour of the icon in each state.
#include "PaintSupport.h"

#include "toolkit/IconButton.h"
#include "toolkit/TarnyLook.h"

#include <gtest/gtest.h>

namespace
{
    using Look = TarnyLook;

    TEST (IconButton, isNamedAfterItsIconUnlessNamedOtherwise)
    {
        EXPECT_EQ (IconButton ("power").getName(), juce::String ("power"));
        EXPECT_EQ (IconButton ("power", "mute").getName(), juce::String ("mute"));
    }

    enum class State { off, on, hover, hoverOn, down, disabled };

    struct ColourCase
    {
        State state;
        juce::Colour shown;                 // the colour of the icon
        std::vector<juce::Colour> absent;   // colours of other states that must not show
    };

    const char* const stateNames[] = { "off", "on", "hover", "hoverOn", "down", "disabled" };

    void PrintTo (const ColourCase& c, std::ostream* os) { *os << stateNames[(int) c.state]; }

    /** A 48 × 48 button with a large, solid icon, put into the state and painted. */
    juce::Image paintIn (State state, IconButton& button)
    {
        button.setBounds (0, 0, 48, 48);

        switch (state)
        {
            case State::off:      break;
            case State::on:       button.setToggleStateAndRefresh (true); break;
            case State::hover:    button.setState (juce::Button::buttonOver); break;
            case State::hoverOn:  button.setToggleStateAndRefresh (true); button.setState (juce::Button::buttonOver); break;
            case State::down:     button.setState (juce::Button::buttonDown); break;
            case State::disabled: button.setActive (false); break;
        }

        return button.createComponentSnapshot (button.getLocalBounds());
    }

    class IconButtonColours : public ::testing::TestWithParam<ColourCase> {};

    TEST_P (IconButtonColours, showTheStateOnThePaintedIcon)
    {
        IconButton button ("user");
        const auto image = paintIn (GetParam().state, button);

        // Under the mouse the box takes the hover wash, blended as the renderer blends it.
        const auto state = GetParam().state;
        auto washed = [] (juce::Colour wash)
        {
            juce::Image pixel (juce::Image::RGB, 1, 1, true);
            juce::Graphics g (pixel);
            g.fillAll (Look::baseColour);
            g.fillAll (wash);
            return pixel.getPixelAt (0, 0);
        };
        const auto background = state == State::disabled ? Look::baseColour.overlaidWith (Look::shadeColour)
                              : state == State::hover || state == State::hoverOn ? washed (Look::hoverColour)
                                                                                 : Look::baseColour;
        EXPECT_TRUE (paint::near (paint::dominant (image, background), GetParam().shown))
            << paint::dominant (image, background).toDisplayString (true);
        EXPECT_GT (paint::count (image, GetParam().shown), 100);
        // Anti-aliased edges come near another state's colour in a few pixels at most.
        for (auto colour : GetParam().absent)
            EXPECT_LT (paint::count (image, colour), 10) << colour.toDisplayString (true);
    }

    const auto white = Look::textColour, accent = Look::accentColour, light = Look::lightColour;

    INSTANTIATE_TEST_SUITE_P (States, IconButtonColours, ::testing::Values (
        ColourCase { State::off, white, { accent, light } },
        ColourCase { State::on, accent, { white, light } },
        // Under the mouse the icon keeps its colour (grey would read as disabled); the box lights up.
        ColourCase { State::hover, white, { accent, light } },
        ColourCase { State::hoverOn, accent, { white, light } },
        ColourCase { State::down, accent, { white, light } },
        // Shaded and never lit, whatever the mouse does.
        ColourCase { State::disabled, white.overlaidWith (Look::shadeColour), { white, light, accent } }),
        [] (const auto& info) { return std::string (stateNames[(int) info.param.state]); });

    TEST (IconButton, inactiveIsDimmedAndLetsClicksThrough)
    {
        IconButton button ("gear");
        button.setActive (false);

        EXPECT_FALSE (button.isEnabled());
        EXPECT_NEAR (button.getAlpha(), 0.3f, 0.005f);   // kept in 8 bits
        bool self = true, children = true;
        button.getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self);
        EXPECT_FALSE (children);

        button.setActive (true);
        EXPECT_TRUE (button.isEnabled());
        EXPECT_EQ (button.getAlpha(), 1.0f);
        button.getInterceptsMouseClicks (self, children);
        EXPECT_TRUE (self && children);
    }

    TEST (IconButton, anUnknownIconShowsOnlyTheBox)
    {
        IconButton button ("gear");
        button.setIcon ("no such icon");
        const auto image = paintIn (State::off, button);

        EXPECT_EQ (paint::count (image, Look::textColour, 8), 0);
        EXPECT_GT (paint::count (image, Look::baseColour), 48 * 20);
    }

    TEST (IconButton, aNewIconChangesTheShape)
    {
        IconButton button ("gear");
        const auto gear = paintIn (State::off, button);
        button.setIcon ("close");
        const auto close = paintIn (State::off, button);

        // The gear's axle is a hole in its middle; the cross is solid there.
        EXPECT_TRUE (paint::near (gear.getPixelAt (24, 24), Look::baseColour, 8));
        EXPECT_TRUE (paint::near (close.getPixelAt (24, 24), Look::textColour, 8));
    }
}
