#pragma once

// JUCE's module headers as its plug-in wrappers' sources need them (with juce_core's native
// headers), included by each format's entry before anything else, so that the renames of
// WrapperSource.h apply to the wrapper's own code only; and the stand-ins of those renames
// that are JUCE's matter alone.
#define JUCE_CORE_INCLUDE_NATIVE_HEADERS 1
#include <juce_audio_plugin_client/juce_audio_plugin_client.h>

#include "jucebend/JuceEvents.h"

namespace jucebend
{
    /** Stands for JUCE's X11 window system where the plug-in's message thread starts: JUCE
        opens the display there, for every instance, editor or not. The display is opened
        when an editor is first shown (the editor's window asks JUCE's window system for it),
        so a plug-in without an open editor never connects to an X server, and a server that
        goes away cannot take the host down with it. */
    struct NoDisplayYet
    {
        static void getInstance() noexcept {}
    };
}

namespace juce
{
    /** Stands for JUCE's dispatch of the next message where the wrapper's message thread
        loops on it (and sleeps a millisecond whenever it finds nothing). Defined by the
        plug-in (plugin/WrapperRuntime.h): on that thread it sleeps until there is work
        (QuietMessageLoop.h); on a host's thread that JUCE made the message thread while an
        LV2 editor is open, the host's idle calls it, and it is JUCE's own. */
    bool dispatchNextMessageOrSleep (bool returnIfNoPendingMessages);
}
