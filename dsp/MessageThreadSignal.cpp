#include "dsp/MessageThreadSignal.h"

#include <juce_events/juce_events.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

MessageThreadSignal::MessageThreadSignal (std::function<void()> h)
    : fd (eventfd (0, EFD_CLOEXEC | EFD_NONBLOCK)), handler (std::move (h))
{
}

MessageThreadSignal::~MessageThreadSignal()
{
    listen (false);
    if (fd >= 0)
        close (fd);
}

void MessageThreadSignal::post() const noexcept
{
    // Non-blocking, and the counter is emptied by every call: the write cannot wait.
    if (fd >= 0)
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write (fd, &one, sizeof (one));
    }
}

void MessageThreadSignal::drain() const noexcept
{
    std::uint64_t count = 0;
    [[maybe_unused]] const auto bytes = read (fd, &count, sizeof (count));
}

void MessageThreadSignal::listen (bool shouldListen)
{
    // JUCE's run loop lives as long as its message manager; without one nothing would
    // ever read the descriptor.
    if (shouldListen && (fd < 0 || juce::MessageManager::getInstanceWithoutCreating() == nullptr))
        shouldListen = false;

    if (shouldListen == listening)
        return;

    listening = shouldListen;
    if (shouldListen)
    {
        drain();
        juce::LinuxEventLoop::registerFdCallback (fd, [this] (int)
        {
            drain();
            handler();
        });
    }
    else
    {
        juce::LinuxEventLoop::unregisterFdCallback (fd);
    }
}
