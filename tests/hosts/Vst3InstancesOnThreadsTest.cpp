// The VST3 build's components and controllers made and deleted on several host threads at
// once, straight through the plug-in's factory (JUCE's own hosting makes every instance on
// its message thread, so it cannot show this). Each component is set up, processes blocks,
// saves its state and hands it to a controller of its own, while the plug-in's message
// thread runs. Run under ThreadSanitizer (scripts/test --sanitize thread) it shows any
// unguarded start-up or shut-down.
#include "Vst3Module.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    constexpr int hostThreads = 4;
    constexpr int instancesPerThread = 25;
}

TEST (Vst3InstancesOnThreads, ComponentsAndControllersAreMadeAndDeletedOnSeveralThreadsAtOnce)
{
    Vst3Module module;
    ASSERT_NE (module.factory, nullptr) << "cannot enter " << module.binary.getFullPathName();
    Steinberg::TUID componentId;
    ASSERT_TRUE (module.findComponent (componentId));

    std::atomic<int> failures { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < hostThreads; ++t)
    {
        threads.emplace_back ([&, t]
        {
            for (int k = 0; k < instancesPerThread && failures == 0; ++k)
            {
                const auto problem = liveAComponentsLife (*module.factory, componentId);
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
