#include "jucebend/QuietMessageLoop.h"
#include "jucebend/XEventQueue.h"

#include "jucebend/BeforeSleep.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace jucebend
{
    QuietMessageLoop::QuietMessageLoop() : wakeUp (eventfd (0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

    QuietMessageLoop::~QuietMessageLoop()
    {
        if (wakeUp >= 0)
            close (wakeUp);
    }

    bool QuietMessageLoop::dispatchNext (juce::Thread& thread)
    {
        if (wakeUp < 0) // no descriptor of its own: JUCE's way
            return juce::dispatchNextMessageOnSystemQueue (true);

        thread.addListener (this);
        for (;;)
        {
            // Emptied before looking, so that a wake-up sent after the look is kept.
            uint64_t count = 0;
            [[maybe_unused]] const auto bytes = read (wakeUp, &count, sizeof (count));
            if (thread.threadShouldExit())
                break;
            // What the last message read while it waited for the X server would not wake it.
            if (x11::readHeldEvents())
                break;
            if (sleepUntilReady() && juce::dispatchNextMessageOnSystemQueue (true))
                break;
        }
        thread.removeListener (this);
        return true;
    }

    bool QuietMessageLoop::sleepUntilReady()
    {
        descriptors.assign (1, { wakeUp, POLLIN, 0 });
        for (const int fd : runLoop::descriptors())
            descriptors.push_back ({ fd, POLLIN, 0 });

        // Between two messages, before the thread may sleep.
        beforeMessageThreadSleeps();

        const int ready = poll (descriptors.data(), (nfds_t) descriptors.size(), -1);
        if (ready < 0 && errno != EINTR)
        {
            juce::Thread::sleep (1); // cannot wait: JUCE's millisecond rather than a busy loop
            return true;
        }
        if (ready <= 0)
            return false;
        for (size_t i = 1; i < descriptors.size(); ++i)
            if (descriptors[i].revents != 0)
                return true;
        return false;
    }

    void QuietMessageLoop::wake() noexcept
    {
        const uint64_t one = 1;
        [[maybe_unused]] const auto bytes = write (wakeUp, &one, sizeof (one));
    }
}
