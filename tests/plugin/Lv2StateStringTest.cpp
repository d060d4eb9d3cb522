/*
 * Checks Lv2StateString::decode, which reads JUCE's base64 text form of a memory block
 * ("count.data") from a byte pointer, a size and a byte limit. Random blocks are written by JUCE,
 * altered by each table variant, and must decode exactly as JUCE's own reader decodes them.
 * Separate tests show that negative, overflowing or over-limit counts are refused, and that
 * reading stops at a zero byte or at the given size.
 */
#include "plugin/Lv2StateString.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
    // One mebibyte: a count of 1048576 is read and 1048577 is refused.
    constexpr size_t limit = 1 << 20;

    std::optional<juce::MemoryBlock> decode (const std::string& text)
    {
        return Lv2StateString::decode (text.data(), text.size(), limit);
    }

    /** JUCE's own reader of the text (safe only for sane counts). */
    juce::MemoryBlock jucesReading (const std::string& text)
    {
        juce::MemoryBlock block;
        // Serves only as the reference for texts whose count stays sane; the refusal test never
        // calls it.
        block.fromBase64Encoding (text.c_str());
        return block;
    }

    /** The bytes of a block, comparable also when it is empty (JUCE compares an empty block's
        null data with memcmp). */
    std::string bytes (const juce::MemoryBlock& block)
    {
        return std::string (static_cast<const char*> (block.getData()), block.getSize());
    }

    juce::MemoryBlock randomBlock (std::mt19937& random, size_t size)
    {
        juce::MemoryBlock block (size);
        for (size_t i = 0; i < size; ++i)
            block[i] = (char) (random() & 0xff);
        return block;
    }

    struct Variant
    {
        const char* name;
        std::string (*make) (const std::string& text, size_t size);
    };

    // Each variant rewrites the text JUCE wrote for a block of n bytes. CountOneLess keeps 0 for
    // an empty block, since n - 1 would wrap. TruncatedData keeps the count, the dot and a third
    // of the rest: for "3.ABCD" the dot is at 1 and (6 - 1) / 3 is 1, which leaves "3.A".
    const Variant variants[] = {
        { "AsJuceWritesIt", [] (const std::string& t, size_t) { return t; } },
        { "CountOneMore", [] (const std::string& t, size_t n) { return std::to_string (n + 1) + t.substr (t.find ('.')); } },
        { "CountOneLess", [] (const std::string& t, size_t n) { return std::to_string (n == 0 ? 0 : n - 1) + t.substr (t.find ('.')); } },
        { "CountTwiceTheData", [] (const std::string& t, size_t n) { return std::to_string (2 * n) + t.substr (t.find ('.')); } },
        { "SpacesAndZerosBeforeTheCount", [] (const std::string& t, size_t) { return " \t00" + t; } },
        { "LettersAfterTheCount", [] (const std::string& t, size_t) { return t.substr (0, t.find ('.')) + "kb" + t.substr (t.find ('.')); } },
        { "OtherCharactersAmongTheData", [] (const std::string& t, size_t) { return t.substr (0, t.size() / 2) + "-\n:@ []" + t.substr (t.size() / 2); } },
        { "TruncatedData", [] (const std::string& t, size_t) { return t.substr (0, t.find ('.') + 1 + (t.size() - t.find ('.')) / 3); } },
    };

    void PrintTo (const Variant& v, std::ostream* os) { *os << v.name; }

    class Lv2StateStringReading : public ::testing::TestWithParam<Variant>
    {
    };
}

TEST_P (Lv2StateStringReading, ReadsEveryTextWithASaneCountAsJucesReaderDoes)
{
    // A fixed seed makes the blocks, and so any failure, the same on every run.
    std::mt19937 random (11);
    // Sizes 0 to 7 cover the empty block and short data byte by byte; 64, 1000 and 4431 cover
    // longer runs.
    for (size_t size : { 0, 1, 2, 3, 4, 5, 6, 7, 64, 1000, 4431 })
    {
        const auto block = randomBlock (random, size);
        const auto text = GetParam().make (block.toBase64Encoding().toStdString(), size);
        const auto decoded = decode (text);
        // Every variant keeps a count the reader accepts, so a missing value is a failure; the
        // first 40 characters identify the text.
        ASSERT_TRUE (decoded.has_value()) << text.substr (0, 40);
        EXPECT_EQ (bytes (*decoded), bytes (jucesReading (text))) << "size " << size;
    }
}

INSTANTIATE_TEST_SUITE_P (Variants, Lv2StateStringReading, ::testing::ValuesIn (variants),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (Lv2StateString, RefusesCountsJuceWouldWrapAroundOrThatExceedTheLimit)
{
    for (const char* text : { "-1.AAAA", "-00002.AAAA", "4294967295.A", "2147483648.AAAA", "99999999999999999999.AAAA",
                              "1048577.A", "no dot", "", "12" })
        EXPECT_FALSE (decode (text).has_value()) << '"' << text << '"';
    EXPECT_TRUE (decode ("1048576.A").has_value()) << "the limit itself is read";
    EXPECT_EQ (decode ("-0.A")->getSize(), 0u) << "minus zero is zero, as JUCE reads it";
}

TEST (Lv2StateString, EndsAtTheFirstZeroByteOrTheGivenSize)
{
    const auto text = juce::MemoryBlock ("abcdef", 6).toBase64Encoding().toStdString();
    const std::string withTail = text + std::string (1, '\0') + "garbage after the end";
    const auto read = Lv2StateString::decode (withTail.data(), withTail.size(), limit);
    ASSERT_TRUE (read.has_value());
    EXPECT_EQ (bytes (*read), "abcdef");

    // Without a zero byte the size ends it: a count with its dot past the end is no state.
    EXPECT_FALSE (Lv2StateString::decode (text.data(), text.find ('.'), limit).has_value());
}
