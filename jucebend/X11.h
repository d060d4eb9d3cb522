#pragma once

// JUCE's X11 internals: its table of Xlib's functions (X11Symbols, loaded at run time), its
// display lock and atoms, with Xlib's own declarations. Include this before any JUCE header.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "jucebend/JuceVersion.h"

namespace jucebend::x11
{
    using NextEvent = juce::X11Symbols::XNextEvent;

    /** Has JUCE read every event of its display connection through `reader`, which calls
        `replaced`, the reader it stands for (set before `reader` is in place; left as it is
        when `reader` was in place already). JUCE calls Xlib's XNextEvent through its table
        of Xlib's functions, on the thread that dispatches its events, under its display
        lock, which this takes. */
    inline void readEventsThrough (NextEvent reader, NextEvent& replaced)
    {
        const juce::XWindowSystemUtilities::ScopedXLock xLock;
        auto* x = juce::X11Symbols::getInstance();
        if (x->xNextEvent != reader)
        {
            replaced = x->xNextEvent;
            x->xNextEvent = reader;
        }
    }
}
