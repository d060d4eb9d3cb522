#pragma once

// The X events that Xlib holds for JUCE and JUCE's run loop cannot see. Without JUCE's X11
// headers (X11.h), which must come before any other of JUCE's: the entries include this after
// JUCE's wrapper sources.
#include "jucebend/JuceVersion.h"

namespace jucebend::x11
{
    /** Runs JUCE's reader of its display connection (the callback its window system
        registers with its run loop for the connection's descriptor) when Xlib holds events
        of the connection already read; true when it ran. JUCE's run loops wait for the
        descriptor to be readable, but any call that waits for a reply from the X server (a
        window destroyed, the pointer asked for, a sync) reads every event sent before the
        reply into Xlib's queue, and the descriptor then has nothing to read: an expose for
        what another program's menu covered, come while JUCE waited, stays in the queue and
        the editor keeps the menu's picture until the next event reaches the connection.
        A loop calls this before it sleeps or returns to its host.

        JUCE's message thread only; on another thread, and where JUCE has no window system
        or display (no editor was opened), it does nothing and opens no connection. */
    bool readHeldEvents();

    /** Waits until the X server has done everything JUCE's connection asked of it so far
        (a sync), and then runs JUCE's reader for every event the server had sent the
        connection by then (`readHeldEvents`): what other programs did to JUCE's windows
        before the call (a host that sized the editor's window and waited for the server)
        is known to JUCE when this returns. The same threads and conditions as
        `readHeldEvents`; true when the reader ran. */
    bool readEventsSentSoFar();
}
