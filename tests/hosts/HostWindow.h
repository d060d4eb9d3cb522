#pragma once

// A window of a host's for an editor, on the X display that DISPLAY names: the parent an
// LV2 UI (ui:parent) or a VST3 editor (IPlugView::attached) is embedded in. Xlib's header
// defines names GoogleTest uses: include this after GoogleTest.
#include <X11/Xlib.h>

#include "../XWindowTree.h"

/** An area of the screen, in its pixels. */
struct ScreenArea
{
    int x = 0, y = 0, width = 0, height = 0;
};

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

    /** The editor's window in it, in the screen's pixels (the host's window lies at the
        screen's top left corner): its first child that shows; empty until one does. */
    ScreenArea editorArea() const
    {
        ScreenArea found;
        xtree::forEachWindowBelow (display, window, [&found] (::Window, const XWindowAttributes& a, int left, int top, int)
        {
            if (found.width == 0 && a.map_state == IsViewable)
                found = { left, top, a.width, a.height };
            return false;
        });
        return found;
    }

    /** Whether a window of the editor shows inside it. */
    bool showsAnEditor() const { return editorArea().width > 0; }

    Display* display;
    ::Window window = 0;
};
