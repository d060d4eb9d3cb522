// Reaches JUCE's window system, its table of Xlib's functions and its run loop's callbacks,
// all internal to JUCE: JUCE gives no call that reads what Xlib holds.
#include "jucebend/X11.h"
#include "jucebend/XEventQueue.h"

#include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace
{
    /** JUCE's display connection, on JUCE's message thread where JUCE has one; else none. */
    ::Display* juceDisplay()
    {
        if (! juce::MessageManager::existsAndIsCurrentThread())
            return nullptr;
        auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
        return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    }
}

bool jucebend::x11::readHeldEvents()
{
    auto* display = juceDisplay();
    if (display == nullptr)
        return false;

    int connection = -1;
    {
        const juce::XWindowSystemUtilities::ScopedXLock xLock;
        auto* x = juce::X11Symbols::getInstance();
        if (x->xEventsQueued (display, QueuedAlready) <= 0)
            return false;
        connection = x->xConnectionNumber (display);
    }
    // JUCE's reader reads until Xlib holds nothing more, taking the lock around each read.
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (connection);
    return true;
}

bool jucebend::x11::readEventsSentSoFar()
{
    auto* display = juceDisplay();
    if (display == nullptr)
        return false;
    {
        const juce::XWindowSystemUtilities::ScopedXLock xLock;
        juce::X11Symbols::getInstance()->xSync (display, False);
    }
    return readHeldEvents();
}
