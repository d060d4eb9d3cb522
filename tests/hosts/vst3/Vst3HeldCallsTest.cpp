// Every call a VST3 host can make into the plug-in (plugin/Vst3HostCalls.h), made once the host
// has begun to exit, in a process of its own (HeldCalls.h): on the module's functions, the
// factory, a component and its controller, an editor attached to a host window and what that
// editor registered with the host's run loop. Each must do what its refusal does and
// nothing else, after the library's static objects are gone.
// GoogleTest first: Xlib (Vst3Host.h) defines names it uses.
#include <gtest/gtest.h>

#include "Vst3Host.h"
#include "../HeldCalls.h"

#include "plugin/Vst3HostCalls.h"

#include <map>
#include <set>

using namespace Steinberg;
using vst3host::Module;

namespace
{
    std::string idOf (const TUID iid) { return std::string (iid, sizeof (TUID)); }

    /** Everything the checks call, made before the exit and never released. */
    struct Objects
    {
        vst3host::Plugin plugin;
        vst3host::Plugin::Instance instance;
        HostWindow window;
        vst3host::Frame frame;
        IPlugView* view = nullptr;
        std::vector<Linux::IEventHandler*> eventHandlers;
        std::map<std::pair<FUnknown*, std::string>, void*> interfaces;
    };

    Objects* objects = nullptr;

    template <typename Interface>
    void query (FUnknown* object)
    {
        void* found = nullptr;
        if (object->queryInterface (Interface::iid, &found) == kResultOk)
            objects->interfaces[{ object, idOf (Interface::iid) }] = found;
    }

    template <>
    void query<Module> (FUnknown*) {}

    template <typename Interface>
    Interface* as (FUnknown* object)
    {
        return static_cast<Interface*> (objects->interfaces.at ({ object, idOf (Interface::iid) }));
    }

    template <>
    Module* as<Module> (FUnknown*) { return &objects->plugin.module; }

#define QUERY_held(Interface, Result, method, parameters, arguments, refused) query<Interface> (target_);
#define QUERY_audio(...)
#define QUERY(kind, ...) QUERY_##kind (__VA_ARGS__)

// A refusal takes every parameter of its call and uses few.
#pragma GCC diagnostic ignored "-Wunused-parameter"

#define CHECK_held(Interface, Result, method, parameters, arguments, refused) \
    failures += heldcalls::check (#Interface "::" #method, \
                                  [&] parameters -> Result { return as<Interface> (target_)->method arguments; }, \
                                  [&] parameters -> Result { return refused; });
#define CHECK_audio(...)
#define CHECK(kind, ...) CHECK_##kind (__VA_ARGS__)

    /** Each object a host holds, with the list of its calls. */
#define EVERY_OBJECT(WITH) \
    WITH (nullptr, ETORK_VST3_MODULE_CALLS) \
    WITH (objects->plugin.factory, ETORK_VST3_FACTORY_CALLS) \
    WITH (objects->instance.component, ETORK_VST3_COMPONENT_CALLS) \
    WITH (objects->instance.controller, ETORK_VST3_CONTROLLER_CALLS) \
    WITH (objects->view, ETORK_VST3_VIEW_CALLS)

    /** Registered before the plug-in's library is loaded, so that it runs once the library's
        static objects are destroyed. */
    void callEverythingAfterTheExit()
    {
        std::string failures;
#define CHECK_OBJECT(object, CALLS) \
        { \
            FUnknown* target_ = object; \
            CALLS (CHECK) \
        }
        EVERY_OBJECT (CHECK_OBJECT)
#undef CHECK_OBJECT
        for (auto* handler : objects->eventHandlers)
        {
            FUnknown* target_ = handler;
            ETORK_VST3_EVENT_HANDLER_CALLS (CHECK)
        }
        heldcalls::exitWith (failures);
    }

    [[noreturn]] void exitWithEveryCallOnTheList()
    {
        std::atexit (callEverythingAfterTheExit);
        objects = new Objects();
        auto& o = *objects;
        o.instance = o.plugin.makeInstance();
        if (! o.plugin.problem.empty() || o.window.display == nullptr)
            std::_Exit (2);
        o.view = o.instance.controller->createView (Vst::ViewType::kEditor);
        if (o.view == nullptr || o.view->setFrame (&o.frame) != kResultTrue
            || o.view->attached ((void*) o.window.window, kPlatformTypeX11EmbedWindowID) != kResultTrue)
            std::_Exit (2);
        o.eventHandlers = o.frame.eventHandlers();
        if (o.eventHandlers.empty())
            std::_Exit (2);

#define QUERY_OBJECT(object, CALLS) \
        { \
            FUnknown* target_ = object; \
            CALLS (QUERY) \
        }
        EVERY_OBJECT (QUERY_OBJECT)
#undef QUERY_OBJECT
        for (auto* handler : o.eventHandlers)
        {
            FUnknown* target_ = handler;
            ETORK_VST3_EVENT_HANDLER_CALLS (QUERY)
        }
        std::exit (0);
    }

    /** The interfaces a list names. */
#define LISTED_held(Interface, ...) listed.insert (idOf (Interface::iid));
#define LISTED_audio(Interface, ...) LISTED_held (Interface)
#define LISTED(kind, ...) LISTED_##kind (__VA_ARGS__)

    /** The interfaces of VST3 a plug-in's object may answer to, by name. */
    const std::vector<std::pair<const char*, std::string>>& everyInterface()
    {
#define NAMED(Interface) { #Interface, idOf (Interface::iid) }
        static const std::vector<std::pair<const char*, std::string>> interfaces {
            NAMED (IPluginBase), NAMED (IDependent), NAMED (IPluginFactory), NAMED (IPluginFactory2), NAMED (IPluginFactory3),
            NAMED (Vst::IComponent), NAMED (Vst::IAudioProcessor), NAMED (Vst::IAudioPresentationLatency),
            NAMED (Vst::IProcessContextRequirements), NAMED (Vst::IConnectionPoint), NAMED (Vst::IUnitInfo),
            NAMED (Vst::IProgramListData), NAMED (Vst::IUnitData), NAMED (Vst::IEditController), NAMED (Vst::IEditController2),
            NAMED (Vst::IMidiMapping), NAMED (Vst::IMidiLearn), NAMED (Vst::ChannelContext::IInfoListener),
            NAMED (Vst::IKeyswitchController), NAMED (Vst::INoteExpressionController), NAMED (Vst::IXmlRepresentationController),
            NAMED (Vst::IPrefetchableSupport), NAMED (Vst::IAutomationState), NAMED (Vst::IParameterFunctionName),
            NAMED (IPlugView), NAMED (IPlugViewContentScaleSupport), NAMED (Vst::IParameterFinder),
            NAMED (Linux::IEventHandler), NAMED (Linux::ITimerHandler),
        };
#undef NAMED
        return interfaces;
    }

    /** The interfaces of everyInterface() the object answers to that its list leaves out. */
    std::vector<std::string> unlisted (FUnknown& object, const std::set<std::string>& listed)
    {
        std::vector<std::string> found;
        for (const auto& [name, iid] : everyInterface())
        {
            void* answered = nullptr;
            if (object.queryInterface (iid.data(), &answered) == kResultOk && answered != nullptr)
            {
                static_cast<FUnknown*> (answered)->release();
                if (listed.count (iid) == 0)
                    found.push_back (name);
            }
        }
        return found;
    }
}

TEST (Vst3HeldCalls, everyCallOnTheListDoesNoMoreThanItsRefusalOnceTheHostBeganToExit)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (exitWithEveryCallOnTheList(), ::testing::ExitedWithCode (0), "");
}

TEST (Vst3HeldCalls, theListNamesEveryInterfaceOfEachObject)
{
    objects = new Objects();
    auto& o = *objects;
    o.instance = o.plugin.makeInstance();
    ASSERT_EQ (o.plugin.problem, "");
    o.view = o.instance.controller->createView (Vst::ViewType::kEditor);
    ASSERT_NE (o.view, nullptr);

    const auto expectListed = [] (FUnknown* object, const std::set<std::string>& listed, const char* what)
    {
        EXPECT_EQ (unlisted (*object, listed), std::vector<std::string>()) << what << " answers to interfaces its list leaves out";
    };
#define EXPECT_LISTED(object, CALLS) \
    if (object != nullptr) \
    { \
        std::set<std::string> listed; \
        CALLS (LISTED) \
        expectListed (object, listed, #CALLS); \
    }
    EXPECT_LISTED (o.plugin.factory, ETORK_VST3_FACTORY_CALLS)
    EXPECT_LISTED (o.instance.component, ETORK_VST3_COMPONENT_CALLS)
    EXPECT_LISTED (o.instance.controller, ETORK_VST3_CONTROLLER_CALLS)
    EXPECT_LISTED (o.view, ETORK_VST3_VIEW_CALLS)
#undef EXPECT_LISTED
}
