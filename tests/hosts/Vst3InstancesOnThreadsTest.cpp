// The VST3 build's components and controllers made and deleted on several host threads at
// once, straight through the plug-in's factory (JUCE's own hosting makes every instance on
// its message thread, so it cannot show this). Each component is set up, processes blocks,
// saves its state and hands it to a controller of its own, while the plug-in's message
// thread runs. Run under ThreadSanitizer (scripts/test --sanitize thread) it shows any
// unguarded start-up or shut-down.
#include "HostedPlugin.h"

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#include <public.sdk/source/common/memorystream.h>

#include <gtest/gtest.h>

#include <atomic>
#include <dlfcn.h>
#include <thread>

namespace
{
    using namespace Steinberg;

    constexpr int hostThreads = 4;
    constexpr int instancesPerThread = 25;
    constexpr int32 blockSize = 256;

    /** The installed VST3 binary, loaded and entered as a Linux VST3 host does. */
    class Vst3Module
    {
    public:
        explicit Vst3Module (const juce::File& binary)
            : handle (dlopen (binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL))
        {
            if (handle == nullptr)
                return;
            auto entry = reinterpret_cast<bool (*) (void*)> (dlsym (handle, "ModuleEntry"));
            auto getFactory = reinterpret_cast<IPluginFactory* (*)()> (dlsym (handle, "GetPluginFactory"));
            if (entry == nullptr || getFactory == nullptr || ! entry (handle))
                return;
            entered = true;
            factory = getFactory();
        }

        ~Vst3Module()
        {
            if (factory != nullptr)
                factory->release();
            if (entered)
                if (auto exit = reinterpret_cast<bool (*)()> (dlsym (handle, "ModuleExit")))
                    exit();
            if (handle != nullptr)
                dlclose (handle);
        }

        /** The class id of the audio component; false when there is none. */
        bool findComponent (TUID cid) const
        {
            for (int32 i = 0; factory != nullptr && i < factory->countClasses(); ++i)
            {
                PClassInfo info;
                if (factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
                {
                    std::memcpy (cid, info.cid, sizeof (TUID));
                    return true;
                }
            }
            return false;
        }

        void* handle;
        bool entered = false;
        IPluginFactory* factory = nullptr;
    };

    template <typename Interface>
    Interface* make (IPluginFactory& factory, const TUID cid)
    {
        void* object = nullptr;
        return factory.createInstance (cid, Interface::iid, &object) == kResultOk ? static_cast<Interface*> (object) : nullptr;
    }

    /** One component's life; an empty text when everything went as a host expects. */
    std::string live (IPluginFactory& factory, const TUID componentId)
    {
        auto* component = make<Vst::IComponent> (factory, componentId);
        if (component == nullptr)
            return "no component";
        std::string problem;
        Vst::IAudioProcessor* processor = nullptr;
        if (component->initialize (nullptr) != kResultOk
            || component->queryInterface (Vst::IAudioProcessor::iid, (void**) &processor) != kResultOk)
        {
            component->release();
            return "component not set up";
        }

        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, blockSize, 48000.0 };
        processor->setupProcessing (setup);
        component->setActive (true);
        processor->setProcessing (true);

        std::vector<float> left (blockSize), right (blockSize);
        float* channels[] = { left.data(), right.data() };
        Vst::AudioBusBuffers in, out;
        in.numChannels = out.numChannels = 2;
        in.channelBuffers32 = out.channelBuffers32 = channels;
        for (int b = 0; b < 8; ++b)
        {
            for (int32 i = 0; i < blockSize; ++i)
                left[(size_t) i] = right[(size_t) i] = 0.8f * std::sin (0.03f * (float) (i + b * blockSize));
            Vst::ProcessData data;
            data.processMode = Vst::kRealtime;
            data.symbolicSampleSize = Vst::kSample32;
            data.numSamples = blockSize;
            data.numInputs = data.numOutputs = 1;
            data.inputs = &in;
            data.outputs = &out;
            if (processor->process (data) != kResultOk)
                problem = "a block was refused";
        }
        processor->setProcessing (false);
        component->setActive (false);

        auto* state = new MemoryStream();
        if (component->getState (state) != kResultOk || state->getSize() == 0)
            problem = "no state saved";

        TUID controllerId;
        if (component->getControllerClassId (controllerId) == kResultOk)
        {
            if (auto* controller = make<Vst::IEditController> (factory, controllerId))
            {
                // Hosts connect the two halves; JUCE's controller finds the processor so.
                Vst::IConnectionPoint* componentPoint = nullptr;
                Vst::IConnectionPoint* controllerPoint = nullptr;
                component->queryInterface (Vst::IConnectionPoint::iid, (void**) &componentPoint);
                controller->queryInterface (Vst::IConnectionPoint::iid, (void**) &controllerPoint);
                if (controller->initialize (nullptr) != kResultOk || componentPoint == nullptr || controllerPoint == nullptr)
                {
                    problem = "controller not set up";
                }
                else
                {
                    componentPoint->connect (controllerPoint);
                    controllerPoint->connect (componentPoint);
                    // JUCE's controller reads the values from the processor; the SDK's
                    // base under it answers kNotImplemented whatever happened.
                    int64 start = 0;
                    state->seek (0, IBStream::kIBSeekSet, &start);
                    controller->setComponentState (state);
                    controllerPoint->disconnect (componentPoint);
                    componentPoint->disconnect (controllerPoint);
                }
                for (auto* point : { componentPoint, controllerPoint })
                    if (point != nullptr)
                        point->release();
                controller->terminate();
                controller->release();
            }
            else
            {
                problem = "no controller";
            }
        }
        state->release();

        processor->release();
        component->terminate();
        component->release();
        return problem;
    }
}

TEST (Vst3InstancesOnThreads, ComponentsAndControllersAreMadeAndDeletedOnSeveralThreadsAtOnce)
{
    const auto& config = HostCheckConfig::get();
    const auto binary = config.prefix.getChildFile ("lib/vst3").getChildFile (config.name + ".vst3")
                            .getChildFile ("Contents/x86_64-linux").getChildFile (config.name + ".so");
    Vst3Module module (binary);
    ASSERT_NE (module.factory, nullptr) << "cannot enter " << binary.getFullPathName();
    TUID componentId;
    ASSERT_TRUE (module.findComponent (componentId));

    std::atomic<int> failures { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < hostThreads; ++t)
    {
        threads.emplace_back ([&, t]
        {
            for (int k = 0; k < instancesPerThread && failures == 0; ++k)
            {
                const auto problem = live (*module.factory, componentId);
                if (! problem.empty())
                {
                    ADD_FAILURE() << "thread " << t << ", instance " << k << ": " << problem;
                    ++failures;
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ (failures.load(), 0);
}
