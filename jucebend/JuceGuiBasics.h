#pragma once

// What the plug-in needs of JUCE's GUI basics module that JUCE keeps to itself. The module is
// compiled here (JuceGuiBasics.cpp, in place of JUCE's own copy of juce_gui_basics.cpp), so
// that this can reach its private window class.
#include "jucebend/JuceVersion.h"

namespace jucebend
{
    /** JUCE's windows on Linux repaint from a timer each, at the screen's refresh rate (100 Hz
        where the screen reports none), for as long as the window exists: each round looks
        for regions waiting to be painted, and three seconds after the last paint lets the
        window's image go. Nothing else wakes JUCE to paint a region: a repaint only adds
        it to the window's list. */
    namespace repaintTimers
    {
        /** Stops the timer of every window that has nothing to paint (no region waiting, no
            image of the screen's in flight, nobody following its rounds, its image let go),
            and starts it again for one that has. JUCE's message thread, between two
            messages, before its loop sleeps: whatever asked for a repaint since has run on
            that thread before, so the region it added is found here. Does nothing where JUCE
            has made no desktop (an instance without an editor makes no display). */
        void restWhereIdle();
    }
}
