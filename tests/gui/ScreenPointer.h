#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

struct _XDisplay;

/** The real pointer and keyboard of the test display, moved, pressed and typed on through
    the XTest extension (as a user would), and the real screen, read back as an image. Each call flushes to
    the server; the caller then lets JUCE's message loop take the events in. */
class ScreenPointer
{
public:
    ScreenPointer();
    ~ScreenPointer();

    bool isConnected() const noexcept { return display != nullptr; }

    void moveTo (juce::Point<int> screenPosition);
    void press (int button = 1);
    void release (int button = 1);

    /** Types a key as the keyboard would: the modifiers go down, the key is pressed and
        released, the modifiers come up. `keySym` is an X key symbol (XK_...). */
    void typeKey (unsigned long keySym, bool ctrl = false, bool shift = false);

    /** The screen's pixels in the area, opaque. */
    juce::Image grab (juce::Rectangle<int> screenArea);

private:
    _XDisplay* display = nullptr;
};
