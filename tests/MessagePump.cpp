// The one place where the tests' message loop reaches into JUCE's X connection, through the
// header JUCE's own modules use for it.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include "MessagePump.h"

namespace
{
    ::Display* juceDisplay()
    {
        auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
        return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    }
}

bool MessagePump::dispatchHeldWindowEvents()
{
    bool held = false;

    if (auto* display = juceDisplay())
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        held = juce::X11Symbols::getInstance()->xEventsQueued (display, QueuedAlready) > 0;
    }

    // The callbacks JUCE runs when a socket is readable, for every one: JUCE's own for its
    // display dispatches what Xlib holds, and a hosted plug-in's (registered with this loop
    // through the host's run loop) does the same for the plug-in's own connection, whose
    // queue cannot be seen from here. Each does nothing when there is nothing to read.
    for (const auto fd : juce::LinuxEventLoopInternal::getRegisteredFds())
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);

    return held;
}

void MessagePump::syncWithDisplay()
{
    // What is pending may send requests of its own.
    while (dispatchNext()) {}

    if (auto* display = juceDisplay())
    {
        // The reply comes after every event the server sent before it, all of which Xlib
        // reads and holds.
        juce::XWindowSystemUtilities::ScopedXLock lock;
        juce::X11Symbols::getInstance()->xSync (display, False);
    }

    while (dispatchNext()) {}
}
