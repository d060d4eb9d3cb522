#pragma once

#include "../frame/PresetListFixture.h"
#include "../toolkit/DragTestSupport.h"

/** The preset views' stage: the product stand-in's list in temporary preset folders, and a
    window that provides the history and the drag container to the views inside it. */
struct PresetViewFixture : PresetListFixture
{
    PresetViewFixture() { window.setSize (600, 100); }

    /** Takes a snapshot with the product in the given state. */
    void snapshotWith (const juce::String& gain)
    {
        product.state["gain"] = gain;
        list.takeSnapshot();
    }

    /** A mouse event of `eventComponent` for a press that began on `pressed`. */
    static juce::MouseEvent mouse (juce::Component& eventComponent, juce::Component& pressed,
                                   juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                                   juce::Point<float> at = {}, juce::Point<float> down = {})
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f,
                                 0.0f, 0.0f, &eventComponent, &pressed, now, down, now, 1, at != down);
    }

    DragWindow window;
};
