#pragma once

// What each format's entry (Lv2Entry.cpp, Vst3Entry.cpp) puts in place of five names in
// JUCE's wrapper source, which it compiles itself instead of JUCE's own copy:
//
//   #include "plugin/WrapperLayer.h"
//   #define ETORK_JUCE_WRAPPER_SOURCE <juce_audio_plugin_client/juce_audio_plugin_client_<FORMAT>.cpp>
//   #include "plugin/JuceWrapperSource.h"
//
// JUCE's module headers are included here first, without the X11 declarations, so that the
// names are replaced in the wrapper's own code only.
#define JUCE_CORE_INCLUDE_NATIVE_HEADERS 1
#include <juce_audio_plugin_client/juce_audio_plugin_client.h>

#include "frame/MessageThreadLock.h"

#include <memory>

namespace juce
{
    class MessageThread;
}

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

    /** Hands out a private member of a class of JUCE's wrappers (`member`, a pointer to
        it) through memberOf (Tag{}), where Tag, a class in this namespace, declares
        `friend constexpr auto memberOf (Tag);`. C++ lets an explicit instantiation of a
        template name private members: `template struct Expose<Tag, &Class::member>;`. */
    template <typename Tag, auto member>
    struct Expose
    {
        friend constexpr auto memberOf (Tag) { return member; }
    };

    /** Stands for JUCE's X11 window system where the plug-in's message thread starts: JUCE
        opens the display there, for every instance, editor or not. The display is opened
        when an editor is first shown (the editor's window asks JUCE's window system for it),
        so a plug-in without an open editor never connects to an X server, and a server that
        goes away cannot take the host down with it. */
    struct NoDisplayYet
    {
        static void getInstance() noexcept {}
    };
}

// JUCE's MessageManagerLock, which the wrapper takes on hosts' threads, stands for
// MessageThreadLock (frame/MessageThreadLock.h), as in the plug-in's own code: JUCE's may
// touch a waiting thread's stack after letting it go.

namespace juce
{
    /** Stands for JUCE's dispatch of the next message where the wrapper's message thread
        loops on it (and sleeps a millisecond whenever it finds nothing). On that thread it
        sleeps until there is work (QuietMessageLoop.h); on a host's thread that JUCE made
        the message thread while an LV2 editor is open, the host's idle calls it, and it is
        JUCE's own. */
    bool dispatchNextMessageOrSleep (bool returnIfNoPendingMessages);
}
