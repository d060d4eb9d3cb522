#pragma once

// The definitions of PluginRuntime (WrapperLayer.h). Included once per plug-in binary, by
// JuceWrapperSource.h after JUCE's wrapper source: they need JUCE's plug-in message thread,
// which that source defines.
#include "plugin/WrapperLayer.h"

#include <mutex>
#include <optional>

namespace etork
{
    namespace runtime
    {
        inline thread_local bool describing = false;

        /** JUCE and the message thread, up while the runtime has users. */
        struct Running
        {
            juce::ScopedJuceInitialiser_GUI juce;
            std::optional<juce::SharedResourcePointer<juce::MessageThread>> messageThread; // stopped before JUCE

            Running()
            {
                if (! describing)
                    messageThread.emplace();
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
