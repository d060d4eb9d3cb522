#pragma once

// The installed VST3 binary loaded straight through its factory, as a Linux VST3 host does
// (JUCE's own hosting makes every instance on its message thread and keeps a world of its
// own around it): for checks that need a host with several threads, or none of JUCE.
#include "HostedPlugin.h"

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include <functional>
#include <string>

class Vst3Module
{
public:
    /** Loads and enters the binary of the configured bundle. */
    Vst3Module();
    ~Vst3Module();

    /** The class id of the audio component; false when there is none. */
    bool findComponent (Steinberg::TUID cid) const;

    juce::File binary;
    void* handle = nullptr;
    bool entered = false;
    Steinberg::IPluginFactory* factory = nullptr;
};

/** A new object of the class, asked for through the interface; null when the factory
    refused it. */
template <typename Interface>
Interface* make (Steinberg::IPluginFactory& factory, const Steinberg::TUID cid)
{
    void* object = nullptr;
    return factory.createInstance (cid, Interface::iid, &object) == Steinberg::kResultOk ? static_cast<Interface*> (object)
                                                                                        : nullptr;
}

/** One component's life as a host gives it: set up, eight blocks processed, its state
    saved and handed to a controller of its own connected to it, all torn down again. An
    empty text when everything went as a host expects, else what did not. `whileConnected`,
    when given, runs while the controller is connected, and its text joins the result. */
std::string liveAComponentsLife (Steinberg::IPluginFactory& factory, const Steinberg::TUID componentId,
                                 const std::function<std::string (Steinberg::Vst::IEditController&)>& whileConnected = {});

/** A state whose skin scale is stored, as after an editor was open once: one component's
    state with every "uiscale" set to `scale` (four characters, the length of the "-1.0" a
    component that never had an editor writes). A second component restores it and saves
    again. An empty text when it saved exactly the bytes it was given, else what went wrong. */
std::string restoreAStoredScale (Steinberg::IPluginFactory& factory, const Steinberg::TUID componentId, const std::string& scale);
