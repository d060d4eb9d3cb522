#pragma once

// Parameter controls driven by synthetic mouse events inside a stand-in for the editor.
#include "../model/ParameterTestSupport.h"

#include "MessagePump.h"
#include "model/LockSource.h"
#include "model/ParameterGroup.h"
#include "toolkit/ParameterSlider.h"

#include <gtest/gtest.h>

namespace slidertest
{
    using juce::ModifierKeys;
    using Pt = juce::Point<float>;

    constexpr int left = ModifierKeys::leftButtonModifier;
    constexpr int right = ModifierKeys::rightButtonModifier;
    constexpr int shift = ModifierKeys::shiftModifier;
    constexpr int command = ModifierKeys::commandModifier;   // Ctrl here

    /** Stands for the editor: hands out an undo history and a processing lock, and is the
        parameter group of its controls (showing readouts when asked). */
    struct EditorStandIn : paramtest::HistoryHost, LockSource, ParameterGroup
    {
        juce::CriticalSection& getLock() override { return lock; }
        bool isShowingReadouts() override { return readouts; }

        juce::CriticalSection lock;
        bool readouts = false;
    };

    /** Mouse gestures on one slider, as JUCE would deliver them. */
    struct SliderDriver
    {
        explicit SliderDriver (ParameterSlider& s) : target (s) {}

        juce::MouseEvent event (Pt pos, Pt down, int mods, int clicks = 1)
        {
            const auto now = juce::Time::getCurrentTime();
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, ModifierKeys (mods),
                                     1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now, down, now, clicks,
                                     pos != down);
        }

        /** Press at `from`, drag through `via` to `to`, release there (JUCE's release
            carries the buttons that were down). */
        void drag (Pt from, std::initializer_list<Pt> via, int mods, int button = left)
        {
            target.mouseDown (event (from, from, mods | button));
            Pt last = from;
            for (auto p : via)
                target.mouseDrag (event (last = p, from, mods | button));
            target.mouseUp (event (last, from, mods | button));
        }

        void click (int mods = 0, int button = left) { drag ({ 10, 10 }, {}, mods, button); }

        void doubleClick (int mods = 0)
        {
            const Pt at { 10, 10 };
            for (int n = 1; n <= 2; ++n)
            {
                target.mouseDown (event (at, at, mods | left, n));
                target.mouseUp (event (at, at, mods | left, n));
            }
            target.mouseDoubleClick (event (at, at, mods | left, 2));
        }

        void wheel (float deltaY, int mods = 0, float deltaX = 0.0f)
        {
            juce::MouseWheelDetails w {};
            w.deltaX = deltaX;
            w.deltaY = deltaY;
            target.mouseWheelMove (event ({ 10, 10 }, { 10, 10 }, mods), w);
        }

        /** Types the text into the open text editor and presses Return. */
        void enter (const juce::String& text)
        {
            auto* editor = target.getCurrentTextEditor();
            ASSERT_NE (editor, nullptr);
            editor->setText (text, false);
            editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            // The editor posts its Return to itself.
            EXPECT_TRUE (MessagePump::runUntil ([this] { return ! target.isBeingEdited(); }));
        }

        /** Double-clicks, types the text into the editor that opens and presses Return. */
        void type (const juce::String& text)
        {
            doubleClick();
            enter (text);
        }

        ParameterSlider& target;
    };

    /** A slider 100 x 20 inside the editor stand-in. */
    struct SliderFixture : SliderDriver
    {
        explicit SliderFixture (Parameter& p, const juce::String& label = {})
            : SliderDriver (slider), slider (&p, label, false)
        {
            host.setSize (200, 100);
            slider.setBounds (0, 0, 100, 20);
            host.addAndMakeVisible (slider);
        }

        VEXOHistory& history() { return host.history; }

        EditorStandIn host;
        ParameterSlider slider;
    };
}
