// A host that exits while its other threads are inside the plug-in (HostExit.h): the VST3
// build's factory used directly (Vst3Module). Each host thread loops getState or setState on
// a component of its own, or makes, sets up and deletes components.
#include "HostExit.h"
#include "Vst3Module.h"

#include <public.sdk/source/common/memorystream.h>

#include <gtest/gtest.h>

using hostexit::Call;
using namespace Steinberg;

namespace
{
    /** One host thread's loop, for ever. */
    void loopCalling (Call call, IPluginFactory& factory, const TUID componentId, const std::function<void()>& called)
    {
        if (call == Call::instantiate)
        {
            for (;;)
            {
                if (auto* component = make<Vst::IComponent> (factory, componentId))
                {
                    component->initialize (nullptr);
                    component->terminate();
                    component->release();
                }
                called();
            }
        }

        auto* component = make<Vst::IComponent> (factory, componentId);
        if (component == nullptr || component->initialize (nullptr) != kResultOk)
            std::_Exit (hostexit::notSetUp);
        auto* state = new MemoryStream();
        if (component->getState (state) != kResultOk)
            std::_Exit (hostexit::notSetUp);
        for (;;)
        {
            int64 start = 0;
            state->seek (0, IBStream::kIBSeekSet, &start);
            if (call == Call::save)
                component->getState (state);
            else
                component->setState (state);
            called();
        }
    }

    [[noreturn]] void exitWhileCalling (Call call, std::chrono::microseconds delay)
    {
        auto* module = new Vst3Module();
        TUID componentId;
        if (module->factory == nullptr || ! module->findComponent (componentId))
            std::_Exit (hostexit::notSetUp);
        auto& factory = *module->factory;
        hostexit::exitWhileCalling ([=, &factory] (const auto& called) { loopCalling (call, factory, componentId, called); },
                                    delay);
    }
}

class Vst3Exit : public ::testing::TestWithParam<Call> {};

TEST_P (Vst3Exit, whileHostThreadsAreInsideACallNeverCrashes)
{
    hostexit::expectEveryRoundToExitCleanly (GetParam(), exitWhileCalling);
}

INSTANTIATE_TEST_SUITE_P (Calls, Vst3Exit, ::testing::Values (Call::save, Call::restore, Call::instantiate),
                          [] (const auto& info) { return hostexit::nameOf (info.param); });
