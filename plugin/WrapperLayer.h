#pragma once

// What each format's entry (Lv2Entry.cpp, Vst3Entry.cpp) puts in place of names in JUCE's
// wrapper source, which it compiles itself instead of JUCE's own copy
// (jucebend/WrapperSource.h):
//
//   #include "plugin/WrapperLayer.h"
//   #include "jucebend/<FORMAT>Wrapper.h"
//   #include "plugin/WrapperRuntime.h"
#include "jucebend/WrapperHeaders.h"

#include "frame/MessageThreadLock.h"

#include <memory>

namespace etork
{
    /** Held by every object of JUCE's wrappers that needs JUCE running (instances, editors,
        factories, the description pass), in place of JUCE's own initialiser.

        JUCE counts its users in a plain int and starts and stops the plug-in's message
        thread separately from that count: when hosts make and delete instances on several
        threads at once, an update of the count is lost and JUCE shuts down under living
        instances, or the message thread is stopped and started again while JUCE stays up
        (and from then on no message is posted). Here one process-wide count, changed under
        a lock, starts JUCE and the message thread together for the first user and stops
        both for the last. Never waits for the message thread while holding the lock. */
    class PluginRuntime
    {
    public:
        PluginRuntime();
        ~PluginRuntime();

        PluginRuntime (const PluginRuntime&) = delete;
        PluginRuntime& operator= (const PluginRuntime&) = delete;

        /** While one lives on a thread, a runtime started there starts JUCE alone: JUCE's
            build-time description of the LV2 plug-in makes a processor and an editor on its
            own thread, which must stay JUCE's message thread. */
        struct Describing
        {
            Describing() noexcept;
            ~Describing();
        };
    };

    /** JUCE's processor creation with the plug-in's message thread held still: JUCE writes
        process-wide notes of the format being created before it calls createPluginFilter,
        so two host threads creating at once would race. */
    inline std::unique_ptr<juce::AudioProcessor> createProcessorOfType (juce::AudioProcessor::WrapperType type)
    {
        const MessageThreadLock messageThreadStill;
        return juce::createPluginFilterOfType (type);
    }
}

// JUCE's MessageManagerLock, which the wrapper takes on hosts' threads, stands for
// MessageThreadLock (frame/MessageThreadLock.h), as in the plug-in's own code: JUCE's may
// touch a waiting thread's stack after letting it go.
