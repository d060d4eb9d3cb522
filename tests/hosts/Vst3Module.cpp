/*
 * Loads the installed plug-in binary with dlopen, enters it through ModuleEntry and keeps its
 * factory, and the destructor undoes those steps in reverse order. findComponent takes the first
 * audio effect class the factory lists. liveAComponentsLife drives one component through a host's
 * whole life cycle with a controller connected to it. restoreAStoredScale edits one component's
 * saved state and checks that a second component restores it and saves the same bytes again. Both
 * helpers return an empty string when all went well, else text naming what went wrong.
 */
#include "Vst3Module.h"

#include <public.sdk/source/common/memorystream.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <vector>

using namespace Steinberg;

namespace
{
    // Frames in each processed block; also the largest block promised in ProcessSetup and the
    // length of each channel buffer.
    constexpr int32 blockSize = 256;
}

Vst3Module::Vst3Module()
{
    const auto& config = HostCheckConfig::get();
    // The Linux x86_64 bundle layout:
    // <prefix>/lib/vst3/<name>.vst3/Contents/x86_64-linux/<name>.so.
    binary = config.prefix.getChildFile ("lib/vst3").getChildFile (config.name + ".vst3")
                 .getChildFile ("Contents/x86_64-linux").getChildFile (config.name + ".so");
    // RTLD_NOW resolves every symbol at load, so a binary with unresolved symbols fails here with
    // a null handle and the factory stays null.
    handle = dlopen (binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return;
    auto entry = reinterpret_cast<bool (*) (void*)> (dlsym (handle, "ModuleEntry"));
    auto getFactory = reinterpret_cast<IPluginFactory* (*)()> (dlsym (handle, "GetPluginFactory"));
    // On any failure the factory stays null, which is what callers test, and entered stays false,
    // so the destructor never calls ModuleExit for a module that was not entered.
    if (entry == nullptr || getFactory == nullptr || ! entry (handle))
        return;
    entered = true;
    factory = getFactory();
}

Vst3Module::~Vst3Module()
{
    // The factory is released while the module is still entered; ModuleExit follows, and dlclose
    // comes last.
    if (factory != nullptr)
        factory->release();
    if (entered)
        if (auto exit = reinterpret_cast<bool (*)()> (dlsym (handle, "ModuleExit")))
            exit();
    if (handle != nullptr)
        dlclose (handle);
}

bool Vst3Module::findComponent (TUID cid) const
{
    // With a null factory the loop never runs and the result is false.
    for (int32 i = 0; factory != nullptr && i < factory->countClasses(); ++i)
    {
        PClassInfo info;
        // Only the first class in the audio effect category is taken; any later one is ignored.
        if (factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
        {
            std::memcpy (cid, info.cid, sizeof (TUID));
            return true;
        }
    }
    return false;
}

std::string liveAComponentsLife (IPluginFactory& factory, const TUID componentId,
                                 const std::function<std::string (Vst::IEditController&)>& whileConnected)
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

    // Real time, 32-bit float samples, blocks of at most blockSize frames, 48 kHz.
    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, blockSize, 48000.0 };
    processor->setupProcessing (setup);
    component->setActive (true);
    processor->setProcessing (true);

    std::vector<float> left (blockSize), right (blockSize);
    float* channels[] = { left.data(), right.data() };
    Vst::AudioBusBuffers in, out;
    in.numChannels = out.numChannels = 2;
    // Both buses point at the same two channel arrays, so the plug-in writes its output over its
    // input, in place.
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
        // A refused block does not stop the loop; the problem is recorded, and a later step may
        // replace the text.
        if (processor->process (data) != kResultOk)
            problem = "a block was refused";
    }
    processor->setProcessing (false);
    component->setActive (false);

    auto* state = new MemoryStream();
    // The stream stays alive after saving, because the controller is handed the same bytes below.
    if (component->getState (state) != kResultOk || state->getSize() == 0)
        problem = "no state saved";

    TUID controllerId;
    // Without a controller class id, the controller steps are skipped and no problem is added.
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
                // getState left the stream's position at its end, so it is rewound before the
                // controller reads it.
                state->seek (0, IBStream::kIBSeekSet, &start);
                controller->setComponentState (state);
                if (whileConnected)
                    if (const auto more = whileConnected (*controller); ! more.empty())
                        problem += (problem.empty() ? "" : "; ") + more;
                // The two points are disconnected in the reverse order of connecting.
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

    // The processor interface from queryInterface is released before the component is terminated
    // and released.
    processor->release();
    component->terminate();
    component->release();
    return problem;
}

namespace
{
    std::vector<char> savedState (Vst::IComponent& component)
    {
        auto* stream = new MemoryStream();
        std::vector<char> bytes;
        // If getState fails, the result is an empty vector, which never equals a real saved state.
        if (component.getState (stream) == kResultOk)
            bytes.assign (stream->getData(), stream->getData() + stream->getSize());
        stream->release();
        return bytes;
    }
}

std::string restoreAStoredScale (IPluginFactory& factory, const TUID componentId, const std::string& scale)
{
    auto* source = make<Vst::IComponent> (factory, componentId);
    auto* target = make<Vst::IComponent> (factory, componentId);
    std::string problem;
    if (source == nullptr || target == nullptr || source->initialize (nullptr) != kResultOk
        || target->initialize (nullptr) != kResultOk)
        problem = "components not set up";

    // After a failed setup the state is empty, the search below finds nothing, and the setup
    // problem stands.
    auto state = problem.empty() ? savedState (*source) : std::vector<char>();
    const std::string never = "uiscale=\"-1.0\"", stored = "uiscale=\"" + scale + "\"";
    int replaced = 0;
    // Only a four-character scale is written, so the stored text keeps the byte length of the text
    // it replaces: "2.25" gives uiscale="2.25", exactly as long as uiscale="-1.0". Any other
    // length replaces nothing and is reported as no unscaled skin.
    if (scale.size() == 4)
        for (auto at = state.begin(); (at = std::search (at, state.end(), never.begin(), never.end())) != state.end(); ++replaced)
            at = std::copy (stored.begin(), stored.end(), at);
    if (problem.empty() && replaced == 0)
        problem = "no unscaled skin in the saved state";

    if (problem.empty())
    {
        auto* stream = new MemoryStream();
        stream->write (state.data(), (int32) state.size(), nullptr);
        int64 start = 0;
        // The stream's position is at its end after the write, so it is rewound before setState
        // reads it.
        stream->seek (0, IBStream::kIBSeekSet, &start);
        if (target->setState (stream) != kResultOk)
            problem = "the state was refused";
        else if (savedState (*target) != state)
            problem = "saved again, the state differs from the one restored";
        stream->release();
    }

    // Every component that was made is terminated and released, even one whose initialize failed.
    for (auto* c : { source, target })
        if (c != nullptr)
        {
            c->terminate();
            c->release();
        }
    return problem;
}
