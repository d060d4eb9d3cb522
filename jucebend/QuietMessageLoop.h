#pragma once

// The plug-in's message thread sleeping until there is work. JUCE's own loop looks at its
// queue and sleeps a millisecond when it finds nothing: a thousand wake-ups a second, for
// as long as a host keeps the plug-in loaded, editor or not, audio or not.
#include "jucebend/JuceEvents.h"

#include <poll.h>

#include <vector>

namespace jucebend
{
    /** One turn of a message thread's loop that sleeps in poll() on every descriptor JUCE's
        run loop serves, and on a descriptor of its own that wakes it when the thread is
        asked to exit or the set of descriptors changes; JUCE's run loop then dispatches what
        is ready. Posted messages (callAsync, async updates, the calls that lock the message
        thread), timers (JUCE's timer thread posts them) and X events all arrive on those
        descriptors, so each is handled as soon as it comes and an idle thread never wakes.
        X events that Xlib read while JUCE waited for a reply are handed to JUCE before it
        sleeps (x11::readHeldEvents): the connection's descriptor has nothing to say of them.
        Before it sleeps, the repaint timers of windows with nothing to paint rest, and with
        no timer running JUCE's timer thread is let go (beforeMessageThreadSleeps): they
        would wake it at the screen's rate and ten times a second.

        Registered descriptors are waited on for input, as JUCE registers all of its own.
        It hears of changes to them between attach() and detach(): JUCE's run loop keeps its
        listeners without a lock, so call those while no other thread uses JUCE. */
    class QuietMessageLoop final : private juce::Thread::Listener,
                                   private runLoop::Listener
    {
    public:
        QuietMessageLoop();
        ~QuietMessageLoop() override;

        QuietMessageLoop (const QuietMessageLoop&) = delete;
        QuietMessageLoop& operator= (const QuietMessageLoop&) = delete;

        /** Starts and stops hearing of descriptors JUCE's run loop adds or removes (JUCE's
            message manager must exist). */
        void attach() { runLoop::addListener (*this); }
        void detach() { runLoop::removeListener (*this); }

        /** Called on `thread`, JUCE's message thread, in place of
            dispatchNextMessageOnSystemQueue (true): returns once it has dispatched something
            or the thread is asked to exit. True then, so that a caller that would sleep
            after finding nothing does not. */
        bool dispatchNext (juce::Thread& thread);

    private:
        /** False when it woke for its own descriptor (or a signal) and not for JUCE's. */
        bool sleepUntilReady();
        void wake() noexcept;

        void exitSignalSent() override { wake(); }
        void descriptorsChanged() override { wake(); }

        const int wakeUp;
        std::vector<pollfd> descriptors;
    };
}
