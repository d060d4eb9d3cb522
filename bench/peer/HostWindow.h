#pragma once

#include <X11/Xlib.h>

namespace peer
{
    /** The host's window for an editor: the whole screen, so that the largest editor fits,
        mapped, and placed by the program rather than a window manager, so that the editor's
        pixels are where it says. */
    inline Window makeHostWindow (Display* display)
    {
        XSetWindowAttributes attributes {};
        attributes.override_redirect = True;
        attributes.background_pixel = BlackPixel (display, DefaultScreen (display));

        const int screen = DefaultScreen (display);
        const Window window = XCreateWindow (display, DefaultRootWindow (display), 0, 0, (unsigned) DisplayWidth (display, screen),
                                             (unsigned) DisplayHeight (display, screen), 0,
                                             CopyFromParent, InputOutput, CopyFromParent,
                                             CWOverrideRedirect | CWBackPixel, &attributes);
        XMapWindow (display, window);
        XSync (display, False);
        return window;
    }
}
