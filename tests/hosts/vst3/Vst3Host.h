#pragma once

// A small VST3 host with nothing of JUCE in it, for checks of what happens at a host's exit:
// the installed binary (ETORK_VST3_BINARY) loaded through its module functions, a component
// and a controller made and connected as hosts do, and a host window on the X display for
// the editor (HostWindow.h). Every object is left alive unless a check releases it: a host that quits does.
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/iupdatehandler.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/gui/iplugviewcontentscalesupport.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstchannelcontextinfo.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstmidicontrollers.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <pluginterfaces/vst/ivstautomationstate.h>
#include <pluginterfaces/vst/ivstmidilearn.h>
#include <pluginterfaces/vst/ivstnoteexpression.h>
#include <pluginterfaces/vst/ivstparameterfunctionname.h>
#include <pluginterfaces/vst/ivstplugview.h>
#include <pluginterfaces/vst/ivstprefetchablesupport.h>
#include <pluginterfaces/vst/ivstrepresentation.h>

#include "../HostWindow.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace vst3host
{
    using namespace Steinberg;

    /** The module's exported functions, by their names. */
    struct Module
    {
        IPluginFactory* (*GetPluginFactory)() = nullptr;
        bool (*ModuleEntry) (void*) = nullptr;
        bool (*ModuleExit)() = nullptr;
    };

    /** The binary, loaded and entered, and its factory. Empty `problem` when all went well. */
    struct Plugin
    {
        /** The installed binary (ETORK_VST3_BINARY). */
        Plugin();
        explicit Plugin (const char* binary);

        std::string problem;
        void* library = nullptr;
        Module module;
        bool entered = false; // ModuleEntry said yes
        IPluginFactory* factory = nullptr;
        TUID componentClass {};

        /** A component and its controller, set up and connected to each other, as a host
            makes an instance; null (and `problem` set) when something refused. */
        struct Instance
        {
            Vst::IComponent* component = nullptr;
            Vst::IEditController* controller = nullptr;
        };
        Instance makeInstance();

        /** Disconnects, terminates and releases what makeInstance made, as a host closes an
            instance. */
        static void release (Instance& instance);

        /** Releases the factory, leaves the module and unloads the binary, as a host that is
            done with the plug-in: every instance and editor released first. */
        void unload();
    };

    /** A host's frame for an editor, with a run loop that keeps what the editor registers
        and runs it only when the host calls serve(). */
    class Frame final : public IPlugFrame, public Linux::IRunLoop
    {
    public:
        tresult PLUGIN_API queryInterface (const TUID iid, void** object) override;
        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }

        tresult PLUGIN_API resizeView (IPlugView*, ViewRect*) override { return kResultTrue; }
        tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd) override;
        tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* handler) override;
        tresult PLUGIN_API registerTimer (Linux::ITimerHandler*, Linux::TimerInterval) override { return kResultTrue; }
        tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler*) override { return kResultTrue; }

        /** The handlers registered now. */
        std::vector<Linux::IEventHandler*> eventHandlers();

        /** One turn of the host's run loop: waits until one of the registered descriptors
            is readable, or `timeout` has passed, and calls the handler of each that is. */
        void serve (std::chrono::milliseconds timeout);

    private:
        std::mutex lock;
        std::vector<std::pair<Linux::IEventHandler*, Linux::FileDescriptor>> registered;
    };
}
