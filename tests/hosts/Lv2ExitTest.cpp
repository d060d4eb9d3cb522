// A host that exits while its other threads are inside the plug-in (HostExit.h): e-tork's
// LV2 build in a small lilv host of our own (tools/lv2host). Each host thread loops saving,
// restoring, or making and deleting instances, beside run() on an instance of its own.
#include "HostExit.h"
#include "Lv2Host.h"

#include <gtest/gtest.h>

using hostexit::Call;

namespace
{
    const char* const uri = "urn:keltravo:e-tork";

    /** One host thread's loop, for ever. */
    void loopCalling (Call call, const lv2host::Instance& model, const lv2host::State& state,
                      const std::function<void()>& called)
    {
        if (call == Call::instantiate)
        {
            for (;;)
            {
                lv2host::Instance instance (model, lv2host::Sibling{});
                if (instance.isValid())
                {
                    instance.activate();
                    instance.run (256);
                }
                called();
            }
        }

        auto* own = new lv2host::Instance (model, lv2host::Sibling{});
        if (! own->isValid())
            std::_Exit (hostexit::notSetUp);
        own->activate();
        for (;;)
        {
            own->run (256);
            if (call == Call::save)
                own->saveState();
            else
                own->restoreState (state);
            called();
        }
    }

    [[noreturn]] void exitWhileCalling (Call call, std::chrono::microseconds delay)
    {
        auto* world = new lv2host::World();
        const auto* plugin = world->findPlugin (uri);
        if (plugin == nullptr)
            std::_Exit (hostexit::notSetUp);
        auto* model = new lv2host::Instance (*world, *plugin, 48000.0, 256);
        if (! model->isValid())
            std::_Exit (hostexit::notSetUp);
        model->activate();
        model->run (256);
        const auto saved = model->saveState();
        if (! saved)
            std::_Exit (hostexit::notSetUp);
        auto* state = new lv2host::State (*saved);
        hostexit::exitWhileCalling ([=] (const auto& called) { loopCalling (call, *model, *state, called); }, delay);
    }
}

class Lv2Exit : public ::testing::TestWithParam<Call> {};

TEST_P (Lv2Exit, whileHostThreadsAreInsideACallNeverCrashes)
{
    hostexit::expectEveryRoundToExitCleanly (GetParam(), exitWhileCalling);
}

INSTANTIATE_TEST_SUITE_P (Calls, Lv2Exit, ::testing::Values (Call::save, Call::restore, Call::instantiate),
                          [] (const auto& info) { return hostexit::nameOf (info.param); });
