#pragma once

// A window of a host's for an editor, on the X display that DISPLAY names: the parent an
// LV2 UI (ui:parent) or a VST3 editor (IPlugView::attached) is embedded in. Xlib's header
// defines names GoogleTest uses: include this after GoogleTest.
#include <X11/Xlib.h>

struct HostWindow
{
    HostWindow() : display (XOpenDisplay (nullptr))
    {
        if (display == nullptr)
            return;
        // Placed by the test: a window manager would wait for it to be placed by hand. Black,
        // so that what shows in it is the editor's own drawing, not what was there before.
        XSetWindowAttributes attributes {};
        attributes.override_redirect = True;
        attributes.background_pixel = BlackPixel (display, DefaultScreen (display));
        window = XCreateWindow (display, DefaultRootWindow (display), 0, 0, 1200, 800, 0, CopyFromParent,
                                InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
        XMapWindow (display, window);
        XSync (display, False);
    }

    ~HostWindow()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    HostWindow (const HostWindow&) = delete;
    HostWindow& operator= (const HostWindow&) = delete;

    /** Whether a window of the editor shows inside it. */
    bool showsAnEditor() const
    {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        bool shows = false;
        if (XQueryTree (display, window, &root, &parent, &children, &count) != 0)
        {
            for (unsigned int i = 0; i < count && ! shows; ++i)
            {
                XWindowAttributes attributes;
                shows = XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable;
            }
            if (children != nullptr)
                XFree (children);
        }
        return shows;
    }

    Display* display;
    ::Window window = 0;
};
