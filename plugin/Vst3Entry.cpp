// The VST3 entry: JUCE's VST3 wrapper, compiled here in place of JUCE's own copy, with
// JUCE's start-up, shut-down, message thread and display handled as WrapperLayer.h says.
// Hosts get JUCE's factory behind one of our own, whose components and controllers are
// JUCE's with the calls a host makes on its own threads held as host calls (HostCalls.h):
// a host that exits while such a call runs on another thread does not crash.
#include "plugin/WrapperLayer.h"

// JUCE's factory under another name: the host sees the one at the end of this file.
#define GetPluginFactory juceGetPluginFactory
#define ETORK_JUCE_WRAPPER_SOURCE <juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp>
#include "plugin/JuceWrapperSource.h"
#undef GetPluginFactory
#include "plugin/HostCalls.h"
#include "plugin/Vst3BlockPieces.h"

#include <atomic>
#include <type_traits>

namespace
{
    using namespace Steinberg;

    /** `call()` as a host call; `refused` once the process exits. */
    template <typename Call>
    auto asHostCall (Call&& call, std::invoke_result_t<Call> refused)
    {
        const etork::HostCall hostCall;
        return hostCall ? call() : refused;
    }

    struct GuardedComponent final : juce::JuceVST3Component
    {
        using JuceVST3Component::JuceVST3Component;
        using Base = JuceVST3Component;

        uint32 PLUGIN_API release() override { return asHostCall ([this] { return Base::release(); }, 1); }
        tresult PLUGIN_API initialize (FUnknown* context) override
        {
            return asHostCall ([&] { return Base::initialize (context); }, kResultFalse);
        }
        tresult PLUGIN_API terminate() override
        {
            return asHostCall ([this] { return Base::terminate(); }, kResultFalse);
        }
        tresult PLUGIN_API setActive (TBool state) override
        {
            return asHostCall ([&] { return Base::setActive (state); }, kResultFalse);
        }
        tresult PLUGIN_API setupProcessing (Vst::ProcessSetup& setup) override
        {
            // JUCE sizes its block buffers for the length set up, whatever it is.
            if (setup.maxSamplesPerBlock <= 0)
                return kResultFalse;
            const auto result = asHostCall ([&] { return Base::setupProcessing (setup); }, kResultFalse);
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
                return Base::process (data);
            return pieces.process (data, largest, [this] (Vst::ProcessData& piece) { return Base::process (piece); });
        }
        tresult PLUGIN_API getState (IBStream* state) override
        {
            return asHostCall ([&] { return Base::getState (state); }, kResultFalse);
        }
        tresult PLUGIN_API setState (IBStream* state) override
        {
            return asHostCall ([&] { return Base::setState (state); }, kResultFalse);
        }
        tresult PLUGIN_API notify (Vst::IMessage* message) override
        {
            return asHostCall ([&] { return Base::notify (message); }, kResultFalse);
        }

    private:
        std::atomic<int32> largestBlock { 1024 }; // what JUCE's wrapper is set up for until a host says
        etork::Vst3BlockPieces pieces;
    };

    struct GuardedController final : juce::JuceVST3EditController
    {
        using JuceVST3EditController::JuceVST3EditController;
        using Base = JuceVST3EditController;

        uint32 PLUGIN_API release() override { return asHostCall ([this] { return Base::release(); }, 1); }
        tresult PLUGIN_API connect (IConnectionPoint* other) override
        {
            return asHostCall ([&] { return Base::connect (other); }, kResultFalse);
        }
        tresult PLUGIN_API setComponentState (IBStream* state) override
        {
            return asHostCall ([&] { return Base::setComponentState (state); }, kResultFalse);
        }
        IPlugView* PLUGIN_API createView (const char* name) override
        {
            return asHostCall ([&] { return Base::createView (name); }, nullptr);
        }
    };

    FUnknown* createGuardedComponent (Vst::IHostApplication* host)
    {
        return static_cast<Vst::IAudioProcessor*> (new GuardedComponent (host));
    }

    FUnknown* createGuardedController (Vst::IHostApplication* host)
    {
        return static_cast<Vst::IEditController*> (new GuardedController (host));
    }
}

// JUCE's factory keeps its classes private (Expose).
namespace etork
{
    struct ClassesOf
    {
        friend constexpr auto memberOf (ClassesOf);
    };

    template struct Expose<ClassesOf, &juce::JucePluginFactory::classes>;
}

namespace
{
    /** JUCE's factory, making the guarded classes, with each new object a host call. */
    class GuardedFactory final : public IPluginFactory3
    {
    public:
        GuardedFactory() = default;
        ~GuardedFactory()
        {
            wrapped.release();
            if (instance == this)
                instance = nullptr;
        }

        /** The factory hosts get: one while they hold it. */
        static GuardedFactory* get()
        {
            if (instance != nullptr)
                instance->addRef();
            else
                instance = new GuardedFactory();
            return instance;
        }

        JUCE_DECLARE_VST3_COM_REF_METHODS

        tresult PLUGIN_API queryInterface (const TUID targetIID, void** obj) override
        {
            using juce::UniqueBase;
            const auto result = juce::testForMultiple (*this, targetIID, UniqueBase<IPluginFactory3>{},
                                                       UniqueBase<IPluginFactory2>{}, UniqueBase<IPluginFactory>{},
                                                       UniqueBase<FUnknown>{});
            if (result.isOk())
                return result.extract (obj);
            *obj = nullptr;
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

        tresult PLUGIN_API createInstance (FIDString cid, FIDString iid, void** obj) override
        {
            const etork::HostCall call;
            if (! call)
            {
                if (obj != nullptr)
                    *obj = nullptr;
                return kResultFalse;
            }
            return wrapped.createInstance (cid, iid, obj);
        }

    private:
        /** JUCE's factory, with each class made as its guarded kind. */
        static juce::JucePluginFactory& juceFactory()
        {
            juceGetPluginFactory();
            auto& factory = *juce::globalFactory;
            for (auto& entry : factory.*memberOf (etork::ClassesOf{}))
                if (entry->createFunction == juce::createComponentInstance)
                    entry->createFunction = createGuardedComponent;
                else if (entry->createFunction == juce::createControllerInstance)
                    entry->createFunction = createGuardedController;
            return factory;
        }

        std::atomic<int> refCount { 1 };
        juce::JucePluginFactory& wrapped = juceFactory(); // holds one reference

        static inline GuardedFactory* instance = nullptr;
    };
}

extern "C" SMTG_EXPORT_SYMBOL IPluginFactory* PLUGIN_API GetPluginFactory()
{
    const etork::HostCall call;
    return call ? GuardedFactory::get() : nullptr;
}
