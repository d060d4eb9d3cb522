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
#include <functional>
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

//==============================================================================
namespace
{
    /** JUCE's binary XML form (the plug-in's own chunk, and VST3 hosting's wrapper). */
    struct BinaryXml : juce::AudioProcessor
    {
        using juce::AudioProcessor::copyXmlToBinary;
        using juce::AudioProcessor::getXmlFromBinary;
    };

    constexpr juce::uint32 binaryXmlMagic = 0x21324356;

    /** The chunk in `bytes` with `edit` applied to its XML, followed by whatever came after
        the chunk (JUCE's wrappers append data of their own); empty when `bytes` does not
        start with a chunk. */
    juce::MemoryBlock editedChunk (const juce::MemoryBlock& bytes, const std::function<void (juce::XmlElement&)>& edit)
    {
        if (bytes.getSize() < 9 || juce::ByteOrder::littleEndianInt (bytes.getData()) != binaryXmlMagic)
            return {};
        const auto length = (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (bytes.getData()) + 4);
        auto xml = BinaryXml::getXmlFromBinary (bytes.getData(), (int) bytes.getSize());
        if (xml == nullptr || bytes.getSize() < 9 + length)
            return {};
        edit (*xml);
        juce::MemoryBlock result;
        BinaryXml::copyXmlToBinary (*xml, result);
        result.append (static_cast<const char*> (bytes.getData()) + 9 + length, bytes.getSize() - 9 - length);
        return result;
    }

    /** The host's state for the instance with `edit` applied to the plug-in's own state
        element inside it: VST3 hosting wraps the component's state in base64 inside its own
        binary XML, LV2 hosting writes it as a base64 literal into its Turtle text. */
    juce::MemoryBlock withPluginState (Format format, const juce::MemoryBlock& hostState,
                                       const std::function<void (juce::XmlElement&)>& edit)
    {
        auto rewrite = [&] (const juce::String& encoded, juce::String& rewritten)
        {
            juce::MemoryBlock chunk;
            if (! chunk.fromBase64Encoding (encoded))
                return false;
            const auto edited = editedChunk (chunk, edit);
            rewritten = edited.toBase64Encoding();
            return edited.getSize() > 0;
        };

        if (format == Format::vst3)
        {
            auto outer = BinaryXml::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
            auto* component = outer != nullptr ? outer->getChildByName ("IComponent") : nullptr;
            juce::String rewritten;
            if (component == nullptr || ! rewrite (component->getAllSubText(), rewritten))
                return {};
            component->deleteAllChildElements();
            component->addTextElement (rewritten);
            juce::MemoryBlock result;
            BinaryXml::copyXmlToBinary (*outer, result);
            return result;
        }

        const auto text = hostState.toString();
        for (int start = text.indexOfChar ('"'); start >= 0;)
        {
            const int end = text.indexOfChar (start + 1, '"');
            if (end < 0)
                break;
            juce::String rewritten;
            if (rewrite (text.substring (start + 1, end), rewritten))
            {
                const auto result = text.substring (0, start + 1) + rewritten + text.substring (end);
                return juce::MemoryBlock (result.toRawUTF8(), result.getNumBytesAsUTF8());
            }
            start = text.indexOfChar (end + 1, '"');
        }
        return {};
    }

    /** Sets ratio and filter type on both oversampling settings, wherever stored. */
    std::function<void (juce::XmlElement&)> oversampling (int exponent, int filterType)
    {
        return [=] (juce::XmlElement& root)
        {
            std::function<void (juce::XmlElement&)> visit = [&] (juce::XmlElement& e)
            {
                if (e.getTagName().endsWith ("multioversampler"))
                {
                    e.setAttribute ("ratio", exponent);
                    e.setAttribute ("mode", filterType);
                }
                for (auto* child : e.getChildIterator())
                    visit (*child);
            };
            visit (root);
        };
    }
}

// Hosts restore states while audio runs (autosave, undo): the plug-in plays on through
// every restore, also when the oversampling changes (no block comes out silent, as it
// would while processing were suspended), and the last state restored is the one kept.
// The blocks hold the instance's callback lock, as JUCE's audio players do: JUCE's VST3
// hosting restores beside them, its LV2 hosting (the plug-in does not declare a restore
// safe beside run()) keeps them apart.
TEST_P (InstanceStress, RestoresBesideProcessingLeaveNoSilence)
{
    juce::String error;
    auto instance = HostedPlugin::create (GetParam(), sampleRate, blockSize, error);
    ASSERT_NE (instance, nullptr) << error;

    juce::MemoryBlock plain;
    instance->getStateInformation (plain);
    const std::vector<juce::MemoryBlock> states { withPluginState (GetParam(), plain, oversampling (2, 0)),
                                                  withPluginState (GetParam(), plain, oversampling (0, 1)),
                                                  withPluginState (GetParam(), plain, oversampling (3, 1)) };
    for (auto& s : states)
        ASSERT_GT (s.getSize(), 0u) << "no plug-in state found in the host's";

    std::atomic<bool> stop { false };
    std::atomic<int> restored { 0 };
    int silent = 0, played = 0;
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (int b = 0; ! stop; ++b, ++played)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, 0.5f * (float) std::sin (0.05 * (i + b * blockSize) + ch));
            {
                const juce::ScopedLock callback (instance->getCallbackLock());
                instance->processBlock (buffer, midi);
            }
            silent += buffer.getMagnitude (0, blockSize) == 0.0f && buffer.getMagnitude (1, blockSize) == 0.0f ? 1 : 0;
        }
    });

    HostSide hostSide (GetParam());
    constexpr int restores = 30;
    std::thread restoring ([&]
    {
        for (int k = 0; k < restores; ++k)
        {
            const auto& state = states[(size_t) k % states.size()];
            hostSide.state ([&] { instance->setStateInformation (state.getData(), (int) state.getSize()); });
            ++restored;
        }
    });

    // VST3 hosting reaches the host's message thread (this one) on every state call.
    while (restored < restores)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    restoring.join();
    stop = true;
    audio.join();

    EXPECT_GT (played, restores);
    EXPECT_EQ (silent, 0);

    juce::MemoryBlock kept;
    instance->getStateInformation (kept);
    juce::StringArray ratios;
    withPluginState (GetParam(), kept, [&] (juce::XmlElement& root)
    {
        for (auto* e : root.getChildWithTagNameIterator ("presetlistbase"))
            for (auto* preset : e->getChildIterator())
                if (auto* setting = preset->getChildByName ("multioversampler"))
                    ratios.add (setting->getStringAttribute ("ratio"));
    });
    EXPECT_EQ (ratios.joinIntoString (","), "3") << "the last state restored";
}
