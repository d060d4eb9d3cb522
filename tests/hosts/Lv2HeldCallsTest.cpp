// Every call an LV2 host can make into the plug-in (plugin/Lv2HostCalls.h), made once the host
// has begun to exit, in a process of its own (HeldCalls.h): the library's exported functions,
// the plug-in's and the UI's descriptors and every extension they hand out. Each must do what
// its refusal does and nothing else, after the library's static objects are gone.
#include "HeldCalls.h"
#include "Lv2Host.h"

#include "plugin/Lv2HostCalls.h"

#include <lv2/options/options.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace
{
    const char* const uri = "urn:keltravo:e-tork";

    /** The library's exported functions, by their names. */
    struct Module
    {
        const LV2_Descriptor* (*lv2_descriptor) (uint32_t) = nullptr;
        const LV2UI_Descriptor* (*lv2ui_descriptor) (uint32_t) = nullptr;
    };

    /** Every structure of functions the host holds, got before the exit. */
    struct Structures
    {
        Module module;
        const LV2_Descriptor* descriptor = nullptr;
        const LV2_State_Interface* state = nullptr;
        const LV2UI_Descriptor* ui = nullptr;
        const LV2UI_Resize* resize = nullptr;
        const LV2UI_Idle_Interface* idle = nullptr;
        const LV2_Options_Interface* options = nullptr;

        const Module* of (Module*) const { return &module; }
        const LV2_Descriptor* of (LV2_Descriptor*) const { return descriptor; }
        const LV2_State_Interface* of (LV2_State_Interface*) const { return state; }
        const LV2UI_Descriptor* of (LV2UI_Descriptor*) const { return ui; }
        const LV2UI_Resize* of (LV2UI_Resize*) const { return resize; }
        const LV2UI_Idle_Interface* of (LV2UI_Idle_Interface*) const { return idle; }
        const LV2_Options_Interface* of (LV2_Options_Interface*) const { return options; }
    };

    Structures* structures = nullptr;

// A refusal takes every parameter of its call and uses few.
#pragma GCC diagnostic ignored "-Wunused-parameter"

#define CHECK_held(Structure, Result, member, parameters, arguments, refused) \
    failures += heldcalls::check (#Structure "::" #member, \
                                  [&] parameters -> Result \
                                  { return structures->of ((Structure*) nullptr)->member arguments; }, \
                                  [&] parameters -> Result { return refused; });
#define CHECK_audio(...)
#define CHECK_data(...)
#define CHECK(kind, ...) CHECK_##kind (__VA_ARGS__)

    /** Registered before the plug-in's library is loaded, so that it runs once the library's
        static objects are destroyed. */
    void callEverythingAfterTheExit()
    {
        std::string failures;
        ETORK_LV2_MODULE_CALLS (CHECK)
        ETORK_LV2_DESCRIPTOR (CHECK)
        ETORK_LV2_STATE_INTERFACE (CHECK)
        ETORK_LV2UI_DESCRIPTOR (CHECK)
        ETORK_LV2UI_RESIZE (CHECK)
        ETORK_LV2UI_IDLE_INTERFACE (CHECK)
        ETORK_LV2_OPTIONS_INTERFACE (CHECK)
        heldcalls::exitWith (failures);
    }

    [[noreturn]] void exitWithEveryCallOnTheList()
    {
        std::atexit (callEverythingAfterTheExit);
        auto* world = new lv2host::World();
        const auto* plugin = world->findPlugin (uri);
        if (plugin == nullptr)
            std::_Exit (2);
        auto* instance = new lv2host::Instance (*world, *plugin, 48000.0, 256);
        if (! instance->isValid())
            std::_Exit (2);
        instance->activate();
        instance->run (256);

        auto& s = *(structures = new Structures());
        char* path = lilv_file_uri_parse (lilv_node_as_uri (lilv_plugin_get_library_uri (plugin)), nullptr);
        void* library = dlopen (path, RTLD_NOW | RTLD_NOLOAD);
        lilv_free (path);
        if (library == nullptr)
            std::_Exit (2);
        s.module.lv2_descriptor = reinterpret_cast<decltype (s.module.lv2_descriptor)> (dlsym (library, "lv2_descriptor"));
        s.module.lv2ui_descriptor = reinterpret_cast<decltype (s.module.lv2ui_descriptor)> (dlsym (library, "lv2ui_descriptor"));
        if (s.module.lv2_descriptor == nullptr || s.module.lv2ui_descriptor == nullptr)
            std::_Exit (2);
        s.descriptor = lilv_instance_get_descriptor (instance->get());
        s.ui = s.module.lv2ui_descriptor (0);
        if (s.ui == nullptr)
            std::_Exit (2);
        s.state = static_cast<const LV2_State_Interface*> (s.descriptor->extension_data (LV2_STATE__interface));
        s.resize = static_cast<const LV2UI_Resize*> (s.ui->extension_data (LV2_UI__resize));
        s.idle = static_cast<const LV2UI_Idle_Interface*> (s.ui->extension_data (LV2_UI__idleInterface));
        s.options = static_cast<const LV2_Options_Interface*> (s.ui->extension_data (LV2_OPTIONS__interface));
        if (s.state == nullptr || s.resize == nullptr || s.idle == nullptr || s.options == nullptr)
            std::_Exit (2);
        std::exit (0);
    }
}

TEST (Lv2HeldCalls, everyCallOnTheListDoesNoMoreThanItsRefusalOnceTheHostBeganToExit)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (exitWithEveryCallOnTheList(), ::testing::ExitedWithCode (0), "");
}
