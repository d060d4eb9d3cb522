// The state an LV2 host hands back is the text JUCE's client wrote: "<byte count>.<base64>".
// A malformed one is refused with an error and the instance keeps its state; one that JUCE's
// own reader reads safely is read the same way.
#include "Lv2Checks.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace lv2check;

namespace
{
    // One case of the parameterized test: its name, a function that builds the text to restore
    // from the source's saved text, and whether the restore must succeed.
    struct TextCase
    {
        const char* name;
        /** The text to restore, made from the text the instance saved. */
        std::string (*make) (const std::string& saved);
        // When true, the restore must succeed and bring in the source's values. When false, it
        // must fail and leave the instance's saved state as it was.
        bool accepted;
    };

    std::string fixed (const char* text) { return text; }

    /** A text that once ended the host (tests/crashes). */
    std::string crash (const char* name)
    {
        // Opened in binary mode, so every byte of the file reaches the state unchanged.
        std::ifstream in (std::string (ETORK_TEST_SOURCE_DIR) + "/crashes/" + name, std::ios::binary);
        return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
    }

    // Both split the saved text at its first dot, so count (s) + payload (s) gives s back: for
    // "12.abcd", count is "12" and payload is ".abcd".
    std::string count (const std::string& saved) { return saved.substr (0, saved.find ('.')); }
    std::string payload (const std::string& saved) { return saved.substr (saved.find ('.')); }

    // Most cases change only part of the saved text. NegativeCountBeforeGoodData puts "-" before
    // an intact text, and the insert at 9 in BytesOutsideTheAlphabetAmongTheData lands after the
    // dot and the first eight payload characters.
    const TextCase textCases[] = {
        { "NegativeCount", [] (const std::string&) { return crash ("lv2-state-negative-count.txt"); }, false },
        { "CountOfFourGigabytes", [] (const std::string&) { return crash ("lv2-state-count-of-four-gigabytes.txt"); }, false },
        { "CountOverflowingEveryInteger", [] (const std::string&) { return crash ("lv2-state-count-overflowing.txt"); }, false },
        { "CountJustAboveTheLargestInt", [] (const std::string&) { return fixed ("2147483648.AAAA"); }, false },
        { "CountAboveTheLargestStateRead", [] (const std::string& s) { return "16777217" + payload (s); }, false },
        { "NegativeCountBeforeGoodData", [] (const std::string& s) { return "-" + s; }, false },
        { "NoDot", [] (const std::string&) { return fixed ("no dot here"); }, false },
        { "Empty", [] (const std::string&) { return fixed (""); }, false },
        { "BytesThatAreNoState", [] (const std::string&) { return fixed ("4.AAAAAA"); }, false },
        { "TruncatedData", [] (const std::string& s) { return s.substr (0, s.size() / 2); }, false },
        { "AsSaved", [] (const std::string& s) { return s; }, true },
        // JUCE's reader fills the byte the count has too many with a zero.
        { "CountOneByteMoreThanTheData", [] (const std::string& s) { return std::to_string (std::stol (count (s)) + 1) + payload (s); }, true },
        { "SpacesBeforeTheCount", [] (const std::string& s) { return "  " + s; }, true },
        { "BytesOutsideTheAlphabetAmongTheData", [] (const std::string& s) { return count (s) + payload (s).insert (9, "\xc3\xa9\x80 "); }, true },
    };

    // GoogleTest prints a parameter with this function, so a failure names the case instead of
    // dumping the struct's bytes.
    void PrintTo (const TextCase& c, std::ostream* os) { *os << c.name; }

    /** An instance with a state of its own, and a state saved by another one. */
    class Lv2StateTexts : public ::testing::Test
    {
    protected:
        // The source's state, saved after a run has applied its two sets, is what the cases
        // restore. The instance is given a different edit (makeup), so a restore visibly changes
        // it, and its own state is kept in before for the refused cases to compare against.
        void SetUp() override
        {
            // A state away from the defaults, so that a restore that changed anything shows.
            source = makeInstance();
            ASSERT_NE (source, nullptr);
            sendSet (*source, "threshold", -12.0f);
            sendSet (*source, "type", 4.0f);
            source->run (64);
            auto state = source->saveState();
            ASSERT_TRUE (state.has_value());
            saved = *state;
            ASSERT_EQ (saved.count (stateKey()), 1u);
            const auto& bytes = saved[stateKey()].bytes;
            // The stored bytes end in a zero. The text is what comes before the first zero, so it
            // holds no terminator.
            savedText.assign (bytes.begin(), std::find (bytes.begin(), bytes.end(), 0));

            instance = makeInstance();
            ASSERT_NE (instance, nullptr);
            sendSet (*instance, "makeup", 6.0f);
            instance->run (64);
            before = *instance->saveState();
            instance->run (64);
        }

        // Copies the saved state, keeping its key and type, and swaps in the given text with a
        // trailing zero: the same layout that savedText was cut from.
        lv2host::State withText (const std::string& text) const
        {
            auto state = saved;
            auto& value = state[stateKey()];
            value.bytes.assign (text.begin(), text.end());
            value.bytes.push_back (0);
            return state;
        }

        std::unique_ptr<lv2host::Instance> source, instance;
        lv2host::State saved, before;
        std::string savedText;
    };

    class Lv2StateText : public Lv2StateTexts, public ::testing::WithParamInterface<TextCase>
    {
    };
}

TEST_P (Lv2StateText, IsReadOrRefusedWithTheInstanceUnchanged)
{
    const auto text = GetParam().make (savedText);
    const auto status = instance->restoreState (withText (text));
    instance->run (64);
    const auto sent = valuesSent (*instance);

    if (GetParam().accepted)
    {
        EXPECT_EQ (status, LV2_STATE_SUCCESS);
        EXPECT_EQ (sent.byName.at ("threshold"), -12.0f);
        EXPECT_EQ (sent.byName.at ("type"), 4.0f);
        // The source never set makeup, so a restore that succeeds replaces the instance's own 6
        // with 0 instead of merging the two states.
        EXPECT_EQ (sent.byName.at ("makeup"), 0.0f);
        EXPECT_EQ (instance->saveState()->at (stateKey()).bytes, saved.at (stateKey()).bytes)
            << "restored as the text the source saved";
    }
    else
    {
        EXPECT_NE (status, LV2_STATE_SUCCESS) << "the host is told";
        EXPECT_EQ (sent.count, 0) << "nothing changed, so the host hears of no value";
        EXPECT_EQ (instance->saveState()->at (stateKey()).bytes, before.at (stateKey()).bytes)
            << "the instance keeps its state";
    }
}

INSTANTIATE_TEST_SUITE_P (Texts, Lv2StateText, ::testing::ValuesIn (textCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (Lv2StateTexts, AStateThatIsNoTextOrIsMissingIsRefused)
{
    // A value under the right key but typed Int is refused as a bad type, and a state with no
    // entries is refused as a missing property. The last check shows that neither refusal changed
    // the instance's state.
    auto wrongType = saved;
    wrongType[stateKey()].type = instance->urids().map (LV2_ATOM__Int);
    EXPECT_EQ (instance->restoreState (wrongType), LV2_STATE_ERR_BAD_TYPE);

    EXPECT_EQ (instance->restoreState ({}), LV2_STATE_ERR_NO_PROPERTY);
    EXPECT_EQ (instance->saveState()->at (stateKey()).bytes, before.at (stateKey()).bytes);
}
