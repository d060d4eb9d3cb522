// A host that does what LV2 hosts may do and what they should not: restores states on a
// thread of its own while run() plays, feeds bursts of NaN, infinities and huge values, and
// flips its freewheel flag and the plug-in's enable port on the way. Run under
// ThreadSanitizer as well (scripts/test --sanitize thread), where the plug-in binary is
// instrumented too.
#include "Lv2Checks.h"
#include "../../AllocationCounter.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <regex>
#include <thread>

using namespace lv2check;

namespace
{
    constexpr uint32_t blockLength = 256;

    /** Sets an attribute on every element of the tag in the XML text. */
    std::string withAttribute (const std::string& xml, const std::string& tag, const std::string& attribute,
                               const std::string& value)
    {
        const std::regex element ("<" + tag + "( [^>]*)?>");
        const std::regex existing (" " + attribute + "=\"[^\"]*\"");
        std::string result;
        size_t last = 0;
        for (auto i = std::sregex_iterator (xml.begin(), xml.end(), element); i != std::sregex_iterator(); ++i)
        {
            auto text = i->str();
            if (std::regex_search (text, existing))
                text = std::regex_replace (text, existing, " " + attribute + "=\"" + value + "\"");
            else
                text.insert (text.size() - (text[text.size() - 2] == '/' ? 2 : 1), " " + attribute + "=\"" + value + "\"");
            result += xml.substr (last, (size_t) i->position() - last) + text;
            last = (size_t) (i->position() + i->length());
        }
        return result + xml.substr (last);
    }

    /** The offline setting follows the real-time one (on) or has its own values (off). */
    std::string withOfflineSync (const std::string& xml, bool on)
    {
        const std::regex sync ("(<offlinemultioversampler[^>]*><parameter name=\"sync\" value=\")[^\"]*\"");
        return std::regex_replace (xml, sync, std::string ("$01") + (on ? "1" : "0") + "\"");
    }

    struct Oversampling
    {
        int exponent, filterType;
    };

    /** A saved state with the oversampling settings (offline only when given) and power. */
    lv2host::State stateWith (const lv2host::State& saved, Oversampling realtime, std::optional<Oversampling> offline,
                              bool powerOn)
    {
        auto xml = stateXml (saved);
        xml = withAttribute (xml, "multioversampler", "ratio", std::to_string (realtime.exponent));
        xml = withAttribute (xml, "multioversampler", "mode", std::to_string (realtime.filterType));
        xml = withOfflineSync (xml, ! offline.has_value());
        if (offline)
        {
            xml = withAttribute (xml, "offlinemultioversampler", "ratio", std::to_string (offline->exponent));
            xml = withAttribute (xml, "offlinemultioversampler", "mode", std::to_string (offline->filterType));
        }
        xml = withAttribute (xml, "e-tork", "bypassed", powerOn ? "0" : "1");
        return withStateXml (saved, xml);
    }

    lv2host::State savedState()
    {
        auto model = makeInstance();
        EXPECT_NE (model, nullptr);
        if (model == nullptr)
            return {};
        model->run (64);
        auto saved = model->saveState();
        EXPECT_TRUE (saved.has_value() && ! stateXml (*saved).empty());
        return saved.value_or (lv2host::State {});
    }

    float inputSample (int channel, long index, bool burst)
    {
        if (! burst)
            return 0.8f * (float) std::sin (0.02 * (double) index + channel);
        constexpr float inf = std::numeric_limits<float>::infinity();
        const float bad[] = { std::numeric_limits<float>::quiet_NaN(), inf, -inf, std::numeric_limits<float>::max(),
                              -1.0e30f };
        return bad[(index + channel) % 5];
    }

    long minorPageFaults()
    {
        rusage usage {};
        getrusage (RUSAGE_THREAD, &usage);
        return usage.ru_minflt;
    }
}

// Serial restores on the host's other thread (each swapping the oversampling, the latency
// and the power switch), beside run() on this one: after each burst of bad input the
// output is finite again within the largest latency and a block, and once the restores
// end the latency port tells the last state's latency.
TEST (Lv2HostileHost, RestoresBesideRunWithBadInputLeaveNoNonFiniteTail)
{
    const auto saved = savedState();
    ASSERT_FALSE (saved.empty());
    const std::vector<lv2host::State> states { stateWith (saved, { 3, 1 }, std::nullopt, true),
                                               stateWith (saved, { 2, 0 }, Oversampling { 4, 1 }, false),
                                               stateWith (saved, { 0, 1 }, std::nullopt, true),
                                               stateWith (saved, { 6, 1 }, Oversampling { 1, 0 }, false) };

    auto instance = makeInstance();
    ASSERT_NE (instance, nullptr);
    const auto freeWheeling = instance->findPort ("freeWheeling");
    const auto enabled = instance->findPort ("enabled");
    const auto latency = instance->findPort ("latency");
    ASSERT_TRUE (freeWheeling && enabled && latency);

    std::atomic<bool> stop { false };
    std::atomic<int> restores { 0 };
    std::thread host ([&]
    {
        for (int k = 0; ! stop; ++k)
        {
            EXPECT_EQ (instance->restoreState (states[(size_t) k % states.size()]), LV2_STATE_SUCCESS);
            ++restores;
        }
    });

    constexpr int burstEvery = 40, burstBlocks = 5;
    const long goodAfter = 48 + blockLength; // the largest latency and a block
    long sample = 0, lastBurstEnd = -1, nonFinite = 0;
    for (int b = 0; b < 1200 || restores < 8; ++b)
    {
        const bool burst = b % burstEvery < burstBlocks;
        for (int ch = 0; ch < instance->getNumAudioInputs(); ++ch)
            for (uint32_t i = 0; i < blockLength; ++i)
                instance->audioInput (ch)[i] = inputSample (ch, sample + i, burst);
        if (b % 7 == 6)
            instance->control (*freeWheeling) = instance->control (*freeWheeling) > 0.5f ? 0.0f : 1.0f;
        if (b % 13 == 12)
            instance->control (*enabled) = instance->control (*enabled) > 0.5f ? 0.0f : 1.0f;

        instance->run (blockLength);

        for (int ch = 0; ! burst && ch < instance->getNumAudioOutputs(); ++ch)
            for (uint32_t i = 0; i < blockLength; ++i)
                if (lastBurstEnd >= 0 && sample + i >= lastBurstEnd + goodAfter && ! std::isfinite (instance->audioOutput (ch)[i]))
                    ++nonFinite;
        sample += blockLength;
        if (burst && b % burstEvery == burstBlocks - 1)
            lastBurstEnd = sample;
    }
    stop = true;
    host.join();
    EXPECT_EQ (nonFinite, 0);

    // The host's last restore, then a block: the port tells that state's latency.
    ASSERT_EQ (instance->restoreState (states[0]), LV2_STATE_SUCCESS);
    instance->control (*freeWheeling) = 0.0f;
    instance->run (blockLength);
    EXPECT_EQ (instance->control (*latency), 48.0f);
}

// Flipping the freewheel flag switches the plug-in to its offline oversampling setting in
// run(): the filters for it are built beforehand, and so is the memory its larger factor
// fills, so that the switch allocates nothing and maps no fresh page on the audio thread
// (before, the first offline block at 64x faulted in the oversampled buffers there: some
// 3 ms at blocks of 512 samples, 15 at 4096).
TEST (Lv2HostileHost, FreewheelFlipsAllocateNothingAndMapNoFreshMemoryInRun)
{
    const auto saved = savedState();
    ASSERT_FALSE (saved.empty());
    const auto state = stateWith (saved, { 0, 1 }, Oversampling { 6, 1 }, true);

    // Code and stack a first offline block needs, present before the instance under test.
    // The warming instance lives on, so that the other one gets no memory it touched.
    auto warm = makeInstance();
    ASSERT_NE (warm, nullptr);
    ASSERT_EQ (warm->restoreState (state), LV2_STATE_SUCCESS);
    for (float flag : { 0.0f, 1.0f, 0.0f, 1.0f })
    {
        warm->control (*warm->findPort ("freeWheeling")) = flag;
        warm->run (maxBlock);
    }

    auto instance = makeInstance();
    ASSERT_NE (instance, nullptr);
    ASSERT_EQ (instance->restoreState (state), LV2_STATE_SUCCESS);
    const auto freeWheeling = *instance->findPort ("freeWheeling");
    instance->run (maxBlock);
    instance->run (maxBlock);

    long allocations = 0, faults = 0;
    for (float flag : { 1.0f, 0.0f, 1.0f, 0.0f })
    {
        for (int ch = 0; ch < instance->getNumAudioInputs(); ++ch)
            for (uint32_t i = 0; i < maxBlock; ++i)
                instance->audioInput (ch)[i] = 0.5f * std::sin (0.01f * (float) i);
        instance->control (freeWheeling) = flag;
        const long faultsBefore = minorPageFaults();
        const AllocationCounter counter;
        instance->run (maxBlock);
        allocations += counter.count();
        faults += minorPageFaults() - faultsBefore;
    }
    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (faults, 0);
}
