#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

struct _XDisplay;

/** The real pointer and keyboard of the test display, moved, pressed and typed on through
    the XTest extension (as a user would), and the real screen, read back as an image. Each
    call flushes to the server; the caller then lets JUCE's message loop take the events in,
    and waits for JUCE to show it has seen each one (a press: the component's
    isMouseButtonDown) before it sends the next that depends on it. */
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

    /** Puts the pointer on the point of the component and runs the message loop until JUCE
        has seen it there, which also waits for the window to be mapped where JUCE thinks;
        false if that has not happened within ten seconds. */
    bool pointAt (juce::Component& c, juce::Point<int> local);
    bool pointAt (juce::Component& c) { return pointAt (c, c.getLocalBounds().getCentre()); }

    /** The screen's pixels in the area, opaque. */
    juce::Image grab (juce::Rectangle<int> screenArea);

    /** Whether the screen shows the component as its window paints it now (every pixel within
        `tolerance` per channel). A window JUCE shows may not have been painted on the screen
        yet: wait for this before reading a colour as the one the component has. */
    bool showsAsPainted (juce::Component& c, int tolerance = 4);

private:
    _XDisplay* display = nullptr;
};
