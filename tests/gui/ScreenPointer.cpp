/*
 * Drives the test display's real pointer and keyboard through XTest and reads the root window's
 * pixels back as a JUCE image. The constructor opens one connection to the display that DISPLAY
 * names, and the destructor closes it. Each sending method flushes, so the server has the event
 * before the caller pumps JUCE's message loop. pointAt and showsAsPainted build on moveTo and
 * grab, retrying until JUCE and the screen agree with the component.
 */
#include "ScreenPointer.h"

#include "../MessagePump.h"
#include "../toolkit/PaintSupport.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

ScreenPointer::ScreenPointer() : display (XOpenDisplay (nullptr))
{
}

ScreenPointer::~ScreenPointer()
{
    if (display != nullptr)
        XCloseDisplay (display);
}

void ScreenPointer::moveTo (juce::Point<int> p)
{
    XTestFakeMotionEvent (display, -1, p.x, p.y, CurrentTime);
    // Without the flush the event could wait in Xlib's buffer while the message loop waits for it.
    XFlush (display);
}

void ScreenPointer::press (int button)
{
    XTestFakeButtonEvent (display, (unsigned int) button, True, CurrentTime);
    XFlush (display);
}

void ScreenPointer::release (int button)
{
    XTestFakeButtonEvent (display, (unsigned int) button, False, CurrentTime);
    XFlush (display);
}

bool ScreenPointer::pointAt (juce::Component& c, juce::Point<int> local)
{
    // Moved again on each round: a move sent before the window was mapped there went to
    // whatever was under the pointer then.
    return MessagePump::runUntil ([&]
    {
        moveTo (c.localPointToGlobal (local));
        // Each round gives JUCE 20 ms to take the motion in; runUntil gives up after 10000 ms.
        MessagePump::run (20);
        return c.isMouseOver (true);
    }, 10000);
}

void ScreenPointer::typeKey (unsigned long keySym, bool ctrl, bool shift)
{
    const auto code = [this] (KeySym sym) { return XKeysymToKeycode (display, sym); };
    juce::Array<KeyCode> modifiers;
    if (ctrl)
        modifiers.add (code (XK_Control_L));
    if (shift)
        modifiers.add (code (XK_Shift_L));

    for (auto m : modifiers)
        XTestFakeKeyEvent (display, m, True, CurrentTime);
    XTestFakeKeyEvent (display, code (keySym), True, CurrentTime);
    XTestFakeKeyEvent (display, code (keySym), False, CurrentTime);
    // Modifiers come up in reverse order: with ctrl and shift, Ctrl and Shift go down, the key
    // goes down and up, then Shift and Ctrl come up.
    for (int i = modifiers.size(); --i >= 0;)
        XTestFakeKeyEvent (display, modifiers[i], False, CurrentTime);
    XFlush (display);
}

juce::Image ScreenPointer::grab (juce::Rectangle<int> area)
{
    // Cleared first, so a failed XGetImage returns a blank image of the area's size.
    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    auto* shot = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(),
                            (unsigned int) area.getWidth(), (unsigned int) area.getHeight(), AllPlanes, ZPixmap);
    if (shot == nullptr)
        return image;

    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto pixel = XGetPixel (shot, x, y);
            // Red, green and blue come from bits 16–23, 8–15 and 0–7 of the pixel value, so
            // 0x336699 gives (0x33, 0x66, 0x99).
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) ((pixel >> 16) & 0xff), (juce::uint8) ((pixel >> 8) & 0xff),
                                                  (juce::uint8) (pixel & 0xff)));
        }
    XDestroyImage (shot);
    return image;
}

bool ScreenPointer::showsAsPainted (juce::Component& c, int tolerance)
{
    auto& window = *c.getTopLevelComponent();
    const auto painted = window.createComponentSnapshot (window.getLocalArea (&c, c.getLocalBounds()));
    const auto shown = grab (c.getScreenBounds());
    // Both images start at 0,0, so only their sizes are compared.
    if (painted.getBounds() != shown.getBounds())
        return false;

    // The window's image starts transparent black, and the screen has no alpha.
    for (int y = 0; y < shown.getHeight(); ++y)
        for (int x = 0; x < shown.getWidth(); ++x)
            if (! paint::near (juce::Colours::black.overlaidWith (painted.getPixelAt (x, y)), shown.getPixelAt (x, y), tolerance))
                return false;
    return true;
}
