// An LV2 host sees every parameter's present value: the parameters are patch properties,
// and a host learns their values only from the plug-in's patch:Set messages.
#include "Lv2Checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace lv2check;

namespace
{
    /** Values away from every default, each exact in a float, in plain units. */
    const std::map<std::string, float> edited { { "type", 4.0f }, { "ceiling", -3.0f }, { "monitor", 1.0f },
                                                { "bypass", 1.0f }, { "autoGain", 1.0f }, { "makeup", 6.0f },
                                                { "knee", 0.5f }, { "threshold", -12.0f } };

    std::vector<std::string> names (const std::map<std::string, float>& values)
    {
        std::vector<std::string> n;
        for (auto& [name, value] : values)
            n.push_back (name);
        return n;
    }

    /** What a host finds in the plug-in's atom output after a run: the sequence's type
        and the bytes of its body (a sequence with no event holds its header alone). */
    std::pair<std::string, uint32_t> outputSequence (lv2host::Instance& instance)
    {
        const auto& atom = instance.atomSequence (*instance.firstAtomOutput())->atom;
        const char* type = instance.urids().unmap (atom.type);
        return { type != nullptr ? type : "", atom.size };
    }

    /** A stereo signal far above the threshold: the curve clips and the meter moves. */
    void fillLoud (lv2host::Instance& instance, uint32_t frames, int block)
    {
        for (int ch = 0; ch < instance.getNumAudioInputs(); ++ch)
            for (uint32_t i = 0; i < frames; ++i)
                instance.audioInput (ch)[i] = (float) (0.99 * std::sin (0.05 * (block * (int) frames + (int) i) + ch));
    }

    std::vector<std::string> sortedParameters()
    {
        auto p = Config::get().parameters;
        std::sort (p.begin(), p.end());
        return p;
    }
}

TEST (Lv2Values, TheFirstBlockCarriesEveryParametersValueAndTheNextNone)
{
    auto instance = makeInstance();
    ASSERT_NE (instance, nullptr);
    ASSERT_EQ (names (edited), sortedParameters()) << "the values under test cover every parameter";

    instance->run (256);
    const auto first = valuesSent (*instance);
    EXPECT_EQ (first.byName, describedDefaults()) << "a new instance sends the defaults its description gives";
    EXPECT_EQ (first.count, (int) edited.size());

    // In a block in which nothing changed the host finds an empty sequence, whatever plays
    // (the curve clipping, the meter's level moving): no value, state change or other event.
    const std::pair<std::string, uint32_t> empty { LV2_ATOM__Sequence, (uint32_t) sizeof (LV2_Atom_Sequence_Body) };
    for (int block = 0; block < 8; ++block)
    {
        fillLoud (*instance, 256, block);
        instance->run (256);
        EXPECT_EQ (valuesSent (*instance).count, 0) << "nothing changed, nothing sent";
        EXPECT_EQ (outputSequence (*instance), empty) << "block " << block;
    }
}

TEST (Lv2Values, ARestoreSendsEveryRestoredValueInPlainUnits)
{
    auto source = makeInstance();
    ASSERT_NE (source, nullptr);
    for (auto& [name, value] : edited)
        sendSet (*source, name, value);
    source->run (64);
    const auto state = source->saveState();
    ASSERT_TRUE (state.has_value());

    // A preset load is a restore as well: the host hands a saved state to the same call.
    auto target = makeInstance();
    ASSERT_NE (target, nullptr);
    target->run (64);
    ASSERT_EQ (target->restoreState (*state), LV2_STATE_SUCCESS);
    target->run (64);
    const auto sent = valuesSent (*target);
    EXPECT_EQ (sent.byName, edited);
    EXPECT_GE (sent.count, (int) edited.size());

    // Restoring the state it has already changes no value; the host still hears them all.
    ASSERT_EQ (target->restoreState (*state), LV2_STATE_SUCCESS);
    target->run (64);
    EXPECT_EQ (valuesSent (*target).byName, edited);
}

TEST (Lv2Values, APatchGetIsAnsweredWithEveryValueInTheSameBlock)
{
    auto instance = makeInstance();
    ASSERT_NE (instance, nullptr);
    instance->run (128);
    sendSet (*instance, "threshold", -12.0f);
    instance->run (128);
    EXPECT_EQ (valuesSent (*instance).count, 0) << "a value the host set itself is not echoed";

    sendGet (*instance);
    instance->run (128);
    auto expected = describedDefaults();
    expected["threshold"] = -12.0f;
    EXPECT_EQ (valuesSent (*instance).byName, expected);
}
