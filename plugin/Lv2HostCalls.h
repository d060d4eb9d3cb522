#pragma once

// Every call an LV2 host can make into the plug-in, one table per structure of functions it
// is given: the LV2 entry (Lv2Entry.cpp) makes each structure from these, and the exit
// checks (tests/hosts) call each function after the host has begun to exit. A table must
// name every member of its structure, functions and data alike: the entry fails to compile
// otherwise.
//
//   X (kind, structure, result, member, (parameters), (arguments), refused)
//
// kind: `held`, a host call (HostCalls.h) that returns `refused` once the process exits;
// `audio`, a call of the audio threading class (run, connect_port), never held; or `data`,
// a member that is no function. `refused` is an expression of the parameters (empty for
// void): the whole of what a refused call does. The includer includes the LV2 headers first.

#define ETORK_LV2_DESCRIPTOR(X) \
    X (data, LV2_Descriptor, const char*, URI, (), (), nullptr) \
    X (held, LV2_Descriptor, LV2_Handle, instantiate, \
       (const LV2_Descriptor* descriptor, double rate, const char* bundle, const LV2_Feature* const* features), \
       (descriptor, rate, bundle, features), nullptr) \
    X (audio, LV2_Descriptor, void, connect_port, (LV2_Handle instance, uint32_t port, void* data), (instance, port, data), ) \
    X (held, LV2_Descriptor, void, activate, (LV2_Handle instance), (instance), ) \
    X (audio, LV2_Descriptor, void, run, (LV2_Handle instance, uint32_t frames), (instance, frames), ) \
    X (held, LV2_Descriptor, void, deactivate, (LV2_Handle instance), (instance), ) \
    X (held, LV2_Descriptor, void, cleanup, (LV2_Handle instance), (instance), ) \
    X (held, LV2_Descriptor, const void*, extension_data, (const char* uri), (uri), nullptr)

#define ETORK_LV2_STATE_INTERFACE(X) \
    X (held, LV2_State_Interface, LV2_State_Status, save, \
       (LV2_Handle instance, LV2_State_Store_Function store, LV2_State_Handle state, uint32_t flags, \
        const LV2_Feature* const* features), \
       (instance, store, state, flags, features), LV2_STATE_ERR_UNKNOWN) \
    X (held, LV2_State_Interface, LV2_State_Status, restore, \
       (LV2_Handle instance, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state, uint32_t flags, \
        const LV2_Feature* const* features), \
       (instance, retrieve, state, flags, features), LV2_STATE_ERR_UNKNOWN)

#define ETORK_LV2UI_DESCRIPTOR(X) \
    X (data, LV2UI_Descriptor, const char*, URI, (), (), nullptr) \
    X (held, LV2UI_Descriptor, LV2UI_Handle, instantiate, \
       (const LV2UI_Descriptor* descriptor, const char* plugin, const char* bundle, LV2UI_Write_Function write, \
        LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features), \
       (descriptor, plugin, bundle, write, controller, widget, features), nullptr) \
    X (held, LV2UI_Descriptor, void, cleanup, (LV2UI_Handle ui), (ui), ) \
    X (held, LV2UI_Descriptor, void, port_event, \
       (LV2UI_Handle ui, uint32_t port, uint32_t size, uint32_t format, const void* buffer), \
       (ui, port, size, format, buffer), ) \
    X (held, LV2UI_Descriptor, const void*, extension_data, (const char* uri), (uri), nullptr)

// The UI's extensions (LV2UI_Descriptor::extension_data). A refused idle says that all is
// well rather than that the UI was closed: a host quitting has no use for closing it.
#define ETORK_LV2UI_RESIZE(X) \
    X (data, LV2UI_Resize, LV2UI_Feature_Handle, handle, (), (), nullptr) \
    X (held, LV2UI_Resize, int, ui_resize, (LV2UI_Feature_Handle ui, int width, int height), (ui, width, height), 1)

#define ETORK_LV2UI_IDLE_INTERFACE(X) \
    X (held, LV2UI_Idle_Interface, int, idle, (LV2UI_Handle ui), (ui), 0)

#define ETORK_LV2_OPTIONS_INTERFACE(X) \
    X (held, LV2_Options_Interface, uint32_t, get, (LV2_Handle ui, LV2_Options_Option* options), (ui, options), \
       LV2_OPTIONS_ERR_UNKNOWN) \
    X (held, LV2_Options_Interface, uint32_t, set, (LV2_Handle ui, const LV2_Options_Option* options), (ui, options), \
       LV2_OPTIONS_ERR_UNKNOWN)

/** The library's exported functions. */
#define ETORK_LV2_MODULE_CALLS(X) \
    X (held, Module, const LV2_Descriptor*, lv2_descriptor, (uint32_t index), (index), nullptr) \
    X (held, Module, const LV2UI_Descriptor*, lv2ui_descriptor, (uint32_t index), (index), nullptr)
