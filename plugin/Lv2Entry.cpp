// The LV2 entry: JUCE's LV2 client, compiled here in place of JUCE's own copy, behind a
// descriptor of our own that hands every call on to JUCE's and mends what hosts meet:
// - hosts see every parameter's value after instantiation, after every restore and when
//   they ask (patch:Get), not only when it changes (Lv2ParameterMessages);
// - a state text that JUCE would read with an absurd size is refused, and the host learns
//   whether a restore took (Lv2StateString);
// - no block up to the announced maximum makes run() allocate;
// - JUCE's start-up, shut-down, message thread and display (WrapperLayer.h);
// - a host that exits while its other threads are inside the plug-in (HostCalls.h).
#include "plugin/WrapperLayer.h"
// JUCE's run loop, which the plug-in's message thread sleeps on (QuietMessageLoop.h); the
// VST3 wrapper includes it itself.
#include <juce_events/native/juce_linux_EventLoopInternal.h>

// JUCE's descriptors under other names: the host sees the ones at the end of this file.
#define lv2_descriptor juceLv2Descriptor
#define lv2ui_descriptor juceLv2UiDescriptor
#define ETORK_JUCE_WRAPPER_SOURCE <juce_audio_plugin_client/juce_audio_plugin_client_LV2.cpp>
#include "plugin/JuceWrapperSource.h"
#undef lv2ui_descriptor
#undef lv2_descriptor
#include "plugin/HostCalls.h"
#include "plugin/Lv2ParameterMessages.h"
#include "plugin/Lv2StateString.h"
#include "frame/AudioProcessorLight.h"
#include "model/XmlReading.h"

#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>

// JUCE keeps an instance's processor and its copy of each block private (Expose).
namespace etork
{
    struct ProcessorOf
    {
        friend constexpr auto memberOf (ProcessorOf);
    };

    struct BlockOf
    {
        friend constexpr auto memberOf (BlockOf);
    };

    template struct Expose<ProcessorOf, &juce::lv2_client::LV2PluginInstance::processor>;
    template struct Expose<BlockOf, &juce::lv2_client::LV2PluginInstance::audio>;
}

namespace
{
using JuceInstance = juce::lv2_client::LV2PluginInstance;
using etork::ProcessorOf;
using etork::BlockOf;

const LV2_Descriptor& juceDescriptor() { return *juce::lv2_client::juceLv2Descriptor (0); }

const LV2_State_Interface& juceState()
{
    return *static_cast<const LV2_State_Interface*> (juceDescriptor().extension_data (LV2_STATE__interface));
}

/** The processor's parameters with the URIDs of the properties JUCE's client names them by. */
std::vector<Lv2ParameterMessages::Property> propertiesOf (juce::AudioProcessor& processor, const LV2_URID_Map& map)
{
    using juce::lv2_client::ParameterStorage;
    std::vector<Lv2ParameterMessages::Property> properties;
    for (auto* p : processor.getParameters()) // JUCE's order, as every parameter is the processor's own
    {
        const auto uri = JucePlugin_LV2URI + juce::String (juce::lv2_client::uriSeparator) + ParameterStorage::getIri (*p);
        properties.push_back ({ p, map.map (map.handle, uri.toRawUTF8()) });
    }
    return properties;
}

/** One instance as the host holds it: JUCE's, with what this entry adds. */
struct Instance
{
    Instance (LV2_Handle handle, const LV2_URID_Map& map)
        : juce (handle),
          processor (*(static_cast<JuceInstance*> (handle)->*memberOf (ProcessorOf{}))),
          block (static_cast<JuceInstance*> (handle)->*memberOf (BlockOf{})),
          messages (propertiesOf (processor, map), map),
          programUrid (map.map (map.handle, juce::lv2_client::JucePluginLV2UriProgram.toRawUTF8())),
          stateUrid (map.map (map.handle, juce::lv2_client::JucePluginLV2UriState.toRawUTF8())),
          intUrid (map.map (map.handle, LV2_ATOM__Int)),
          stringUrid (map.map (map.handle, LV2_ATOM__String))
    {
        const juce::lv2_client::PortIndices ports (processor.getTotalNumInputChannels(),
                                                   processor.getTotalNumOutputChannels());
        inputPort = (uint32_t) ports.getPortIndexFor (juce::lv2_client::PortKind::seqInput);
        outputPort = (uint32_t) ports.getPortIndexFor (juce::lv2_client::PortKind::seqOutput);
    }

    LV2_Handle juce;                     // what JUCE's editor reaches through instance-access
    juce::AudioProcessor& processor;
    juce::AudioBuffer<float>& block;     // JUCE copies each block through it
    Lv2ParameterMessages messages;
    const LV2_URID programUrid, stateUrid, intUrid, stringUrid;
    uint32_t inputPort = 0, outputPort = 0;
    const LV2_Atom_Sequence* input = nullptr;
    LV2_Atom_Sequence* output = nullptr;
    std::atomic<bool> announce { true };  // send every value with the next block
};

Instance& instanceOf (LV2_Handle handle) { return *static_cast<Instance*> (handle); }

LV2_Handle instantiate (const LV2_Descriptor* descriptor, double sampleRate, const char* bundlePath,
                        const LV2_Feature* const* features)
{
    const etork::HostCall call;
    if (! call)
        return nullptr;
    const auto* map = juce::lv2_client::findMatchingFeatureData<const LV2_URID_Map*> (features, LV2_URID__map);
    if (map == nullptr)
        return nullptr;
    auto* handle = juceDescriptor().instantiate (descriptor, sampleRate, bundlePath, features);
    return handle != nullptr ? new Instance (handle, *map) : nullptr;
}

void connectPort (LV2_Handle handle, uint32_t port, void* data)
{
    auto& self = instanceOf (handle);
    if (port == self.inputPort)
        self.input = static_cast<const LV2_Atom_Sequence*> (data);
    else if (port == self.outputPort)
        self.output = static_cast<LV2_Atom_Sequence*> (data);
    juceDescriptor().connect_port (self.juce, port, data);
}

void activate (LV2_Handle handle)
{
    if (const etork::HostCall call; call)
        juceDescriptor().activate (instanceOf (handle).juce);
}

void deactivate (LV2_Handle handle)
{
    if (const etork::HostCall call; call)
        juceDescriptor().deactivate (instanceOf (handle).juce);
}

void run (LV2_Handle handle, uint32_t numSamples)
{
    auto& self = instanceOf (handle);

    // JUCE sizes its block copy with "keep the content", which reallocates whenever a block
    // is longer than the one before. Sized here first without keeping it (JUCE copies the
    // input in next), the buffer stays in the room it was given for the maximum block.
    if ((int) numSamples <= self.processor.getBlockSize())
        self.block.setSize (self.block.getNumChannels(), (int) numSamples, false, false, true);

    const bool asked = self.input != nullptr && self.messages.asksForValues (*self.input);
    const auto capacity = self.output != nullptr ? self.output->atom.size : 0;

    juceDescriptor().run (self.juce, numSamples);

    if (self.output != nullptr && (self.announce.exchange (false) || asked)
        && ! self.messages.appendValues (*self.output, capacity))
        self.announce = true; // no room in this block: the next one
}

void cleanup (LV2_Handle handle)
{
    const etork::HostCall call;
    if (! call)
        return; // the process exits: the instance goes with it
    auto* self = &instanceOf (handle);
    juceDescriptor().cleanup (self->juce);
    delete self;
}

LV2_State_Status save (LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state,
                       uint32_t flags, const LV2_Feature* const* features)
{
    const etork::HostCall call;
    if (! call)
        return LV2_STATE_ERR_UNKNOWN;
    return juceState().save (instanceOf (handle).juce, store, state, flags, features);
}

/** The processor reads the block; false when it refused it (it keeps its state then). */
bool restoreBlock (juce::AudioProcessor& processor, const juce::MemoryBlock& block)
{
    if (auto* light = dynamic_cast<AudioProcessorLight*> (&processor))
        return light->restoreState (block.getData(), (int) block.getSize());
    processor.setStateInformation (block.getData(), (int) block.getSize());
    return true;
}

LV2_State_Status restore (LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state,
                          uint32_t flags, const LV2_Feature* const* features)
{
    const etork::HostCall call;
    if (! call)
        return LV2_STATE_ERR_UNKNOWN;
    auto& self = instanceOf (handle);
    size_t size = 0;
    uint32_t type = 0, valueFlags = 0;
    try
    {
        // A preset that names one of the processor's programs: JUCE's own handling.
        if (const auto* program = retrieve (state, self.programUrid, &size, &type, &valueFlags);
            program != nullptr && type == self.intUrid && size == sizeof (int32_t))
        {
            if (! juce::isPositiveAndBelow (juce::readUnaligned<int32_t> (program), self.processor.getNumPrograms()))
                return LV2_STATE_ERR_UNKNOWN;
            const auto status = juceState().restore (self.juce, retrieve, state, flags, features);
            self.announce = true;
            return status;
        }

        const auto* text = retrieve (state, self.stateUrid, &size, &type, &valueFlags);
        if (text == nullptr)
            return LV2_STATE_ERR_NO_PROPERTY;
        if (type != self.stringUrid)
            return LV2_STATE_ERR_BAD_TYPE;

        const auto block = Lv2StateString::decode (text, size, (size_t) XmlReading::maxFileBytes);
        if (! block || ! restoreBlock (self.processor, *block))
            return LV2_STATE_ERR_UNKNOWN;
        self.announce = true;
        return LV2_STATE_SUCCESS;
    }
    catch (...) // memory running out while reading: the host goes on, the instance as it was
    {
        return LV2_STATE_ERR_UNKNOWN;
    }
}

/** What JUCE's build-time helper asks for to write the plug-in's description. */
struct Recall
{
    int (*doRecall) (const char* libraryPath);
};

/** Names no display while it lives: a name Xlib refuses before it opens any connection
    (where an unset DISPLAY would make JUCE try ":0.0"). */
struct NoDisplayNamed
{
    NoDisplayNamed()
    {
        if (const auto* name = std::getenv ("DISPLAY"))
            saved = name;
        ::setenv ("DISPLAY", "none", 1);
    }

    ~NoDisplayNamed()
    {
        if (saved)
            ::setenv ("DISPLAY", saved->c_str(), 1);
        else
            ::unsetenv ("DISPLAY");
    }

    std::optional<std::string> saved;
};

int recall (const char* libraryPath)
{
    // JUCE's description makes an editor to ask whether it can be resized, and an editor
    // opens JUCE's window system, which connects to the display. The description needs
    // none: a build must work without an X server and not fail when one goes away. The
    // caller is JUCE's helper program alone, which does nothing else and ends after this:
    // its environment is changed before anything of JUCE runs.
    const NoDisplayNamed noDisplay;
    const etork::PluginRuntime::Describing describing;
    return static_cast<const Recall*> (juceDescriptor().extension_data (JUCE_TURTLE_RECALL_URI))->doRecall (libraryPath);
}

const void* extensionData (const char* uri)
{
    static const LV2_State_Interface state { save, restore };
    static const Recall description { recall };
    if (std::strcmp (uri, LV2_STATE__interface) == 0)
        return &state;
    if (std::strcmp (uri, JUCE_TURTLE_RECALL_URI) == 0)
        return &description;
    return juceDescriptor().extension_data (uri);
}

/** JUCE's editor finds JUCE's instance through instance-access: it is handed that one. */
LV2UI_Handle instantiateUi (const LV2UI_Descriptor* descriptor, const char* pluginUri, const char* bundlePath,
                            LV2UI_Write_Function write, LV2UI_Controller controller, LV2UI_Widget* widget,
                            const LV2_Feature* const* features)
{
    const etork::HostCall call;
    if (! call)
        return nullptr;
    std::vector<LV2_Feature> copies;
    for (auto* f = features; f != nullptr && *f != nullptr; ++f)
        copies.push_back (**f);
    std::vector<const LV2_Feature*> list;
    for (auto& f : copies)
    {
        if (std::strcmp (f.URI, LV2_INSTANCE_ACCESS_URI) == 0 && f.data != nullptr)
            f.data = instanceOf (f.data).juce;
        list.push_back (&f);
    }
    list.push_back (nullptr);
    return juce::lv2_client::juceLv2UiDescriptor (0)->instantiate (descriptor, pluginUri, bundlePath, write,
                                                                   controller, widget, list.data());
}

void cleanupUi (LV2UI_Handle handle)
{
    if (const etork::HostCall call; call)
        juce::lv2_client::juceLv2UiDescriptor (0)->cleanup (handle);
}
}

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    if (index != 0)
        return nullptr;
    static const LV2_Descriptor descriptor { juceDescriptor().URI, instantiate, connectPort, activate, run,
                                             deactivate, cleanup, extensionData };
    return &descriptor;
}

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (uint32_t index)
{
    if (index != 0)
        return nullptr;
    static const LV2UI_Descriptor descriptor = []
    {
        auto d = *juce::lv2_client::juceLv2UiDescriptor (0);
        d.instantiate = instantiateUi;
        d.cleanup = cleanupUi;
        return d;
    }();
    return &descriptor;
}
