#pragma once

// A host's drop-down menu over part of a plug-in's editor, as the X server sees one: a window
// of the host's own connection, placed by the host (override-redirect), in a colour no skin
// has; and the screen read back where it is or was. Xlib's header defines names GoogleTest
// uses: include this after GoogleTest.
#include "HostWindow.h"

#include <X11/Xutil.h>

/** How many pixels of the screen's `area` show `colour` (0xRRGGBB on a 24-bit screen); -1
    when the screen cannot be read there. */
inline int countPixels (Display* display, ScreenArea area, unsigned long colour)
{
    auto* shot = XGetImage (display, DefaultRootWindow (display), area.x, area.y, (unsigned int) area.width,
                            (unsigned int) area.height, AllPlanes, ZPixmap);
    if (shot == nullptr)
        return -1;
    int count = 0;
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
            count += (XGetPixel (shot, x, y) & 0xffffff) == colour ? 1 : 0;
    XDestroyImage (shot);
    return count;
}

struct HostMenu
{
    static constexpr unsigned long colour = 0xff00ff;

    /** Shown over `area` once this returns: the server has drawn it. */
    HostMenu (Display* d, ScreenArea a) : display (d), area (a)
    {
        XSetWindowAttributes attributes {};
        attributes.override_redirect = True;
        attributes.background_pixel = colour;
        window = XCreateWindow (display, DefaultRootWindow (display), area.x, area.y, (unsigned int) area.width,
                                (unsigned int) area.height, 0, CopyFromParent, InputOutput, CopyFromParent,
                                CWOverrideRedirect | CWBackPixel, &attributes);
        XMapRaised (display, window);
        XSync (display, False);
    }

    ~HostMenu() { close(); }

    HostMenu (const HostMenu&) = delete;
    HostMenu& operator= (const HostMenu&) = delete;

    /** Once this returns the server has sent the windows beneath the exposes for what it
        covered. */
    void close()
    {
        if (window == 0)
            return;
        XDestroyWindow (display, window);
        XSync (display, False);
        window = 0;
    }

    /** How many of its pixels show where it is or was. */
    int pixelsShown() const { return countPixels (display, area, colour); }

    Display* display;
    ScreenArea area;
    ::Window window = 0;
};
