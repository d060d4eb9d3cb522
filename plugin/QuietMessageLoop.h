#pragma once

// The plug-in's message thread sleeping until there is work. JUCE's own loop looks at its
// queue and sleeps a millisecond when it finds nothing: a thousand wake-ups a second, for
// as long as a host keeps the plug-in loaded, editor or not, audio or not.
//
// Needs JUCE's events module and juce::LinuxEventLoopInternal declared first
// (<juce_events/native/juce_linux_EventLoopInternal.h>, which has no include guard: the
// VST3 wrapper includes it itself).
#include <juce_events/juce_events.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

namespace juce
{
    // JUCE's run loop: dispatches what is ready on its descriptors (juce_linux_Messaging.cpp).
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace etork
{
    /** One turn of a message thread's loop that sleeps in poll() on every descriptor JUCE's
        run loop serves, and on a descriptor of its own that wakes it when the thread is
        asked to exit or the set of descriptors changes; JUCE's run loop then dispatches what
        is ready. Posted messages (callAsync, async updates, the calls that lock the message
        thread), timers (JUCE's timer thread posts them) and X events all arrive on those
        descriptors, so each is handled as soon as it comes and an idle thread never wakes.

        Registered descriptors are waited on for input, as JUCE registers all of its own.
        It hears of changes to them between attach() and detach(): JUCE's run loop keeps its
        listeners without a lock, so call those while no other thread uses JUCE. */
    class QuietMessageLoop final : private juce::Thread::Listener,
                                   private juce::LinuxEventLoopInternal::Listener
    {
    public:
        QuietMessageLoop() : wakeUp (eventfd (0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

        ~QuietMessageLoop() override
        {
            if (wakeUp >= 0)
                close (wakeUp);
        }

        QuietMessageLoop (const QuietMessageLoop&) = delete;
        QuietMessageLoop& operator= (const QuietMessageLoop&) = delete;

        /** Starts and stops hearing of descriptors JUCE's run loop adds or removes (JUCE's
            message manager must exist). */
        void attach() { juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*this); }
        void detach() { juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (*this); }

        /** Called on `thread`, JUCE's message thread, in place of
            dispatchNextMessageOnSystemQueue (true): returns once it has dispatched something
            or the thread is asked to exit. True then, so that a caller that would sleep
            after finding nothing does not. */
        bool dispatchNext (juce::Thread& thread)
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
                if (sleepUntilReady() && juce::dispatchNextMessageOnSystemQueue (true))
                    break;
            }
            thread.removeListener (this);
            return true;
        }

    private:
        /** False when it woke for its own descriptor (or a signal) and not for JUCE's. */
        bool sleepUntilReady()
        {
            descriptors.assign (1, { wakeUp, POLLIN, 0 });
            for (const int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
                descriptors.push_back ({ fd, POLLIN, 0 });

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

        void wake() noexcept
        {
            const uint64_t one = 1;
            [[maybe_unused]] const auto bytes = write (wakeUp, &one, sizeof (one));
        }

        void exitSignalSent() override { wake(); }
        void fdCallbacksChanged() override { wake(); }

        const int wakeUp;
        std::vector<pollfd> descriptors;
    };
}
