/*
 * Tests Preset, the XML element that holds one product state: deep comparison, building one from a
 * type and version, its name, and reading one from a file. Comparison skips id and refid
 * attributes and tag names, and compares attributes and children in order. The left element's
 * value decides how a pair is compared. When it reads as a plain number, the right side's leading
 * number is compared to nine decimals; otherwise the two are compared as case-sensitive text. A
 * file that is missing, not XML, truncated, a folder or too deeply nested gives an empty element
 * tagged "tmp" that still remembers its file.
 */
#include "frame/TemporaryDataFolders.h"
#include "model/Preset.h"

#include <gtest/gtest.h>

namespace
{
    // Returns nullptr when the text does not parse; the comparison test checks for that before
    // dereferencing.
    std::unique_ptr<juce::XmlElement> xml (const char* text)
    {
        return juce::parseXML (juce::String (text));
    }

    struct EqualCase
    {
        const char* name;
        const char* a;
        const char* b;
        bool equal;
    };

    struct PresetsEqual : ::testing::TestWithParam<EqualCase> {};

    TEST_P (PresetsEqual, comparesDeeply)
    {
        const auto a = xml (GetParam().a), b = xml (GetParam().b);
        ASSERT_NE (a, nullptr);
        ASSERT_NE (b, nullptr);
        EXPECT_EQ (Preset::presetsEqual (*a, *b), GetParam().equal);
    }

    // 0.1 and 0.100000001 differ at the ninth decimal, so they are unequal; a difference only at
    // the tenth is ignored. A gap at the ninth decimal still counts on a value of 1000. Exponent
    // forms are compared as text, so "1e-05" differs from "0.00001".
    INSTANTIATE_TEST_SUITE_P (Preset, PresetsEqual, ::testing::Values (
        EqualCase { "idAndRefidAreSkipped", R"(<p id="1" refid="2" v="1"/>)", R"(<p id="3" refid="4" v="1"/>)", true },
        EqualCase { "nameCounts", R"(<p name="a"/>)", R"(<p name="b"/>)", false },
        EqualCase { "ninthDecimalCounts", R"(<p v="0.1"/>)", R"(<p v="0.100000001"/>)", false },
        EqualCase { "tenthDecimalDoesNot", R"(<p v="0.1"/>)", R"(<p v="0.1000000001"/>)", true },
        EqualCase { "trailingZeros", R"(<p v="12.000000000"/>)", R"(<p v="12"/>)", true },
        EqualCase { "negativeWithPoint", R"(<p v="-24"/>)", R"(<p v="-24.0"/>)", true },
        EqualCase { "largeValueOneNanoApart", R"(<p v="1000"/>)", R"(<p v="1000.000000001"/>)", false },
        EqualCase { "rightSideReadsItsLeadingNumber", R"(<p v="1"/>)", R"(<p v="1abc"/>)", true },
        EqualCase { "leftSideDecidesTextComparison", R"(<p v="1abc"/>)", R"(<p v="1"/>)", false },
        EqualCase { "emptyLeftIsZero", R"(<p v=""/>)", R"(<p v="0"/>)", true },
        EqualCase { "exponentIsText", R"(<p v="1e-05"/>)", R"(<p v="0.00001"/>)", false },
        EqualCase { "exponentEqualText", R"(<p v="1e-05"/>)", R"(<p v="1e-05"/>)", true },
        EqualCase { "textIsCaseSensitive", R"(<p v="Glassy"/>)", R"(<p v="glassy"/>)", false },
        EqualCase { "tagsTakeNoPart", R"(<a v="1"><x w="2"/></a>)", R"(<b v="1"><y w="2"/></b>)", true },
        EqualCase { "attributeCountDiffers", R"(<p v="1"/>)", R"(<p v="1" w="2"/>)", false },
        EqualCase { "attributeMissingOnTheRight", R"(<p v="1" w="2"/>)", R"(<p v="1" x="2"/>)", false },
        EqualCase { "childCountDiffers", R"(<p><c/></p>)", R"(<p><c/><c/></p>)", false },
        EqualCase { "childValuesDiffer", R"(<p><c v="1"/><c v="2"/></p>)", R"(<p><c v="1"/><c v="3"/></p>)", false },
        EqualCase { "childOrderCounts", R"(<p><c v="1"/><c v="2"/></p>)", R"(<p><c v="2"/><c v="1"/></p>)", false },
        EqualCase { "nestedEqual", R"(<p><c><d v="0.5"/></c></p>)", R"(<p><c><d v="0.50"/></c></p>)", true }),
        [] (const auto& info) { return std::string (info.param.name); });

    TEST (Preset, equalsIgnoresNamesAndLetsTheOtherPresetDecideNumbers)
    {
        Preset mine (*xml (R"(<preset name="mine" v="1abc"/>)"));
        Preset theirs (*xml (R"(<preset name="theirs" v="1"/>)"));
        // equals passes the other preset as the left side, so theirs' "1" makes this a numeric
        // comparison and mine's leading 1 matches.
        EXPECT_TRUE (mine.equals (theirs));   // "1" decides: numbers, 1 == 1
        EXPECT_FALSE (theirs.equals (mine));  // "1abc" decides: texts differ
        EXPECT_TRUE (theirs.differs (mine));
        EXPECT_EQ (mine.getName(), "mine");   // the comparison leaves both presets alone
    }

    TEST (Preset, aNewPresetHasTypeThenVersionAsTheAboutBoxSaysIt)
    {
        // The product's version is a 32-bit number; its shortest text is what the about box says.
        Preset preset ("e-tork", (double) 1.9f);
        // 1.9f widened to double is not exactly 1.9, yet the attribute reads "1.9", and type is
        // written before version.
        EXPECT_EQ (preset.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
                   R"(<preset type="e-tork" version="1.9"/>)");
        EXPECT_EQ (preset.getType(), "e-tork");
        // A preset built in memory has no file.
        EXPECT_EQ (preset.getFile(), juce::File());
    }

    TEST (Preset, theNameIsTheNameAttribute)
    {
        Preset preset ("e-tork", 1.0);
        EXPECT_EQ (preset.getName(), "");
        preset.setName ("bright");
        EXPECT_EQ (preset.getStringAttribute ("name"), "bright");
        EXPECT_EQ (preset.getName(), "bright");
    }

    TEST (Preset, readFromAFileTakesTheRootAndItsType)
    {
        TemporaryDataFolders folders;
        const auto file = TemporaryDataFolders::write (folders.user(), "p.xml",
            R"(<preset type="e-tork" version="1.9" gain="3"><child a="1"/></preset>)");

        // Reading a file takes its root element whole, children included, and records both the
        // file and the type attribute.
        Preset preset (file);
        EXPECT_EQ (preset.getTagName(), "preset");
        EXPECT_EQ (preset.getType(), "e-tork");
        EXPECT_EQ (preset.getFile(), file);
        EXPECT_EQ (preset.getStringAttribute ("gain"), "3");
        ASSERT_NE (preset.getChildByName ("child"), nullptr);

        // A copy keeps the XML content, type attribute included, but not the file or the recorded
        // type, so getType is a separate field and is not read from the attribute.
        const Preset copy (preset);
        EXPECT_EQ (copy.getFile(), juce::File());
        EXPECT_EQ (copy.getType(), "");
        EXPECT_TRUE (copy.isEquivalentTo (&preset, false));
    }

    struct BadFileCase
    {
        const char* name;
        const char* content; // null: no file; "<dir>": a folder in its place
    };

    struct PresetFromBadFile : ::testing::TestWithParam<BadFileCase> {};

    TEST_P (PresetFromBadFile, givesAnEmptyTmpPreset)
    {
        TemporaryDataFolders folders;
        const auto file = folders.user().getChildFile ("p.xml");
        // Null content maps to empty text so it can be checked against "<dir>"; null then writes
        // no file at all.
        const juce::String content (GetParam().content != nullptr ? GetParam().content : "");
        if (content == "<dir>")
            file.createDirectory();
        else if (GetParam().content != nullptr)
            file.replaceWithText (content);

        // Every bad source gives the same result, whatever the failure: a "tmp" element with no
        // attributes, no children and no type, but the file still recorded.
        Preset preset (file);
        EXPECT_EQ (preset.getTagName(), "tmp");
        EXPECT_EQ (preset.getNumAttributes(), 0);
        EXPECT_EQ (preset.getNumChildElements(), 0);
        EXPECT_EQ (preset.getType(), "");
        EXPECT_EQ (preset.getFile(), file);
    }

    INSTANTIATE_TEST_SUITE_P (Preset, PresetFromBadFile, ::testing::Values (
        BadFileCase { "missing", nullptr },
        BadFileCase { "notXml", "just text" },
        BadFileCase { "truncated", R"(<preset type="e-tork"><a>)" },
        BadFileCase { "folder", "<dir>" }),
        [] (const auto& info) { return std::string (info.param.name); });

    TEST (Preset, aDeeplyNestedFileIsNotParsed)
    {
        TemporaryDataFolders folders;
        // 50000 nested elements are refused, giving the "tmp" element instead of a parsed tree.
        const auto file = TemporaryDataFolders::write (folders.user(), "deep.xml",
            "<preset type=\"e-tork\">" + juce::String::repeatedString ("<a>", 50000)
            + juce::String::repeatedString ("</a>", 50000) + "</preset>");
        Preset preset (file);
        EXPECT_EQ (preset.getTagName(), "tmp");
    }
}
