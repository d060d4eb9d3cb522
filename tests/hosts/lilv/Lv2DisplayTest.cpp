// An instance without an open editor never connects to an X display, also restoring a state
// that stores the skin's scale: a host on a machine whose display goes away (or that has
// none, where JUCE would try ":0.0") must not depend on it. The instances' whole lives run
// in a child of this program, whose DISPLAY names a display that only counts the
// connections made to it.
#include "Lv2Checks.h"
#include "../DisplayProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

using namespace lv2check;

namespace
{
    // JUCE's text for the state's bytes: "<byte count>.", then six bits a character from
    // JUCE's own alphabet, the lowest bits first.
    constexpr char alphabet[] = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";

    std::string decode (const std::string& text)
    {
        const auto dot = text.find ('.');
        std::string bytes (std::stoul (text.substr (0, dot)), '\0');
        for (size_t i = dot + 1, bit = 0; i < text.size(); ++i, bit += 6)
            for (size_t value = std::string (alphabet).find (text[i]), j = 0; j < 6; ++j)
                if ((bit + j) / 8 < bytes.size() && ((value >> j) & 1) != 0)
                    bytes[(bit + j) / 8] = (char) (bytes[(bit + j) / 8] | (1 << ((bit + j) % 8)));
        return bytes;
    }

    std::string encode (const std::string& bytes)
    {
        std::string text = std::to_string (bytes.size()) + ".";
        for (size_t bit = 0; bit < bytes.size() * 8; bit += 6)
        {
            int value = 0;
            for (size_t j = 0; j < 6; ++j)
                if ((bit + j) / 8 < bytes.size() && ((bytes[(bit + j) / 8] >> ((bit + j) % 8)) & 1) != 0)
                    value |= 1 << j;
            text += alphabet[value];
        }
        return text;
    }

    /** The state with every "uiscale" set to `scale`, as one saved after an editor was open
        once stores it (four characters: the length of the "-1.0" an instance that never had
        an editor writes). Empty when the state holds no such scale. */
    std::optional<lv2host::State> withStoredScale (lv2host::State state, const std::string& scale)
    {
        auto& value = state[stateKey()];
        auto bytes = decode (std::string (value.bytes.begin(), std::find (value.bytes.begin(), value.bytes.end(), 0)));
        const std::string never = "uiscale=\"-1.0\"", stored = "uiscale=\"" + scale + "\"";
        if (scale.size() != 4 || bytes.find (never) == std::string::npos)
            return std::nullopt;
        for (auto at = bytes.find (never); at != std::string::npos; at = bytes.find (never, at))
            bytes.replace (at, never.size(), stored);
        const auto text = encode (bytes);
        value.bytes.assign (text.begin(), text.end());
        value.bytes.push_back (0);
        return state;
    }
}

TEST (Lv2Display, AnInstanceWithoutAnEditorNeverConnectsToTheDisplay)
{
    const auto result = displayprobe::run ({ Config::get().program, "--config=" + Config::get().file,
                                             "--gtest_also_run_disabled_tests",
                                             "--gtest_filter=Lv2Display.DISABLED_InstancesLiveWithoutAnEditor" },
                                           std::chrono::seconds (120));
    ASSERT_TRUE (result.started);
    EXPECT_EQ (result.exitCode, 0) << "the instances' lives went wrong (see the child's output above)";
    EXPECT_EQ (result.connections, 0);
}

/** Run by the test above, as a child. */
TEST (Lv2Display, DISABLED_InstancesLiveWithoutAnEditor)
{
    auto first = makeInstance();
    ASSERT_NE (first, nullptr);
    sendSet (*first, "threshold", -12.0f);
    for (uint32_t length : { 512u, 64u, 300u })
        first->run (length);
    const auto state = first->saveState();
    ASSERT_TRUE (state.has_value());

    auto second = makeInstance();
    ASSERT_NE (second, nullptr);
    ASSERT_EQ (second->restoreState (*state), LV2_STATE_SUCCESS);
    sendGet (*second);
    second->run (128);
    EXPECT_EQ (valuesSent (*second).byName.at ("threshold"), -12.0f);

    // A state saved after an editor was open stores the skin's scale, here one larger than
    // the room any screen would leave the skin (this child has none): it is kept as
    // stored, and saved again as it was.
    const auto scaled = withStoredScale (*state, "2.25");
    ASSERT_TRUE (scaled.has_value());
    auto third = makeInstance();
    ASSERT_NE (third, nullptr);
    ASSERT_EQ (third->restoreState (*scaled), LV2_STATE_SUCCESS);
    third->run (128);

    // What the instances posted to the plug-in's message thread has been delivered when a
    // save returns: the plug-in saves holding the message thread still with a lock of its
    // own (MessageThreadLock), which it gets behind every message posted before. The second
    // save also waits for what the messages delivered before the first one posted in turn.
    EXPECT_EQ (third->saveState()->at (stateKey()).bytes, scaled->at (stateKey()).bytes);
    for (auto* instance : { first.get(), second.get(), third.get() })
        EXPECT_TRUE (instance->saveState().has_value());
    for (auto* instance : { first.get(), second.get(), third.get() })
        instance->deactivate();
}
