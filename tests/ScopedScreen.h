#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Makes JUCE see one display of the given size for the scope (the tests run without one),
    with a work area that leaves out a panel along the top, as desktops have; the displays
    JUCE saw before come back at the end. */
class ScopedScreen
{
public:
    ScopedScreen (int width, int height, int panelHeight = 0)
        : displays (const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays())),
          saved (displays.displays)
    {
        juce::Displays::Display display;
        display.isMain = true;
        display.totalArea = { width, height };
        display.userArea = display.totalArea.withTrimmedTop (panelHeight);
        display.scale = 1.0;
        display.dpi = 96.0;
        displays.displays = { display };
    }

    ~ScopedScreen() { displays.displays = saved; }

    juce::Rectangle<int> getWorkArea() const { return displays.displays.getReference (0).userArea; }

private:
    juce::Displays& displays;
    juce::Array<juce::Displays::Display> saved;

    JUCE_DECLARE_NON_COPYABLE (ScopedScreen)
};
