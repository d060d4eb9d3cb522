// The VST3 entry: JUCE's VST3 wrapper (jucebend/Vst3Wrapper.h) behind objects whose every
// method a host can call, listed in Vst3HostCalls.h, is held as a host call (HostCalls.h):
// the factory, JUCE's components and controllers, their editors, and what an editor
// registers with a host's run loop. A host that exits while such a call runs on another of
// its threads does not crash, and a call that comes once the exit has begun returns at once
// (docs/host-calls.md).
#include "plugin/WrapperLayer.h"
#include "jucebend/Vst3Wrapper.h"
#include "plugin/WrapperRuntime.h"
#include "plugin/HostCalls.h"
#include "plugin/Vst3BlockPieces.h"
#include "plugin/Vst3HostCalls.h"
#include "jucebend/XEventQueue.h"

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <type_traits>

using namespace Steinberg;

// A table's method as an override of Base's that holds the call.
#define ETORK_VST3_HOLD_held(Interface, Result, method, parameters, arguments, refused) \
    Result PLUGIN_API method parameters override \
    { \
        return etork::hold ([&]() -> Result { return Base::method arguments; }, [&]() -> Result { return refused; }); \
    }
#define ETORK_VST3_HOLD_audio(...)
#define ETORK_VST3_HOLD(kind, ...) ETORK_VST3_HOLD_##kind (__VA_ARGS__)

// Name: BaseClass with every method of CALLS held.
#define ETORK_VST3_HELD(Name, BaseClass, CALLS) \
    struct Name final : BaseClass \
    { \
        using Base = BaseClass; \
        using Base::Base; \
        CALLS (ETORK_VST3_HOLD) \
    };

// A class of every method its tables list, doing nothing: abstract, and this fails to
// compile, when a table misses one of its interface's methods.
#define ETORK_VST3_STUB(kind, Interface, Result, method, parameters, arguments, refused) \
    Result PLUGIN_API method parameters override { return etork::vst3::nothing<Result> arguments; }
#define ETORK_VST3_EVERY_METHOD_LISTED(Name, Interface, TABLE) \
    struct Name final : Interface \
    { \
        ETORK_VST3_FUNKNOWN (ETORK_VST3_STUB) TABLE (ETORK_VST3_STUB) \
    }; \
    static_assert (! std::is_abstract_v<Name>, "a table of Vst3HostCalls.h misses a method of " #Interface);

namespace listed
{
#define ETORK_VST3_WHOLE_ICOMPONENT(X) ETORK_VST3_IPLUGINBASE (X) ETORK_VST3_ICOMPONENT (X)
#define ETORK_VST3_WHOLE_IEDITCONTROLLER(X) ETORK_VST3_IPLUGINBASE (X) ETORK_VST3_IEDITCONTROLLER (X)
#define ETORK_VST3_WHOLE_IPLUGINFACTORY3(X) \
    ETORK_VST3_IPLUGINFACTORY (X) ETORK_VST3_IPLUGINFACTORY2 (X) ETORK_VST3_IPLUGINFACTORY3 (X)

    ETORK_VST3_EVERY_METHOD_LISTED (ComponentCalls, Vst::IComponent, ETORK_VST3_WHOLE_ICOMPONENT)
    ETORK_VST3_EVERY_METHOD_LISTED (AudioProcessorCalls, Vst::IAudioProcessor, ETORK_VST3_IAUDIOPROCESSOR)
    ETORK_VST3_EVERY_METHOD_LISTED (ProcessContextRequirementsCalls, Vst::IProcessContextRequirements,
                                    ETORK_VST3_IPROCESSCONTEXTREQUIREMENTS)
    ETORK_VST3_EVERY_METHOD_LISTED (UnitInfoCalls, Vst::IUnitInfo, ETORK_VST3_IUNITINFO)
    ETORK_VST3_EVERY_METHOD_LISTED (ConnectionPointCalls, Vst::IConnectionPoint, ETORK_VST3_ICONNECTIONPOINT)
    ETORK_VST3_EVERY_METHOD_LISTED (EditControllerCalls, Vst::IEditController, ETORK_VST3_WHOLE_IEDITCONTROLLER)
    ETORK_VST3_EVERY_METHOD_LISTED (EditController2Calls, Vst::IEditController2, ETORK_VST3_IEDITCONTROLLER2)
    ETORK_VST3_EVERY_METHOD_LISTED (MidiMappingCalls, Vst::IMidiMapping, ETORK_VST3_IMIDIMAPPING)
    ETORK_VST3_EVERY_METHOD_LISTED (InfoListenerCalls, Vst::ChannelContext::IInfoListener, ETORK_VST3_IINFOLISTENER)
    ETORK_VST3_EVERY_METHOD_LISTED (DependentCalls, IDependent, ETORK_VST3_IDEPENDENT)
    ETORK_VST3_EVERY_METHOD_LISTED (PlugViewCalls, IPlugView, ETORK_VST3_IPLUGVIEW)
    ETORK_VST3_EVERY_METHOD_LISTED (ContentScaleSupportCalls, IPlugViewContentScaleSupport,
                                    ETORK_VST3_IPLUGVIEWCONTENTSCALESUPPORT)
    ETORK_VST3_EVERY_METHOD_LISTED (EventHandlerCalls, Linux::IEventHandler, ETORK_VST3_IEVENTHANDLER)
    ETORK_VST3_EVERY_METHOD_LISTED (PluginFactory3Calls, IPluginFactory3, ETORK_VST3_WHOLE_IPLUGINFACTORY3)
}

namespace
{
    /** A call from a host whose run loop runs JUCE's messages on the calling thread: its
        handlers for JUCE's descriptors, and the editor's calls. The host calls JUCE's reader
        of the X connection only when the connection's descriptor is readable; what JUCE read
        into Xlib's queue during the call while it waited for the server (the exposes for
        where a menu of the host's was, closed meanwhile) is read when the outermost such
        call on the thread returns, so that it does not wait there for the next event.
        Calls the host makes inside one (a resizeView answered with onSize) leave it to the
        outer one, so that no event is dispatched inside another's handling. */
    class HostsTurn
    {
    public:
        HostsTurn() noexcept { ++depth; }

        ~HostsTurn()
        {
            if (depth == 1)
                jucebend::x11::readHeldEvents();
            --depth;
        }

        HostsTurn (const HostsTurn&) = delete;
        HostsTurn& operator= (const HostsTurn&) = delete;

    private:
        static inline thread_local int depth = 0;
    };

    /** What a host meets of the plug-in on its run loop: a handler the editor registered
        (JUCE's, for its X connection), held by the object the host is given. */
    struct EventHandlerForHost : Linux::IEventHandler
    {
        explicit EventHandlerForHost (Linux::IEventHandler& h) : handler (&h) {}
        // release() deletes the held handler (HeldEventHandler below) through this class.
        virtual ~EventHandlerForHost() = default;

        JUCE_DECLARE_VST3_COM_REF_METHODS

        tresult PLUGIN_API queryInterface (const TUID iid, void** object) override
        {
            return juce::testForMultiple (*this, iid, juce::UniqueBase<Linux::IEventHandler>{}, juce::UniqueBase<FUnknown>{})
                       .extract (object);
        }

        void PLUGIN_API onFDIsSet (Linux::FileDescriptor fd) override
        {
            {
                const HostsTurn turn;
                if (auto* h = handler.load())
                    h->onFDIsSet (fd);
            }
            // JUCE's messages ran here, on the host's thread; the next may be a long way off.
            jucebend::beforeMessageThreadSleeps();
        }

        std::atomic<int> refCount { 1 };
        std::atomic<Linux::IEventHandler*> handler; // null once unregistered: a host may call a little after
    };

    ETORK_VST3_HELD (HeldEventHandler, EventHandlerForHost, ETORK_VST3_EVENT_HANDLER_CALLS)

    /** A host's run loop as the plug-in's editors see it: every handler they register
        reaches the host as a held one. One for each of the host's loops, never deleted
        (JUCE keeps the loop it is given without a reference, and compares loops by
        address). */
    class RunLoop final : public Linux::IRunLoop
    {
    public:
        static RunLoop& of (Linux::IRunLoop& host)
        {
            static auto* loops = new std::map<Linux::IRunLoop*, std::unique_ptr<RunLoop>>;
            static std::mutex lock;
            const std::lock_guard<std::mutex> hold (lock);
            auto& loop = (*loops)[&host];
            if (loop == nullptr)
                loop.reset (new RunLoop (host));
            return *loop;
        }

        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }

        tresult PLUGIN_API queryInterface (const TUID iid, void** object) override
        {
            return juce::testForMultiple (*this, iid, juce::UniqueBase<Linux::IRunLoop>{}, juce::UniqueBase<FUnknown>{})
                       .extract (object);
        }

        tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
        {
            return handler != nullptr ? host.registerEventHandler (eventHandlers.forHost (*handler), fd) : kInvalidArgument;
        }

        tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* handler) override
        {
            auto held = eventHandlers.take (handler);
            return held != nullptr ? host.unregisterEventHandler (held) : kInvalidArgument;
        }

        // JUCE's editor registers no timers with a host.
        tresult PLUGIN_API registerTimer (Linux::ITimerHandler*, Linux::TimerInterval) override { return kNotImplemented; }
        tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler*) override { return kNotImplemented; }

    private:
        explicit RunLoop (Linux::IRunLoop& h) : host (h) {}

        /** The held handler given to the host for each of the plug-in's. */
        struct Handlers
        {
            HeldEventHandler* forHost (Linux::IEventHandler& handler)
            {
                const std::lock_guard<std::mutex> hold (lock);
                auto& held = byHandler[&handler];
                if (held == nullptr)
                    held = juce::VSTComSmartPtr<HeldEventHandler> (new HeldEventHandler (handler), false);
                return held.get();
            }

            juce::VSTComSmartPtr<HeldEventHandler> take (Linux::IEventHandler* handler)
            {
                const std::lock_guard<std::mutex> hold (lock);
                const auto found = byHandler.find (handler);
                if (found == byHandler.end())
                    return {};
                auto held = std::move (found->second);
                byHandler.erase (found);
                if (auto* h = held.get())
                    h->handler.store (nullptr);
                return held;
            }

            std::mutex lock;
            std::map<Linux::IEventHandler*, juce::VSTComSmartPtr<HeldEventHandler>> byHandler;
        };

        Linux::IRunLoop& host;
        Handlers eventHandlers;
    };

    /** A host's frame for an editor as the editor sees it: the same, with the host's run
        loop as RunLoop. */
    class Frame final : public IPlugFrame
    {
    public:
        explicit Frame (IPlugFrame& h) : host (&h)
        {
            Linux::IRunLoop* loop = nullptr;
            if (host->queryInterface (Linux::IRunLoop::iid, (void**) &loop) == kResultOk && loop != nullptr)
            {
                runLoop = &RunLoop::of (*loop);
                loop->release();
            }
        }

        JUCE_DECLARE_VST3_COM_REF_METHODS

        tresult PLUGIN_API queryInterface (const TUID iid, void** object) override
        {
            if (runLoop != nullptr && juce::doUIDsMatch (iid, Linux::IRunLoop::iid))
                return runLoop->queryInterface (iid, object);
            return juce::testForMultiple (*this, iid, juce::UniqueBase<IPlugFrame>{}, juce::UniqueBase<FUnknown>{})
                       .extract (object);
        }

        tresult PLUGIN_API resizeView (IPlugView* view, ViewRect* size) override { return host->resizeView (view, size); }

        bool hasRunLoop() const noexcept { return runLoop != nullptr; }

    private:
        std::atomic<int> refCount { 1 };
        juce::VSTComSmartPtr<IPlugFrame> host;
        RunLoop* runLoop = nullptr;
    };

    /** JUCE's editor, seeing the host's frame as Frame. */
    struct FramedEditor : jucebend::vst3::JuceEditor
    {
        using Editor = jucebend::vst3::JuceEditor;
        using Editor::Editor;

        ~FramedEditor() override { Editor::setFrame (nullptr); }

        tresult PLUGIN_API setFrame (IPlugFrame* hostFrame) override
        {
            const auto previous = frame; // JUCE may still use it in the call
            frame = hostFrame != nullptr ? juce::VSTComSmartPtr<Frame> (new Frame (*hostFrame), false) : nullptr;
            return Editor::setFrame (frame.get());
        }

        /** Whether JUCE runs its messages on the host's thread that calls the editor (the
            host's frame has a run loop, and JUCE takes that thread as its message thread
            when the editor is attached). */
        bool hostThreadRunsMessages() const noexcept { return frame != nullptr && frame->hasRunLoop(); }

        juce::VSTComSmartPtr<Frame> frame;
    };

    /** JUCE's editor with the message thread held still while a host's thread calls it.
        JUCE's editor calls its windows and Xlib on the calling thread, and its message
        thread paints them and reads their X events meanwhile, on one display connection
        that JUCE opens without Xlib's locks: the two would meet (a crash or a hang, a reply
        read by the other thread) wherever the host's thread is not JUCE's message thread.
        Where the host's run loop runs JUCE's messages on that thread, JUCE stops its own
        thread when the editor is attached, and none is held: the call is one of the host's
        turns (HostsTurn) instead. */
    struct StillEditor : FramedEditor
    {
        using FramedEditor::FramedEditor;

#define ETORK_VST3_STILL(kind, Interface, Result, method, parameters, arguments, refused) \
        Result PLUGIN_API method parameters override \
        { \
            std::optional<MessageThreadLock> still; \
            std::optional<HostsTurn> turn; \
            if (hostThreadRunsMessages()) \
                turn.emplace(); \
            else \
                still.emplace(); \
            return FramedEditor::method arguments; \
        }
        ETORK_VST3_IPLUGVIEW (ETORK_VST3_STILL) ETORK_VST3_IPLUGVIEWCONTENTSCALESUPPORT (ETORK_VST3_STILL)
#undef ETORK_VST3_STILL
    };

    ETORK_VST3_HELD (HeldEditor, StillEditor, ETORK_VST3_VIEW_CALLS)

    /** JUCE's component, answering what JUCE keeps private, and with what a host's process
        calls bring checked (Vst3BlockPieces.h). */
    struct PluginComponent : jucebend::vst3::JuceComponent
    {
        using Juce = jucebend::vst3::JuceComponent;
        using Juce::Juce;

        uint32 PLUGIN_API getProcessContextRequirements() override
        {
            return jucebend::vst3::processContextRequirements;
        }

        tresult PLUGIN_API setupProcessing (Vst::ProcessSetup& setup) override
        {
            // JUCE sizes its block buffers for the length set up, whatever it is.
            if (setup.maxSamplesPerBlock <= 0)
                return kResultFalse;
            const auto result = Juce::setupProcessing (setup);
            if (result == kResultOk)
                largestBlock.store (setup.maxSamplesPerBlock, std::memory_order_relaxed);
            return result;
        }

        tresult PLUGIN_API process (Vst::ProcessData& data) override
        {
            if (! etork::isWellFormed (data))
                return kInvalidArgument;
            const auto largest = largestBlock.load (std::memory_order_relaxed);
            if (data.numSamples <= largest)
                return Juce::process (data);
            return pieces.process (data, largest, [this] (Vst::ProcessData& piece) { return Juce::process (piece); });
        }

    private:
        std::atomic<int32> largestBlock { 1024 }; // what JUCE's wrapper is set up for until a host says
        etork::Vst3BlockPieces pieces;
    };

    ETORK_VST3_HELD (HeldComponent, PluginComponent, ETORK_VST3_COMPONENT_CALLS)

    /** JUCE's controller, whose editors are HeldEditor. */
    struct PluginController : jucebend::vst3::JuceController
    {
        using jucebend::vst3::JuceController::JuceController;

        IPlugView* PLUGIN_API createView (FIDString name) override
        {
            return jucebend::vst3::makeEditor<HeldEditor> (*this, name);
        }
    };

    ETORK_VST3_HELD (HeldController, PluginController, ETORK_VST3_CONTROLLER_CALLS)

    FUnknown* makeComponent (Vst::IHostApplication* host)
    {
        return static_cast<Vst::IAudioProcessor*> (new HeldComponent (host));
    }

    FUnknown* makeController (Vst::IHostApplication* host)
    {
        return static_cast<Vst::IEditController*> (new HeldController (host));
    }

    /** JUCE's factory, making the held classes: one while hosts hold it. */
    class Factory : public IPluginFactory3
    {
    public:
        static Factory* get();

        virtual ~Factory()
        {
            wrapped.release();
            if (instance == this)
                instance = nullptr;
        }

        JUCE_DECLARE_VST3_COM_REF_METHODS

        tresult PLUGIN_API queryInterface (const TUID iid, void** object) override
        {
            using juce::UniqueBase;
            const auto result = juce::testForMultiple (*this, iid, UniqueBase<IPluginFactory3>{},
                                                       UniqueBase<IPluginFactory2>{}, UniqueBase<IPluginFactory>{},
                                                       UniqueBase<FUnknown>{});
            if (result.isOk())
                return result.extract (object);
            *object = nullptr;
            return kNotImplemented;
        }

        tresult PLUGIN_API getFactoryInfo (PFactoryInfo* info) override { return wrapped.getFactoryInfo (info); }
        int32 PLUGIN_API countClasses() override { return wrapped.countClasses(); }
        tresult PLUGIN_API getClassInfo (int32 i, PClassInfo* info) override { return wrapped.getClassInfo (i, info); }
        tresult PLUGIN_API getClassInfo2 (int32 i, PClassInfo2* info) override { return wrapped.getClassInfo2 (i, info); }
        tresult PLUGIN_API getClassInfoUnicode (int32 i, PClassInfoW* info) override
        {
            return wrapped.getClassInfoUnicode (i, info);
        }
        tresult PLUGIN_API setHostContext (FUnknown* context) override { return wrapped.setHostContext (context); }
        tresult PLUGIN_API createInstance (FIDString cid, FIDString iid, void** object) override
        {
            return wrapped.createInstance (cid, iid, object);
        }

    protected:
        Factory() = default;

    private:
        std::atomic<int> refCount { 1 };
        juce::JucePluginFactory& wrapped = jucebend::vst3::factoryMaking (makeComponent, makeController);

        static inline Factory* instance = nullptr;
    };

    ETORK_VST3_HELD (HeldFactory, Factory, ETORK_VST3_FACTORY_CALLS)

    Factory* Factory::get()
    {
        if (instance != nullptr)
            instance->addRef();
        else
            instance = new HeldFactory();
        return instance;
    }

    /** The module's functions, which the exported ones below hold. */
    namespace module
    {
        IPluginFactory* GetPluginFactory() { return Factory::get(); }
        bool ModuleEntry (void* library) { return juce::juceModuleEntry (library); }
        bool ModuleExit() { return juce::juceModuleExit(); }
    }
}

#define ETORK_VST3_EXPORT(kind, Interface, Result, function, parameters, arguments, refused) \
    extern "C" SMTG_EXPORT_SYMBOL Result PLUGIN_API function parameters \
    { \
        return etork::hold ([&]() -> Result { return module::function arguments; }, [&]() -> Result { return refused; }); \
    }

ETORK_VST3_MODULE_CALLS (ETORK_VST3_EXPORT)
