#pragma once

// Walking the X window tree in checks that read what a host's windows do. Xlib's macros
// (None, KeyPress, Bool) break JUCE's and GoogleTest's headers: include this after them.
#include <X11/Xlib.h>

namespace xtree
{
    /** The window's parent, or 0 when the server cannot say. */
    inline ::Window parentOf (::Display* display, ::Window window)
    {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return 0;
        if (children != nullptr)
            XFree (children);
        return parent;
    }

    /** Calls visit (child, its attributes, its left and top in the coordinates of `window`,
        its depth: 1 for a child of `window`) for every window below `window`, depth first; a
        child's own children are visited when visit returns true for it. */
    template <typename Visit>
    void forEachWindowBelow (::Display* display, ::Window window, Visit&& visit, int left = 0, int top = 0, int depth = 1)
    {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return;
        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes a;
            if (XGetWindowAttributes (display, children[i], &a) == 0)
                continue;
            if (visit (children[i], a, left + a.x, top + a.y, depth))
                forEachWindowBelow (display, children[i], visit, left + a.x, top + a.y, depth + 1);
        }
        if (children != nullptr)
            XFree (children);
    }
}
