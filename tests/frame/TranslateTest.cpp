/*
 * Tests the Translate singleton. It looks text up by section and key and gives a "!! section.key
 * !!" marker when nothing is found. Numbered lookups give empty text instead. The tests also cover
 * replacing $name$ placeholders, copying the table, loading it from a file where a bad file leaves
 * no table, and readers running while another thread swaps the table. Every fixture test installs
 * the sample table first and clears it afterwards, because the singleton's table outlives a test
 * and would otherwise carry into the next one.
 */
#include "frame/TemporaryDataFolders.h"
#include "model/Translate.h"
#include "ConcurrentReaders.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    // Besides plain texts, the table holds an empty text and a number, to check that empty counts
    // as missing and that a number reads as "5". The "default" section is the one an empty section
    // name reaches, and "OverSampler" has decimal string keys for numbered lookups.
    const char* sampleTable = R"({
        "shared": { "helpDelay": "Delay before help shows", "empty": "", "number": 5,
                    "withPlaceholder": "Set $what$ to $value$" },
        "PresetList": { "next": "Next preset" },
        "OverSampler": { "0": "Oversampling ratio", "3": "Minimum rate" },
        "default": { "14": "Power switch", "plain": "Default section text" }
    })";

    // SetUp and TearDown run around each test, so no test sees a table left behind by another,
    // whatever order gtest runs them in.
    struct TranslateTest : ::testing::Test
    {
        void SetUp() override { Translate::getInstance()->setTable (juce::JSON::parse (sampleTable)); }
        void TearDown() override { Translate::getInstance()->setTable ({}); }
        Translate& translate() { return *Translate::getInstance(); }
    };

    struct LookupCase
    {
        const char* name;
        const char* section;
        const char* key;
        const char* expected;
    };

    // Joins the fixture's table setup with a parameter, so each LookupCase runs against a freshly
    // installed sample table.
    struct TextLookup : TranslateTest, ::testing::WithParamInterface<LookupCase> {};

    TEST_P (TextLookup, givesTheStoredTextOrTheMarker)
    {
        const auto& c = GetParam();
        EXPECT_EQ (translate().getText (c.section, c.key), juce::String (c.expected));
    }

    // The marker repeats section and key exactly as passed, so the empty section shows as "!!
    // .nothing !!" even though lookup went to "default". Case differences in either part miss.
    INSTANTIATE_TEST_SUITE_P (Translate, TextLookup, ::testing::Values (
        LookupCase { "storedText", "PresetList", "next", "Next preset" },
        LookupCase { "missingKey", "PresetList", "prev", "!! PresetList.prev !!" },
        LookupCase { "missingSection", "Skins", "next", "!! Skins.next !!" },
        LookupCase { "emptyTextCountsAsMissing", "shared", "empty", "!! shared.empty !!" },
        LookupCase { "sectionMatchesCase", "presetlist", "next", "!! presetlist.next !!" },
        LookupCase { "keyMatchesCase", "PresetList", "Next", "!! PresetList.Next !!" },
        LookupCase { "emptySectionIsTheDefault", "", "plain", "Default section text" },
        LookupCase { "markerShowsTheSectionAsGiven", "", "nothing", "!! .nothing !!" },
        LookupCase { "emptyKey", "shared", "", "!! shared. !!" },
        LookupCase { "numbersBecomeText", "shared", "number", "5" },
        LookupCase { "placeholderKeptWithoutValues", "shared", "withPlaceholder", "Set $what$ to $value$" }),
        [] (const auto& info) { return std::string (info.param.name); });

    struct NumberedCase
    {
        const char* name;
        const char* section;
        int number;
        const char* expected;
    };

    struct NumberedLookup : TranslateTest, ::testing::WithParamInterface<NumberedCase> {};

    TEST_P (NumberedLookup, givesTheStoredTextOrNothing)
    {
        const auto& c = GetParam();
        EXPECT_EQ (translate().getNumberedText (c.section, c.number), juce::String (c.expected));
    }

    // The number is read as a decimal key, so 3 finds "3". A number with no entry, such as 1 or
    // -1, gives empty text rather than a marker.
    INSTANTIATE_TEST_SUITE_P (Translate, NumberedLookup, ::testing::Values (
        NumberedCase { "zeroIsTheKey0", "OverSampler", 0, "Oversampling ratio" },
        NumberedCase { "decimalKey", "OverSampler", 3, "Minimum rate" },
        NumberedCase { "missingNumberIsEmpty", "OverSampler", 1, "" },
        NumberedCase { "defaultSection", "", 14, "Power switch" },
        NumberedCase { "missingSectionIsEmpty", "Nothing", 14, "" },
        NumberedCase { "negativeNumber", "OverSampler", -1, "" }),
        [] (const auto& info) { return std::string (info.param.name); });

    TEST_F (TranslateTest, withoutATableTextsShowMarkersAndNumberedTextsAreEmpty)
    {
        translate().setTable ({});
        EXPECT_EQ (translate().getText ("shared", "compensateLatencyBypass"), "!! shared.compensateLatencyBypass !!");
        EXPECT_EQ (translate().getNumberedText ("", 14), "");
    }

    TEST_F (TranslateTest, placeholdersAreReplacedEverywhereTheyStand)
    {
        juce::StringPairArray values;
        values.set ("what", "gain");
        values.set ("value", "-6db");
        EXPECT_EQ (translate().getText ("shared", "withPlaceholder", values), "Set gain to -6db");
    }

    // If setTable kept a reference to the source, the property edit through its DynamicObject
    // would show "after" here.
    TEST_F (TranslateTest, theTableIsCopiedSoLaterEditsOfTheSourceDoNotReachIt)
    {
        auto source = juce::JSON::parse (R"({ "s": { "k": "before" } })");
        translate().setTable (source);
        source["s"].getDynamicObject()->setProperty ("k", "after");
        EXPECT_EQ (translate().getText ("s", "k"), "before");
    }

    struct FileCase
    {
        const char* name;
        const char* content; // null: no file at all; "<dir>": a folder in its place
        bool loads;
    };

    // Far deeper than the parser's recursion survives; a well-formed tail makes it one
    // document that would otherwise parse.
    const std::string tooDeep = std::string (200000, '[') + std::string (200000, ']');
    // JUCE's parser reads "-'" as a number; a count of brackets outside strings did not.
    const std::string deepBehindAQuote = "[-' ," + tooDeep + "]";

    struct TranslateFile : TranslateTest, ::testing::WithParamInterface<FileCase> {};

    // SetUp already installed a table holding PresetList.next. A failed load must therefore clear
    // that table, not keep it, for the marker to appear.
    TEST_P (TranslateFile, aBadFileLeavesAnEmptyTable)
    {
        TemporaryDataFolders folders;
        const auto file = folders.common().getChildFile (Translate::fileName);
        // A null content writes no file at all, and "<dir>" puts a folder where the file would be.
        // Any other content is written byte for byte with strlen, so the invalid and BOM bytes
        // reach the file as they stand.
        const juce::String content (GetParam().content == nullptr ? "" : GetParam().content);
        if (content == "<dir>")
            file.createDirectory();
        else if (GetParam().content != nullptr)
            file.replaceWithData (GetParam().content, std::strlen (GetParam().content));

        EXPECT_EQ (translate().loadFromFile (file), GetParam().loads);
        EXPECT_EQ (translate().getText ("PresetList", "next"),
                   GetParam().loads ? "From file" : "!! PresetList.next !!");
    }

    // Only the well-formed document and the same document behind a UTF-8 byte order mark load.
    // Text that is not valid UTF-8 is rejected, even when the JSON around it is well-formed.
    INSTANTIATE_TEST_SUITE_P (Translate, TranslateFile, ::testing::Values (
        FileCase { "valid", R"({ "PresetList": { "next": "From file" } })", true },
        FileCase { "missing", nullptr, false },
        FileCase { "malformed", R"({ "PresetList": { "next": )", false },
        FileCase { "empty", "", false },
        FileCase { "nestedTooDeep", tooDeep.c_str(), false },
        FileCase { "deepBehindAQuote", deepBehindAQuote.c_str(), false },
        FileCase { "notUtf8", "{ \"PresetList\": { \"next\": \"From file\xff\" } }", false },
        FileCase { "utf8WithByteOrderMark", "\xef\xbb\xbf{ \"PresetList\": { \"next\": \"From file\" } }", true },
        FileCase { "folderInItsPlace", "<dir>", false }),
        [] (const auto& info) { return std::string (info.param.name); });

    // Both tables have the same keys, so every read made during the swaps should find one of the
    // two values. A half-built table would give a marker or empty text instead.
    TEST_F (TranslateTest, aLoadOnOneThreadNeverShowsReadersAHalfBuiltTable)
    {
        const auto tableA = juce::JSON::parse (R"({ "s": { "k": "A", "n": "A2" }, "t": { "0": "A3" } })");
        const auto tableB = juce::JSON::parse (R"({ "s": { "k": "B", "n": "B2" }, "t": { "0": "B3" } })");
        translate().setTable (tableA);

        const auto readIsConsistent = [this]
        {
            const auto k = translate().getText ("s", "k");
            const auto n = translate().getNumberedText ("t", 0);
            // Each lookup is checked on its own: k from one table and n from the other still
            // counts as consistent, since the two calls may fall on either side of a swap.
            return (k == "A" || k == "B") && (n == "A3" || n == "B3");
        };
        const auto replace = [&]
        {
            // Even passes install tableB, so the very first swap changes what readers see.
            for (int i = 0; i < 2000; ++i)
                translate().setTable (i % 2 == 0 ? tableB : tableA);
        };
        EXPECT_EQ (countInconsistentReads (readIsConsistent, replace), 0);
    }
}

namespace
{
    // Loads the table that ships in the resources folder beside the test sources. It then requires
    // a real text, not a marker or empty string, for each key listed, including numbered texts 14
    // to 16 of the default section and 0 to 3 of "OverSampler".
    TEST_F (TranslateTest, theShippedTableHoldsEveryTextTheSystemAsksFor)
    {
        const auto shipped = juce::File (ETORK_TEST_SOURCE_DIR).getSiblingFile ("resources/data/e-tork")
                                 .getChildFile (Translate::fileName);
        ASSERT_TRUE (translate().loadFromFile (shipped));

        for (const auto* key : { "compensateLatencyBypass", "helpDelay", "openGL", "signalIsMono", "dryThrough", "wetThrough" })
            EXPECT_FALSE (translate().getText ("shared", key).startsWith ("!!")) << key;
        for (const auto* key : { "next", "prev", "load", "save", "choose", "snapshot" })
            EXPECT_FALSE (translate().getText ("PresetList", key).startsWith ("!!")) << key;
        for (int number : { 14, 15, 16 })
            EXPECT_TRUE (translate().getNumberedText ("", number).isNotEmpty()) << number;
        for (int number : { 0, 1, 2, 3 })
            EXPECT_TRUE (translate().getNumberedText ("OverSampler", number).isNotEmpty()) << number;
    }
}
