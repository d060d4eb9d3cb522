#include "model/XmlReading.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

namespace
{
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

struct ValueCase
{
    const char* name;
    juce::String written;    // the attribute as the document holds it, quotes included
    juce::String read;       // the value it stands for
};

class XmlAttributeReferences : public ::testing::TestWithParam<ValueCase> {};

// The values are read as JUCE's parser reads them, whichever way they reach it: as the
// characters they stand for, with a few references left, or set after parsing.
TEST_P (XmlAttributeReferences, AreReadAsTheCharactersTheyStandFor)
{
    const auto& c = GetParam();
    const auto text = "<?xml version=\"1.0\"?><r first=\"1\" a=" + c.written + " last='&amp;'>"
                      "<b/><c x=" + c.written + " y=\"2\"/>tail</r>";

    const auto xml = XmlReading::parseText (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("a"), c.read);
    EXPECT_EQ (xml->getStringAttribute ("last"), "&");
    ASSERT_EQ (xml->getNumAttributes(), 3);
    EXPECT_EQ (xml->getAttributeName (1), "a") << "attributes keep their order";

    auto* inner = xml->getChildByName ("c");
    ASSERT_NE (inner, nullptr);
    EXPECT_EQ (inner->getStringAttribute ("x"), c.read);
    EXPECT_EQ (inner->getAttributeName (0), "x");
    EXPECT_EQ (inner->getStringAttribute ("y"), "2");
    EXPECT_EQ (xml->getChildByName ("b")->getNumAttributes(), 0);

    const auto root = XmlReading::parseRootElement (text);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getStringAttribute ("a"), c.read);
    EXPECT_EQ (root->getNumChildElements(), 0);
}

INSTANTIATE_TEST_SUITE_P (XmlReading, XmlAttributeReferences, ::testing::Values (
    ValueCase { "characterReferences", "\"&#233;t&#xE9;\"", utf8 ("\xc3\xa9t\xc3\xa9") },
    ValueCase { "beyondTheBasicPlane", "\"&#x1F3B5;&#127925;\"", utf8 ("\xf0\x9f\x8e\xb5\xf0\x9f\x8e\xb5") },
    ValueCase { "xmlsOwnEntities", "\"&amp;&lt;&gt;&quot;&apos;\"", "&<>\"'" },
    ValueCase { "rawLineBreaksStay", "\"a\n&amp;\tb\r\"", "a\n&\tb\r" },
    ValueCase { "referencedLineBreaks", "\"&#10;&#13;&#9;&#x20;\"", "\n\r\t " },
    ValueCase { "rawQuoteOfTheOtherKind", "'say \"hi\" &amp; &apos;go&apos;'", "say \"hi\" & 'go'" },
    ValueCase { "rawText", "\"&lt;b x='1'&gt;\"", "<b x='1'>" },
    ValueCase { "zeroPadded", "\"&#x0000000041;&#00000000000066;\"", "AB" },
    ValueCase { "manyAmpersands", "\"" + juce::String::repeatedString ("&amp;x", 100) + "\"",
                juce::String::repeatedString ("&x", 100) },
    ValueCase { "manyOfBothQuotes", "\"" + juce::String::repeatedString ("&quot;&apos;", 100) + "\"",
                juce::String::repeatedString ("\"'", 100) },
    ValueCase { "manyReferencesForTheQuoteOnly", "\"" + juce::String::repeatedString ("&quot;", 100) + "\"",
                juce::String::repeatedString ("\"", 100) }),
    [] (const auto& info) { return std::string (info.param.name); });

struct ReferenceKind
{
    const char* name;
    const char* reference;
};

class XmlAttributeReferenceWork : public ::testing::TestWithParam<ReferenceKind> {};

// JUCE's parser copied the value read so far into a new block for every reference: N
// references made N blocks and copied N²/2 characters. The blocks are counted here.
TEST_P (XmlAttributeReferenceWork, DoesNotGrowWithTheNumberOfReferences)
{
    auto allocationsFor = [] (int references)
    {
        const auto text = "<r a=\"" + juce::String::repeatedString (GetParam().reference, references) + "\"/>";
        const AllocationCounter allocations;
        const auto xml = XmlReading::parseText (text);
        EXPECT_NE (xml, nullptr);
        return allocations.count();
    };

    allocationsFor (10);   // the names are kept for the program's life from the first time
    const auto few = allocationsFor (4000), many = allocationsFor (8000);
    EXPECT_LT (many - few, 16);
}

INSTANTIATE_TEST_SUITE_P (XmlReading, XmlAttributeReferenceWork, ::testing::Values (
    ReferenceKind { "decimal", "&#233;" },
    ReferenceKind { "hexadecimal", "&#x20AC;" },
    ReferenceKind { "ampersand", "&amp;" },
    ReferenceKind { "bothQuotes", "&quot;&apos;" }),
    [] (const auto& info) { return std::string (info.param.name); });

// JUCE keeps every tag and attribute name in one sorted table, inserting each new one by
// moving what sorts after it: 400 000 names took 25 s.
TEST (XmlReading, DifferentNamesAreBounded)
{
    auto withNames = [] (int count, bool asTags)
    {
        juce::String text ("<r>");
        for (int i = count; --i >= 1;)   // in descending order, the worst for the table
            text << (asTags ? "<n" + juce::String (i) + "/>" : "<e n" + juce::String (i) + "=\"1\"/>");
        return text + "</r>";
    };

    for (const bool asTags : { true, false })
    {
        // "r" and, for attributes, "e" take a name each.
        const auto atLimit = XmlReading::maxNames - (asTags ? 0 : 1);
        const auto read = XmlReading::parseText (withNames (atLimit, asTags));
        ASSERT_NE (read, nullptr);
        EXPECT_EQ (read->getNumChildElements(), atLimit - 1);
        EXPECT_EQ (XmlReading::parseText (withNames (atLimit + 1, asTags)), nullptr);
    }

    // The same names, however often, count once.
    const auto repeated = "<r>" + juce::String::repeatedString ("<p name=\"x\" value=\"1\"/>", 5000) + "</r>";
    EXPECT_NE (XmlReading::parseText (repeated), nullptr);
}
}
