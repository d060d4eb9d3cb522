// The tests' message loop reaches into JUCE's X connection through jucebend/, as the
// plug-in's loops do.
#include "jucebend/X11.h"
#include "jucebend/XEventQueue.h"

#include "MessagePump.h"

bool MessagePump::dispatchHeldWindowEvents()
{
    return jucebend::x11::readHeldEvents();
}

void MessagePump::syncWithDisplay()
{
    // What is pending may send requests of its own.
    while (dispatchNext()) {}

    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr)
    {
        // The reply comes after every event the server sent before it, all of which Xlib
        // reads and holds.
        juce::XWindowSystemUtilities::ScopedXLock lock;
        juce::X11Symbols::getInstance()->xSync (display, False);
    }

    while (dispatchNext()) {}
}
