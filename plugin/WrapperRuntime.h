#pragma once

// The definitions of PluginRuntime and dispatchNextMessageOrSleep (WrapperLayer.h).
// Included once per plug-in binary, by JuceWrapperSource.h after JUCE's wrapper source: they
// need JUCE's plug-in message thread, which that source defines.
#include "plugin/WrapperLayer.h"
#include "plugin/HostCalls.h"
#include "plugin/QuietMessageLoop.h"

#include <mutex>
#include <optional>

namespace etork
{
    namespace runtime
    {
        inline thread_local bool describing = false;

        /** The loop of the plug-in's message thread. Never destroyed, like the state below:
            the thread may outlive everything else in a host that exits with instances alive. */
        inline QuietMessageLoop& messageLoop()
        {
            static auto* loop = new QuietMessageLoop;
            return *loop;
        }

        /** JUCE and the message thread, up while the runtime has users. */
        struct Running
        {
            juce::ScopedJuceInitialiser_GUI juce;
            std::optional<juce::SharedResourcePointer<juce::MessageThread>> messageThread; // stopped before JUCE

            Running()
            {
                if (describing)
                    return;
                // While no other thread uses JUCE (see QuietMessageLoop::attach).
                messageLoop().attach();
                messageThread.emplace();
            }

            ~Running()
            {
                if (! messageThread)
                    return;
                messageThread.reset();
                messageLoop().detach();
            }
        };

        struct State
        {
            std::mutex lock;
            int users = 0;
            std::optional<Running> running;
        };

        /** Never destroyed: a host may exit with instances alive, whose threads must not
            meet a JUCE shut down by a static destructor. */
        inline State& state()
        {
            static auto* s = new State;
            return *s;
        }
    }

    inline PluginRuntime::PluginRuntime()
    {
        auto& s = runtime::state();
        const std::lock_guard<std::mutex> guard (s.lock);
        if (s.users++ == 0)
            s.running.emplace();
    }

    inline PluginRuntime::~PluginRuntime()
    {
        auto& s = runtime::state();
        const std::lock_guard<std::mutex> guard (s.lock);
        if (--s.users == 0)
            s.running.reset();
    }

    inline PluginRuntime::Describing::Describing() noexcept { runtime::describing = true; }
    inline PluginRuntime::Describing::~Describing() { runtime::describing = false; }
}

// Every static object of the library (JUCE's and ours) is registered for destruction at exit,
// or when the library is unloaded, through __cxa_atexit; the link renames those calls to this
// one (-Wl,--wrap=__cxa_atexit). Each registration is followed by one of refusing host calls
// (HostCall), and registrations run in reverse order: whenever the first of these objects is
// destroyed, host calls are refused and the ones inside have been waited for. A handler
// registered once would miss the objects first made after it (a function's static object is
// made when the function first runs).
extern "C" int __real___cxa_atexit (void (*destroy) (void*), void* object, void* library);

extern "C" int __wrap___cxa_atexit (void (*destroy) (void*), void* object, void* library)
{
    const int result = __real___cxa_atexit (destroy, object, library);
    if (result == 0)
        __real___cxa_atexit ([] (void*) { etork::HostCall::refuseFromNowOn(); }, nullptr, library);
    return result;
}

bool juce::dispatchNextMessageOrSleep (bool returnIfNoPendingMessages)
{
    // Told apart by the calling thread: the wrapper's own message thread, or a host's.
    auto* thread = dynamic_cast<MessageThread*> (Thread::getCurrentThread());
    if (thread != nullptr && returnIfNoPendingMessages)
        return etork::runtime::messageLoop().dispatchNext (*thread);
    return dispatchNextMessageOnSystemQueue (returnIfNoPendingMessages);
}
