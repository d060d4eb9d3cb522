// The LV2 entry: JUCE's LV2 client (jucebend/Lv2Wrapper.h) behind descriptors of our own
// that hand every call on to JUCE's and mend what hosts meet:
// - hosts see every parameter's value after instantiation, after every restore and when
//   they ask (patch:Get), not only when it changes (Lv2ParameterMessages);
// - a state text that JUCE would read with an absurd size is refused, and the host learns
//   whether a restore took (Lv2StateString);
// - no block up to the announced maximum makes run() allocate;
// - JUCE's start-up, shut-down, message thread and display (WrapperLayer.h);
// - every call a host makes, listed in Lv2HostCalls.h, is held as a host call (HostCalls.h):
//   a host that exits while its other threads are inside the plug-in does not crash, and a
//   call that comes once the exit has begun returns at once (docs/host-calls.md).
#include "plugin/WrapperLayer.h"
#include "jucebend/Lv2Wrapper.h"
#include "plugin/WrapperRuntime.h"
#include "plugin/HostCalls.h"
#include "plugin/Lv2HostCalls.h"
#include "plugin/Lv2ParameterMessages.h"
#include "plugin/Lv2StateString.h"
#include "jucebend/XEventQueue.h"
#include "frame/AudioProcessorLight.h"
#include "model/XmlReading.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace
{
using jucebend::lv2::juceDescriptor;
using jucebend::lv2::juceUiDescriptor;

const LV2_State_Interface& juceState()
{
    return *static_cast<const LV2_State_Interface*> (juceDescriptor().extension_data (LV2_STATE__interface));
}

/** The data of the feature with this URI; null when the host gave none. */
template <typename Data>
Data featureData (const LV2_Feature* const* features, const char* uri)
{
    for (auto* f = features; f != nullptr && *f != nullptr; ++f)
        if (std::strcmp ((*f)->URI, uri) == 0)
            return static_cast<Data> ((*f)->data);
    return nullptr;
}

/** The processor's parameters with the URIDs of the properties JUCE's client names them by. */
std::vector<Lv2ParameterMessages::Property> propertiesOf (juce::AudioProcessor& processor, const LV2_URID_Map& map)
{
    std::vector<Lv2ParameterMessages::Property> properties;
    const auto uris = jucebend::lv2::parameterUris (processor);
    for (size_t i = 0; i < uris.size(); ++i) // JUCE's order, as every parameter is the processor's own
        properties.push_back ({ processor.getParameters()[(int) i], map.map (map.handle, uris[i].toRawUTF8()) });
    return properties;
}

/** One instance as the host holds it: JUCE's, with what this entry adds. */
struct Instance
{
    Instance (LV2_Handle handle, const LV2_URID_Map& map)
        : juce (handle),
          processor (jucebend::lv2::processorOf (handle)),
          block (jucebend::lv2::blockOf (handle)),
          messages (propertiesOf (processor, map), map),
          programUrid (map.map (map.handle, jucebend::lv2::programUri().toRawUTF8())),
          stateUrid (map.map (map.handle, jucebend::lv2::stateUri().toRawUTF8())),
          intUrid (map.map (map.handle, LV2_ATOM__Int)),
          stringUrid (map.map (map.handle, LV2_ATOM__String))
    {
        std::tie (inputPort, outputPort) = jucebend::lv2::eventPorts (processor);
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
    const auto* map = featureData<const LV2_URID_Map*> (features, LV2_URID__map);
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

void activate (LV2_Handle handle) { juceDescriptor().activate (instanceOf (handle).juce); }
void deactivate (LV2_Handle handle) { juceDescriptor().deactivate (instanceOf (handle).juce); }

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
    auto* self = &instanceOf (handle);
    juceDescriptor().cleanup (self->juce);
    delete self;
}

LV2_State_Status save (LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state,
                       uint32_t flags, const LV2_Feature* const* features)
{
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
    return static_cast<const jucebend::lv2::Recall*> (juceDescriptor().extension_data (JUCE_TURTLE_RECALL_URI))
        ->doRecall (libraryPath);
}

/** JUCE's editor finds JUCE's instance through instance-access: it is handed that one. */
LV2UI_Handle instantiateUi (const LV2UI_Descriptor* descriptor, const char* pluginUri, const char* bundlePath,
                            LV2UI_Write_Function write, LV2UI_Controller controller, LV2UI_Widget* widget,
                            const LV2_Feature* const* features)
{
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
    return juceUiDescriptor().instantiate (descriptor, pluginUri, bundlePath, write, controller, widget, list.data());
}

void cleanupUi (LV2UI_Handle handle) { juceUiDescriptor().cleanup (handle); }

const void* extensionData (const char* uri);
const void* uiExtensionData (const char* uri);

/** Each structure of functions a host is given, as this entry makes it before the calls
    are held: the entry's own functions, or JUCE's. */
template <typename Structure>
const Structure& inner();

template <>
const LV2_Descriptor& inner()
{
    static const LV2_Descriptor d { juceDescriptor().URI, instantiate, connectPort, activate, run,
                                    deactivate, cleanup, extensionData };
    return d;
}

template <>
const LV2_State_Interface& inner()
{
    static const LV2_State_Interface s { save, restore };
    return s;
}

template <>
const LV2UI_Descriptor& inner()
{
    static const LV2UI_Descriptor d { juceUiDescriptor().URI, instantiateUi, cleanupUi, juceUiDescriptor().port_event,
                                      uiExtensionData };
    return d;
}

/** JUCE's own extensions of its UI. */
template <typename Extension>
const Extension& juceUiExtension (const char* uri)
{
    return *static_cast<const Extension*> (juceUiDescriptor().extension_data (uri));
}

template <>
const LV2UI_Resize& inner() { return juceUiExtension<LV2UI_Resize> (LV2_UI__resize); }

/** The editor's turn: JUCE runs its messages and reads its display. What the host did to
    the editor's window since the last turn (suil sizes it to the room jalv lays out, and
    waits for the server) is read first. JUCE's turn runs its timers before it reads its
    display, and a repaint that finds no picture of JUCE's (none is made before the first
    paint, and JUCE frees it after three seconds without painting) first sets the window to
    the size JUCE knows: read after that, the host's size was undone, and the editor kept a
    window of another size than the host's for good. */
int idleUi (LV2UI_Handle handle)
{
    jucebend::x11::readEventsSentSoFar();
    return juceUiExtension<LV2UI_Idle_Interface> (LV2_UI__idleInterface).idle (handle);
}

template <>
const LV2UI_Idle_Interface& inner()
{
    static const LV2UI_Idle_Interface i { idleUi };
    return i;
}

template <>
const LV2_Options_Interface& inner() { return juceUiExtension<LV2_Options_Interface> (LV2_OPTIONS__interface); }

/** A structure as hosts get it: made from its table, every held function holding its call. */
template <typename Structure>
struct Held;

#define ETORK_LV2_FUNCTION_held(Structure, Result, member, parameters, arguments, refused) \
    static Result member parameters \
    { \
        return etork::hold ([&]() -> Result { return inner<Structure>().member arguments; }, \
                            [&]() -> Result { return refused; }); \
    }
#define ETORK_LV2_FUNCTION_audio(...)
#define ETORK_LV2_FUNCTION_data(...)
#define ETORK_LV2_FUNCTION(kind, ...) ETORK_LV2_FUNCTION_##kind (__VA_ARGS__)

#define ETORK_LV2_MEMBER_held(Structure, Result, member, ...) s.member = Held<Structure>::member;
#define ETORK_LV2_MEMBER_audio(Structure, Result, member, ...) s.member = inner<Structure>().member;
#define ETORK_LV2_MEMBER_data(Structure, Result, member, ...) s.member = inner<Structure>().member;
#define ETORK_LV2_MEMBER(kind, ...) ETORK_LV2_MEMBER_##kind (__VA_ARGS__)

#define ETORK_LV2_SIZE(kind, Structure, Result, member, ...) + sizeof (Structure::member)

#define ETORK_LV2_HELD(Structure, TABLE) \
    static_assert (sizeof (Structure) == 0 TABLE (ETORK_LV2_SIZE), "the table misses a member of " #Structure); \
    template <> \
    struct Held<Structure> \
    { \
        TABLE (ETORK_LV2_FUNCTION) \
        static const Structure& structure() \
        { \
            static const Structure held = [] \
            { \
                Structure s {}; \
                TABLE (ETORK_LV2_MEMBER) \
                return s; \
            }(); \
            return held; \
        } \
    };

ETORK_LV2_HELD (LV2_Descriptor, ETORK_LV2_DESCRIPTOR)
ETORK_LV2_HELD (LV2_State_Interface, ETORK_LV2_STATE_INTERFACE)
ETORK_LV2_HELD (LV2UI_Descriptor, ETORK_LV2UI_DESCRIPTOR)
ETORK_LV2_HELD (LV2UI_Resize, ETORK_LV2UI_RESIZE)
ETORK_LV2_HELD (LV2UI_Idle_Interface, ETORK_LV2UI_IDLE_INTERFACE)
ETORK_LV2_HELD (LV2_Options_Interface, ETORK_LV2_OPTIONS_INTERFACE)

const void* extensionData (const char* uri)
{
    static const jucebend::lv2::Recall description = []
    {
        jucebend::lv2::Recall r;
        r.doRecall = recall;
        return r;
    }();
    if (std::strcmp (uri, LV2_STATE__interface) == 0)
        return &Held<LV2_State_Interface>::structure();
    if (std::strcmp (uri, JUCE_TURTLE_RECALL_URI) == 0)
        return &description;
    return nullptr;
}

const void* uiExtensionData (const char* uri)
{
    if (std::strcmp (uri, LV2_UI__resize) == 0)
        return &Held<LV2UI_Resize>::structure();
    if (std::strcmp (uri, LV2_UI__idleInterface) == 0)
        return &Held<LV2UI_Idle_Interface>::structure();
    if (std::strcmp (uri, LV2_OPTIONS__interface) == 0)
        return &Held<LV2_Options_Interface>::structure();
    return nullptr;
}

/** The library's functions, which the exported ones below hold. */
namespace module
{
    const LV2_Descriptor* lv2_descriptor (uint32_t index)
    {
        return index == 0 ? &Held<LV2_Descriptor>::structure() : nullptr;
    }

    const LV2UI_Descriptor* lv2ui_descriptor (uint32_t index)
    {
        return index == 0 ? &Held<LV2UI_Descriptor>::structure() : nullptr;
    }
}
}

#define ETORK_LV2_EXPORT(kind, Structure, Result, function, parameters, arguments, refused) \
    LV2_SYMBOL_EXPORT Result function parameters \
    { \
        return etork::hold ([&]() -> Result { return module::function arguments; }, [&]() -> Result { return refused; }); \
    }

ETORK_LV2_MODULE_CALLS (ETORK_LV2_EXPORT)
