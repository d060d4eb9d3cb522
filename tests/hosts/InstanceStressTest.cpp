// Many instances through the LV2 and VST3 builds at once, on several host threads: each is
// created, restored from a state, processed, re-activated, switched to offline rendering
// and back, saved and deleted, while the plug-in's own message thread runs its timers and
// change messages. Run under ThreadSanitizer (scripts/test --sanitize thread) this shows
// every unguarded touch between the host's threads and that message thread.
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <cmath>
#include <thread>
#include <vector>

namespace juce
{
    // JUCE's Linux message loop step (juce_linux_Messaging.cpp).
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    using Format = HostedPlugin::Format;

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;
    constexpr int hostThreads = 4;
    constexpr int instancesPerThread = 50;

    void process (juce::AudioPluginInstance& instance, int blocks, juce::AudioProcessorParameter* automated)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (int b = 0; b < blocks; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, 0.9f * (float) std::sin (0.05 * (i + b * blockSize) + ch));
            if (automated != nullptr)
                automated->setValueNotifyingHost ((float) b / (float) blocks);
            instance.processBlock (buffer, midi);
        }
    }

    /** The plug-in's own values (not the host's bypass), as the host sees them. */
    juce::StringArray values (juce::AudioPluginInstance& instance)
    {
        juce::StringArray v;
        for (auto* p : HostedPlugin::pluginParameters (instance))
            v.add (p->getName (100) + "=" + juce::String (p->getValue(), 6));
        return v;
    }

    /** The host's own side obeys JUCE's hosting code, as a real host would: the format
        object that makes instances is used on one thread; JUCE's hosted
        instances run timers and async updates on the host's message thread, so they are
        made, prepared and deleted there; with LV2, lilv parses every state into the one
        world of JUCE's hosting without a lock of its own, so LV2 calls that reach it take
        turns. (Processing reaches none of this.) The plug-in still sees every call from a
        thread that is not its own message thread: it runs its own. */
    struct HostSide
    {
        explicit HostSide (Format f) : format (f) {}

        /** A state call: with LV2 it reaches the world. */
        template <typename Call>
        void state (Call&& call)
        {
            std::unique_lock<std::mutex> lock (shared, std::defer_lock);
            if (format == Format::lv2)
                lock.lock();
            call();
        }

        /** Creation, preparation and deletion, on the host's message thread. */
        template <typename Call>
        void lifecycle (Call&& call)
        {
            std::unique_lock<std::mutex> lock (shared, std::defer_lock);
            if (format == Format::lv2)
                lock.lock();
            juce::WaitableEvent done;
            juce::MessageManager::callAsync ([&] { call(); done.signal(); });
            done.wait();
        }

        const Format format;
        std::mutex shared;
    };

    class InstanceStress : public ::testing::TestWithParam<Format>
    {
    };
}

TEST_P (InstanceStress, InstancesLiveAndDieOnSeveralHostThreadsAtOnce)
{
    juce::String error;
    const auto description = HostedPlugin::describe (GetParam(), error);
    ASSERT_NE (description, nullptr) << error;

    // The state every instance is restored from: every parameter at the end of its range
    // away from its default (a value every format carries exactly).
    juce::MemoryBlock state;
    juce::StringArray expected;
    {
        auto first = HostedPlugin::create (GetParam(), *description, sampleRate, blockSize, error);
        ASSERT_NE (first, nullptr) << error;
        for (auto* p : HostedPlugin::pluginParameters (*first))
            p->setValueNotifyingHost (p->getDefaultValue() < 0.5f ? 1.0f : 0.0f);
        process (*first, 1, nullptr); // LV2 hands parameter changes over with a block
        first->getStateInformation (state);
        expected = values (*first);
    }
    ASSERT_GT (state.getSize(), 0u);

    HostSide hostSide (GetParam());
    std::atomic<int> finished { 0 };
    std::atomic<int> failures { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < hostThreads; ++t)
    {
        threads.emplace_back ([&, t]
        {
            for (int k = 0; k < instancesPerThread && failures == 0; ++k)
            {
                juce::String threadError;
                std::unique_ptr<juce::AudioPluginInstance> instance;
                hostSide.lifecycle ([&]
                {
                    instance = HostedPlugin::create (GetParam(), *description, sampleRate, blockSize, threadError);
                });
                if (instance == nullptr)
                {
                    ADD_FAILURE() << "thread " << t << ", instance " << k << ": " << threadError;
                    ++failures;
                    break;
                }

                hostSide.state ([&] { instance->setStateInformation (state.getData(), (int) state.getSize()); });
                process (*instance, 2, nullptr);
                if (values (*instance) != expected)
                {
                    ADD_FAILURE() << "thread " << t << ", instance " << k << " restored "
                                  << values (*instance).joinIntoString (" ") << "\ninstead of "
                                  << expected.joinIntoString (" ");
                    ++failures;
                }

                auto* automated = HostedPlugin::pluginParameters (*instance).getFirst();
                process (*instance, 4, automated);

                hostSide.lifecycle ([&] // the host re-activates it
                {
                    instance->releaseResources();
                    instance->prepareToPlay (sampleRate, blockSize);
                });
                process (*instance, 2, automated);

                instance->setNonRealtime (true); // an export
                process (*instance, 3, automated);
                instance->setNonRealtime (false);
                process (*instance, 1, automated);

                juce::MemoryBlock saved;
                hostSide.state ([&] { instance->getStateInformation (saved); });
                if (saved.getSize() == 0)
                {
                    ADD_FAILURE() << "thread " << t << ", instance " << k << " saved no state";
                    ++failures;
                }
                hostSide.lifecycle ([&] { instance.reset(); });
            }
            ++finished;
        });
    }

    // JUCE's hosting creates instances on this (the host's message) thread.
    while (finished < hostThreads)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);

    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ (failures.load(), 0);
}

INSTANTIATE_TEST_SUITE_P (Formats, InstanceStress, ::testing::Values (Format::lv2, Format::vst3),
                          [] (const auto& info) { return HostedPlugin::formatName (info.param).toStdString(); });
