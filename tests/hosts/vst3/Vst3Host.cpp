/*
 * Loads a VST3 binary with dlopen, resolves and enters its module functions, and finds the
 * factory's first audio-effect class. Defining INIT_CLASS_IID before the header makes this file
 * define the interfaces' ids. makeInstance builds a component and controller from that class and
 * connects them, release undoes this in reverse, and unload releases the factory, calls ModuleExit
 * and closes the library. Any failure is recorded in problem, and later steps check it. Frame is
 * the host side of an editor: it records the plug-in's event handlers with their descriptors under
 * a mutex, and serve polls those descriptors and calls the handlers.
 */
#define INIT_CLASS_IID // the interfaces' ids, defined once, here
#include "Vst3Host.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <poll.h>

namespace vst3host
{
    // getenv gives null when the variable is unset, and the path constructor turns that into a
    // problem.
    Plugin::Plugin() : Plugin (std::getenv ("ETORK_VST3_BINARY")) {}

    Plugin::Plugin (const char* path)
    {
        // On failure only problem is set, and every later step checks it before touching the
        // library.
        if (path == nullptr || (library = dlopen (path, RTLD_NOW | RTLD_LOCAL)) == nullptr)
        {
            problem = std::string ("cannot load the VST3 binary: ") + (path == nullptr ? "ETORK_VST3_BINARY unset" : dlerror());
            return;
        }
        module.GetPluginFactory = reinterpret_cast<IPluginFactory* (*)()> (dlsym (library, "GetPluginFactory"));
        module.ModuleEntry = reinterpret_cast<bool (*) (void*)> (dlsym (library, "ModuleEntry"));
        module.ModuleExit = reinterpret_cast<bool (*)()> (dlsym (library, "ModuleExit"));
        // The short-circuit order matters: ModuleEntry runs only when all three symbols resolved,
        // and the factory is asked for only after entry succeeded. entered records the entry, so
        // unload calls ModuleExit only when ModuleEntry returned true.
        if (module.GetPluginFactory == nullptr || module.ModuleEntry == nullptr || module.ModuleExit == nullptr
            || ! (entered = module.ModuleEntry (library)) || (factory = module.GetPluginFactory()) == nullptr)
        {
            problem = "the module's functions are missing or refused";
            return;
        }
        // The first class whose category equals kVstAudioEffectClass wins. If none does, the loop
        // falls through to the problem below.
        for (int32 i = 0; i < factory->countClasses(); ++i)
        {
            PClassInfo info;
            if (factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
            {
                std::memcpy (componentClass, info.cid, sizeof (TUID));
                return;
            }
        }
        problem = "no audio component";
    }

    Plugin::Instance Plugin::makeInstance()
    {
        Instance made;
        if (! problem.empty())
            return made;
        TUID controllerClass;
        Vst::IConnectionPoint* componentPoint = nullptr;
        Vst::IConnectionPoint* controllerPoint = nullptr;
        // The chain stops at the first failing step, so the pointers of the steps after it stay
        // null.
        const bool connected =
            factory->createInstance (componentClass, Vst::IComponent::iid, (void**) &made.component) == kResultOk
            && made.component->initialize (nullptr) == kResultOk
            && made.component->getControllerClassId (controllerClass) == kResultOk
            && factory->createInstance (controllerClass, Vst::IEditController::iid, (void**) &made.controller) == kResultOk
            && made.controller->initialize (nullptr) == kResultOk
            && made.component->queryInterface (Vst::IConnectionPoint::iid, (void**) &componentPoint) == kResultOk
            && made.controller->queryInterface (Vst::IConnectionPoint::iid, (void**) &controllerPoint) == kResultOk
            && componentPoint->connect (controllerPoint) == kResultOk && controllerPoint->connect (componentPoint) == kResultOk;
        // Each holds the other while connected: the references asked for here are not kept.
        for (auto* point : { componentPoint, controllerPoint })
            if (point != nullptr)
                point->release();
        // Setting problem here makes every later makeInstance return an empty Instance at its
        // first check.
        if (! connected)
        {
            problem = "the component and controller were not made and connected";
            return {};
        }
        return made;
    }

    // Reverses makeInstance: it disconnects both sides, drops the references queryInterface added,
    // and terminates and releases the controller before the component. Each step is skipped for a
    // pointer that is null.
    void Plugin::release (Instance& instance)
    {
        Vst::IConnectionPoint* componentPoint = nullptr;
        Vst::IConnectionPoint* controllerPoint = nullptr;
        if (instance.component != nullptr && instance.controller != nullptr
            && instance.component->queryInterface (Vst::IConnectionPoint::iid, (void**) &componentPoint) == kResultOk
            && instance.controller->queryInterface (Vst::IConnectionPoint::iid, (void**) &controllerPoint) == kResultOk)
        {
            componentPoint->disconnect (controllerPoint);
            controllerPoint->disconnect (componentPoint);
        }
        for (auto* point : { componentPoint, controllerPoint })
            if (point != nullptr)
                point->release();
        if (instance.controller != nullptr)
        {
            instance.controller->terminate();
            instance.controller->release();
        }
        if (instance.component != nullptr)
        {
            instance.component->terminate();
            instance.component->release();
        }
        instance = {};
    }

    // Reverses the constructor: the factory is released before ModuleExit and the library is
    // closed last. The members are reset afterwards, so a second unload calls nothing.
    void Plugin::unload()
    {
        if (factory != nullptr)
            factory->release();
        if (entered)
            module.ModuleExit();
        if (library != nullptr)
            dlclose (library);
        factory = nullptr;
        entered = false;
        library = nullptr;
    }

    // Answers FUnknown and IPlugFrame through the IPlugFrame base and IRunLoop through its own.
    // Any other id gives a null object and kNoInterface.
    tresult PLUGIN_API Frame::queryInterface (const TUID iid, void** object)
    {
        if (FUnknownPrivate::iidEqual (iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
            *object = static_cast<IPlugFrame*> (this);
        else if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
            *object = static_cast<Linux::IRunLoop*> (this);
        else
        {
            *object = nullptr;
            return kNoInterface;
        }
        return kResultOk;
    }

    tresult PLUGIN_API Frame::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
    {
        const std::lock_guard<std::mutex> hold (lock);
        // A handler that registers several descriptors gets one entry per descriptor.
        registered.emplace_back (handler, fd);
        return kResultTrue;
    }

    tresult PLUGIN_API Frame::unregisterEventHandler (Linux::IEventHandler* handler)
    {
        const std::lock_guard<std::mutex> hold (lock);
        // Removes every entry of that handler, whatever descriptor it was registered with.
        registered.erase (std::remove_if (registered.begin(), registered.end(), [handler] (const auto& r) { return r.first == handler; }),
                          registered.end());
        return kResultTrue;
    }

    // Lists each handler once, in the order of its first registration, even when it holds several
    // descriptors.
    std::vector<Linux::IEventHandler*> Frame::eventHandlers()
    {
        const std::lock_guard<std::mutex> hold (lock);
        std::vector<Linux::IEventHandler*> handlers;
        for (const auto& r : registered)
            if (std::find (handlers.begin(), handlers.end(), r.first) == handlers.end())
                handlers.push_back (r.first);
        return handlers;
    }

    // Copies the registrations under the lock and polls without it. A handler that registers or
    // unregisters during its callback therefore does not block on the lock.
    void Frame::serve (std::chrono::milliseconds timeout)
    {
        std::vector<std::pair<Linux::IEventHandler*, Linux::FileDescriptor>> now;
        {
            const std::lock_guard<std::mutex> hold (lock);
            now = registered;
        }
        std::vector<pollfd> descriptors;
        for (const auto& r : now)
            descriptors.push_back ({ r.second, POLLIN, 0 });
        // A timeout or an error from poll returns without calling any handler.
        if (poll (descriptors.data(), (nfds_t) descriptors.size(), (int) timeout.count()) <= 0)
            return;
        // A handler may unregister itself or another: each is called only while it is still there.
        for (size_t i = 0; i < now.size(); ++i)
        {
            // Re-read on each pass, because an earlier callback may have unregistered this
            // handler.
            const auto handlers = eventHandlers();
            if (descriptors[i].revents != 0 && std::find (handlers.begin(), handlers.end(), now[i].first) != handlers.end())
                now[i].first->onFDIsSet (now[i].second);
        }
    }
}
