/*
 * Tests DocTool, a singleton that reads help.txt from the common folder and from a product folder
 * into a table keyed by header key. Each entry holds a title, text and JSON flags, and #key
 * markers in texts are expanded to titles. The fixture deletes the singleton before and after each
 * test because its key list survives reloads. The cases cover parsing the file format, product
 * entries overriding shared ones, reloads, reference expansion with its length limit, finding a
 * component's help by walking up named ancestors, building the styled help text, and reads that
 * run while another thread reloads.
 */
#include "frame/TemporaryDataFolders.h"
#include "model/DocTool.h"
#include "ConcurrentReaders.h"

#include <gtest/gtest.h>


namespace
{
    struct DocToolTest : ::testing::Test
    {
        TemporaryDataFolders folders;
        // This is only a path; the folder exists only once writeProductHelp creates it.
        juce::File product = getProductDataFolder ("e-tork");

        // The key list outlives reloads by design; each test starts from a fresh tool.
        void SetUp() override { DocTool::deleteInstance(); }
        void TearDown() override { DocTool::deleteInstance(); }

        // With a null line-ending argument, replaceWithText writes line breaks as given, so the CR
        // and CRLF cases reach the parser unchanged.
        void writeProductHelp (const juce::String& text) { product.createDirectory(); product.getChildFile ("help.txt").replaceWithText (text, false, false, nullptr); }
        // The shared file sits directly in the common folder; loadHelp reads it although only the
        // product folder is passed in.
        void writeSharedHelp (const juce::String& text) { TemporaryDataFolders::write (folders.common(), "help.txt", text); }
        void load() { doc().loadHelp (product); }
        DocTool& doc() { return *DocTool::getInstance(); }
    };

    TEST_F (DocToolTest, fourLinesWithoutAFinalBreakGiveTwoEntries)
    {
        // Trace: "#gain/Gain" gives key gain with title Gain. "#mix//{...}" has an empty title,
        // which falls back to the key "mix", and its third field is parsed as JSON into multi.
        // Each body line gets "\n", including the last one, which has no break.
        writeProductHelp ("#gain/Gain\nSets the gain.\n#mix//{\"multi\": true}\nBlend.");
        load();

        const auto gain = doc().findEntry ("gain");
        ASSERT_TRUE (gain.has_value());
        EXPECT_EQ (gain->title, "Gain");
        EXPECT_EQ (gain->text, "Sets the gain.\n");
        EXPECT_TRUE (gain->multi.isVoid());

        const auto mix = doc().findEntry ("mix");
        ASSERT_TRUE (mix.has_value());
        EXPECT_EQ (mix->title, "mix");
        EXPECT_EQ (mix->text, "Blend.\n");
        EXPECT_TRUE (mix->multi.isBool() && (bool) mix->multi);
        EXPECT_EQ (doc().getProductFolder(), product);
    }

    TEST_F (DocToolTest, flagsNestedTooDeeplyAreDroppedAndTheEntryStays)
    {
        // The test expects this deep nesting to leave multi void while mix keeps its text and the
        // following gain entry still loads.
        const auto deep = juce::String::repeatedString ("[", 200000) + juce::String::repeatedString ("]", 200000);
        writeProductHelp ("#mix//" + deep + "\nBlend.\n#gain\nSets the gain.");
        load();

        const auto mix = doc().findEntry ("mix");
        ASSERT_TRUE (mix.has_value());
        EXPECT_TRUE (mix->multi.isVoid());
        EXPECT_EQ (mix->text, "Blend.\n");
        EXPECT_TRUE (doc().findEntry ("gain").has_value());
    }

    struct FormatCase
    {
        const char* name;
        const char* file;
        const char* key;
        // When title is null, the case expects findEntry to find nothing, and text is not checked.
        const char* title; // null: no entry with that key
        const char* text;
    };

    struct HelpFileFormat : DocToolTest, ::testing::WithParamInterface<FormatCase> {};

    TEST_P (HelpFileFormat, readsTheEntry)
    {
        const auto& c = GetParam();
        writeProductHelp (c.file);
        load();

        const auto entry = doc().findEntry (c.key);
        // A null title means the key must be absent, so there are no fields to compare.
        if (c.title == nullptr)
        {
            EXPECT_FALSE (entry.has_value());
            return;
        }
        ASSERT_TRUE (entry.has_value());
        EXPECT_EQ (entry->title, juce::String (c.title));
        EXPECT_EQ (entry->text, juce::String (c.text));
    }

    // Worked examples: in "#a/A\n#b/B\nbee", a gets empty text and b gets "bee\n". In "#k/T\nx\n",
    // the final break adds an empty line, so the text is "x\n\n". In "#k/Gain #1", every hash is
    // removed, so the title is "Gain 1".
    INSTANTIATE_TEST_SUITE_P (DocTool, HelpFileFormat, ::testing::Values (
        FormatCase { "headerAfterHeaderGivesEmptyText", "#a/A\n#b/B\nbee", "a", "A", "" },
        FormatCase { "readingGoesOnAfterAnEmptyEntry", "#a/A\n#b/B\nbee", "b", "B", "bee\n" },
        FormatCase { "everyHashOfAHeaderIsRemoved", "##out/Output\nx", "out", "Output", "x\n" },
        FormatCase { "hashesInsideTheTitleGoToo", "#k/Gain #1\nx", "k", "Gain 1", "x\n" },
        FormatCase { "fieldsAfterTheThirdAreIgnored", "#k/Title/{}/more/andMore\nx", "k", "Title", "x\n" },
        FormatCase { "aFinalBreakAddsAnEmptyLine", "#k/T\nx\n", "k", "T", "x\n\n" },
        FormatCase { "crlfAndCrEndLines", "#k/T\r\none\r\ntwo\rthree", "k", "T", "one\ntwo\nthree\n" },
        FormatCase { "linesBeforeTheFirstHeaderBelongToNothing", "stray\n#k/T\nx", "stray", nullptr, "" },
        FormatCase { "invalidFlagsStillGiveAnEntry", "#k/T/{not json\nx", "k", "T", "x\n" },
        FormatCase { "aLaterEntryReplacesAnEarlierOne", "#k/First\none\n#k/Second\ntwo", "k", "Second", "two\n" },
        FormatCase { "aHeaderWithoutKeyIsSkipped", "#/Nameless\nx\n#k/T\ny", "", nullptr, "" },
        FormatCase { "keysMatchCase", "#Gain/T\nx", "gain", nullptr, "" }),
        [] (const auto& info) { return std::string (info.param.name); });

    // The product file wins for keys both files hold; keys found only in the shared file stay.
    TEST_F (DocToolTest, productEntriesReplaceSharedOnesAndSharedOnesStay)
    {
        writeSharedHelp ("#power/Shared power\nshared\n#about/About\nmaker");
        writeProductHelp ("#power/Power\nproduct");
        load();

        EXPECT_EQ (doc().getTitle ("power"), "Power");
        EXPECT_EQ (doc().getText ("power"), "product\n");
        EXPECT_EQ (doc().getTitle ("about"), "About");
    }

    TEST_F (DocToolTest, unreadableFilesContributeNothing)
    {
        // Making help.txt a directory makes it unreadable; the load still reads the shared file,
        // and unknown keys give empty title and text.
        product.getChildFile ("help.txt").createDirectory();
        writeSharedHelp ("#k/T\nx");
        load();
        EXPECT_EQ (doc().getTitle ("k"), "T");
        EXPECT_EQ (doc().getText ("missing"), "");
        EXPECT_EQ (doc().getTitle ("missing"), "");
    }

    TEST_F (DocToolTest, aReloadDropsOldEntriesButKeepsTheirKeys)
    {
        writeProductHelp ("#old/Old\nx");
        load();
        // The old key expands to an empty title, so "see #old and #new" becomes "see  and New",
        // with two spaces.
        writeProductHelp ("#new/New\nsee #old and #new");
        load();

        EXPECT_FALSE (doc().findEntry ("old").has_value());
        // The old key still takes part in expansion, with an empty title.
        EXPECT_EQ (doc().getText ("new"), "see  and New\n");
    }

    struct ExpandCase
    {
        const char* name;
        const char* text;
        const char* expected;
    };

    struct ExpandReferences : DocToolTest, ::testing::WithParamInterface<ExpandCase> {};

    TEST_P (ExpandReferences, replacesMarkersWithTitles)
    {
        // gain is listed before gainMode, and the two keys share a prefix, which the expansion
        // cases rely on.
        writeProductHelp ("#gain/Gain\nx\n#gainMode/Gain mode\ny\n#mix/Mix\nz");
        load();
        EXPECT_EQ (doc().expandReferences (GetParam().text), juce::String (GetParam().expected));
    }

    // "#gainMode" gives "GainMode": gain matches first and "Mode" is left as text. Any number of
    // leading hashes is consumed, and keys match case.
    INSTANTIATE_TEST_SUITE_P (DocTool, ExpandReferences, ::testing::Values (
        ExpandCase { "threeHashes", "see ###gain.", "see Gain." },
        ExpandCase { "twoHashes", "see ##gain.", "see Gain." },
        ExpandCase { "oneHash", "see #gain.", "see Gain." },
        ExpandCase { "earlierKeyMatchesFirst", "#gainMode", "GainMode" },
        ExpandCase { "everyOccurrence", "#mix, #mix", "Mix, Mix" },
        ExpandCase { "caseSensitive", "#Gain", "#Gain" },
        ExpandCase { "unknownKeyStays", "#other", "#other" }),
        [] (const auto& info) { return std::string (info.param.name); });

    TEST_F (DocToolTest, expansionStopsAtTheLengthLimit)
    {
        // Twenty references to a 200000-character title would expand to millions of characters;
        // the test expects the result to stay within maxExpandedLength with the first marker left
        // as "#big".
        writeProductHelp ("#big/" + juce::String::repeatedString ("x", 200000) + "\n\n#user/User\nsee "
                          + juce::String::repeatedString ("#big ", 20));
        load();
        const auto text = doc().getText ("user");
        EXPECT_LE (text.length(), DocTool::maxExpandedLength);
        EXPECT_TRUE (text.startsWith ("see #big"));
    }

    TEST_F (DocToolTest, findHelpComponentWalksUpToANamedAncestor)
    {
        writeProductHelp ("#panel/Panel\nx");
        load();

        // Only "panel" has an entry: inner is unnamed, and outer has no entry and no parent.
        juce::Component outer ("outer"), panel ("panel"), inner;
        outer.addChildComponent (panel);
        panel.addChildComponent (inner);

        EXPECT_EQ (doc().findHelpComponent (&inner), &panel);
        EXPECT_EQ (doc().findHelpComponent (&panel), &panel);
        EXPECT_EQ (doc().findHelpComponent (&outer), nullptr);
        EXPECT_EQ (doc().findHelpComponent (nullptr), nullptr);
        EXPECT_EQ (doc().getTextForComponent (&panel), "x\n");
        // getTextForComponent uses the component's own name and does not walk up, so inner gives
        // empty text.
        EXPECT_EQ (doc().getTextForComponent (&inner), "");
    }

    struct TextRun
    {
        juce::String text;
        float height;
        bool bold;
    };

    // Flattens each attribute into its text, height and bold flag so runs can be compared
    // directly.
    std::vector<TextRun> runsOf (const juce::AttributedString& s)
    {
        std::vector<TextRun> runs;
        for (int i = 0; i < s.getNumAttributes(); ++i)
        {
            const auto& a = s.getAttribute (i);
            runs.push_back ({ s.getText().substring (a.range.getStart(), a.range.getEnd()), a.font.getHeight(), a.font.isBold() });
        }
        return runs;
    }

    TEST_F (DocToolTest, helpTextHasABoldTitleSubHeadingsAndFlowedParagraphs)
    {
        // Expected output: a bold 16-point title line, then the two body lines joined by a space
        // at 12 points. "+Usage+" becomes a bold 14-point heading after a blank line, and #clip
        // expands to "Clipper".
        writeProductHelp ("#clip/Clipper\nfirst line\nsecond line\n+Usage+\nuse it #clip");
        load();
        juce::Component comp ("clip");

        const auto help = doc().createHelpText (&comp);
        EXPECT_EQ (help.getText(), "Clipper\nfirst line second line\n\nUsage\nuse it Clipper");

        const auto runs = runsOf (help);
        ASSERT_FALSE (runs.empty());
        EXPECT_EQ (runs.front().text, "Clipper\n");
        EXPECT_FLOAT_EQ (runs.front().height, 16.0f);
        EXPECT_TRUE (runs.front().bold);

        const auto heading = std::find_if (runs.begin(), runs.end(), [] (const TextRun& r) { return r.text == "Usage"; });
        ASSERT_NE (heading, runs.end());
        EXPECT_FLOAT_EQ (heading->height, 14.0f);
        EXPECT_TRUE (heading->bold);

        // Runs of equal font merge, so the flowed lines form one run.
        const auto body = std::find_if (runs.begin(), runs.end(), [] (const TextRun& r) { return r.text.startsWith ("first line"); });
        ASSERT_NE (body, runs.end());
        EXPECT_FLOAT_EQ (body->height, 12.0f);
        EXPECT_FALSE (body->bold);
    }

    TEST_F (DocToolTest, aBodyOpeningWithASubHeadingStartsWithABlankLine)
    {
        // The empty title falls back to the key "k", and the heading still gets its blank line
        // right after the title.
        writeProductHelp ("#k/\n+Usage+\nplain");
        load();
        juce::Component comp ("k");
        EXPECT_EQ (doc().createHelpText (&comp).getText(), "k\n\n\nUsage\nplain");
    }

    TEST_F (DocToolTest, helpTextTakesTheLookAndFeelColour)
    {
        writeProductHelp ("#k/T\nx");
        load();
        juce::Component comp ("k");

        juce::LookAndFeel_V4 look;
        look.setColour (DocTool::helpTextColourId, juce::Colours::orange);
        // The look-and-feel is a local object, so it is the default only around the call and is
        // reset before it goes out of scope.
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
        const auto help = doc().createHelpText (&comp);
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

        ASSERT_GT (help.getNumAttributes(), 0);
        for (int i = 0; i < help.getNumAttributes(); ++i)
            EXPECT_EQ (help.getAttribute (i).colour, juce::Colours::orange);
    }

    TEST_F (DocToolTest, noHelpComponentGivesAnEmptyText)
    {
        writeProductHelp ("#k/T\nx");
        load();
        // An unnamed component, a name with no entry and a null pointer all give empty help.
        juce::Component unnamed, other ("other");
        EXPECT_TRUE (doc().createHelpText (&unnamed).getText().isEmpty());
        EXPECT_TRUE (doc().createHelpText (&other).getText().isEmpty());
        EXPECT_TRUE (doc().createHelpText (nullptr).getText().isEmpty());
    }

    TEST_F (DocToolTest, loadsOnOneThreadNeverShowReadersAHalfBuiltTable)
    {
        // Both files hold the same 200 keys with different titles and texts, so a whole table from
        // either file passes the check.
        const auto a = folders.common().getChildFile ("a"), b = folders.common().getChildFile ("b");
        juce::String bigA, bigB;
        for (int i = 0; i < 200; ++i)
        {
            bigA << "#k" << i << "/A" << i << "\nalpha\n";
            bigB << "#k" << i << "/B" << i << "\nbeta\n";
        }
        TemporaryDataFolders::write (a, "help.txt", bigA);
        TemporaryDataFolders::write (b, "help.txt", bigB);
        // The first load happens before any reader runs, so an empty result can only come from a
        // half-built table.
        doc().loadHelp (a);

        const auto readIsConsistent = [this]
        {
            const auto title = doc().getTitle ("k150");
            const auto text = doc().getText ("k7");
            // Title and text are checked separately, so a reload between the two reads may mix A
            // and B; only a missing or partial entry counts as inconsistent.
            return (title == "A150" || title == "B150") && (text == "alpha\n" || text == "beta\n");
        };
        const auto reload = [&]
        {
            for (int i = 0; i < 200; ++i)
                doc().loadHelp (i % 2 == 0 ? b : a);
        };
        EXPECT_EQ (countInconsistentReads (readIsConsistent, reload), 0);
    }
}
