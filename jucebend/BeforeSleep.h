#pragma once

// What JUCE's message thread lets go before it sleeps, wherever its loop runs: the plug-in's
// own thread (QuietMessageLoop), a host's thread in an LV2 host's idle call, or a host's
// run loop with a VST3 editor attached.
#include "jucebend/JuceVersion.h"

namespace jucebend
{
    /** Rests the repaint timers of windows with nothing to paint (and restarts one that has
        a region waiting), then lets JUCE's timer thread go if no timer runs: an open editor
        that shows nothing new then wakes nobody. JUCE's message thread, between two
        messages, once it has found nothing more to dispatch. */
    void beforeMessageThreadSleeps();
}
