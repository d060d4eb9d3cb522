// A host that makes and deletes instances on several threads at once, each instance going
// through a whole life (restore, blocks of changing length, the host asking for the values,
// save) while the plug-in's own message thread runs. Run under ThreadSanitizer
// (scripts/test --sanitize thread) this shows any unguarded start-up or shut-down.
#include "Lv2Checks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace lv2check;

namespace
{
    constexpr int hostThreads = 4;
    constexpr int instancesPerThread = 25;
}

TEST (Lv2InstancesOnThreads, InstancesAreMadeAndDeletedOnSeveralThreadsAtOnce)
{
    // The model is made through lilv, whose world takes no lock; every other instance is
    // made straight through the plug-in's descriptor, as a host with several threads does.
    auto model = makeInstance();
    ASSERT_NE (model, nullptr);
    sendSet (*model, "threshold", -12.0f);
    sendSet (*model, "type", 4.0f);
    model->run (64);
    const auto state = model->saveState();
    ASSERT_TRUE (state.has_value());

    std::atomic<int> failures { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < hostThreads; ++t)
    {
        threads.emplace_back ([&, t]
        {
            for (int k = 0; k < instancesPerThread && failures == 0; ++k)
            {
                auto fail = [&] (const std::string& what)
                {
                    ADD_FAILURE() << "thread " << t << ", instance " << k << ": " << what;
                    ++failures;
                };

                lv2host::Instance instance (*model, lv2host::Sibling{});
                if (! instance.isValid())
                    return fail ("not made");
                instance.activate();
                if (instance.restoreState (*state) != LV2_STATE_SUCCESS)
                    return fail ("restore refused");
                for (uint32_t length : { 64u, 512u, 100u, 256u })
                    instance.run (length);

                sendGet (instance);
                instance.run (128);
                const auto values = valuesSent (instance).byName;
                if (values.count ("threshold") == 0 || values.at ("threshold") != -12.0f || values.at ("type") != 4.0f)
                    return fail ("restored values not sent back");
                if (! instance.saveState())
                    return fail ("saved no state");
                instance.deactivate();
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ (failures.load(), 0);
}
