#include "model/NumberText.h"
#include "model/XmlReading.h"

#include "CrashInputs.h"
#include "GuardedBytes.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>
#include <sys/stat.h>

#include <vector>

namespace
{
juce::String nested (int depth)
{
    return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
}

TEST (XmlReading, DepthCountsElementsOnly)
{
    EXPECT_EQ (XmlReading::nestingDepth ("<a x=\"&lt;b&gt;\"><b/><!-- <c><c><c> --><c><![CDATA[<d><d>]]></c></a>"), 2);
    EXPECT_EQ (XmlReading::nestingDepth ("<?xml version=\"1.0\"?><!DOCTYPE a><a/>"), 1);
    EXPECT_EQ (XmlReading::nestingDepth (nested (5), 5), 5);
    EXPECT_EQ (XmlReading::nestingDepth (nested (5), 4), -1);
    EXPECT_EQ (XmlReading::nestingDepth ("<a><b></a>"), -1) << "not well-formed";
}

TEST (XmlReading, DeeplyNestedDocumentIsRefusedWithoutParsing)
{
    EXPECT_EQ (XmlReading::parseText (nested (50000)), nullptr);
    EXPECT_EQ (XmlReading::parseText (nested (XmlReading::maxDepth + 1)), nullptr);
    EXPECT_NE (XmlReading::parseText (nested (XmlReading::maxDepth)), nullptr);
}

// Documents of a few hundred kilobytes that JUCE's parser reads as deeply nested elements
// while a scanner of its own saw something else: each overflowed the stack.
struct Bypass
{
    const char* name;
    const char* before;
    const char* after;
};

class XmlReadingBypass : public ::testing::TestWithParam<Bypass> {};

TEST_P (XmlReadingBypass, NoDeepElementsReachJucesParser)
{
    // Either refused, or read as it is: the nested tags are no elements of the document.
    const auto text = juce::String (GetParam().before) + nested (100000) + GetParam().after;
    for (const auto& xml : { XmlReading::parseText (text), XmlReading::parseRootElement (text) })
    {
        if (xml != nullptr)
        {
            EXPECT_EQ (xml->getNumChildElements(), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (XmlReading, XmlReadingBypass, ::testing::Values (
    // JUCE reads on after the stray quote; a scanner took the rest for an attribute value.
    Bypass { "strayQuoteInATag", "<r><p t=\"v\"x\">", "</p></r>" },
    // An entity that is not declared: JUCE reads it in its own way and reads on.
    Bypass { "unknownEntity", "<r a=\"&u;\"><p>", "</p></r>" },
    // JUCE skips a document type by counting angle brackets, quotes included, and so ends
    // it inside the comment, where it finds the nested elements.
    Bypass { "documentTypeEndingInAComment", "<!DOCTYPE r SYSTEM \"<\"><r><!-- >> ", " --></r>" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (XmlReading, WhatComesBeforeTheRootIsNotJucesToRead)
{
    // Well-formed, with the angle bracket in the document type's system literal: JUCE would
    // end the type inside the comment and take its contents for the document.
    const auto xml = XmlReading::parseText ("<?xml version=\"1.0\"?><!-- c --><!DOCTYPE r SYSTEM \"<\">"
                                            "<r a=\"1\"><!-- >> <x/> --><b/></r>");
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "r");
    EXPECT_EQ (xml->getNumChildElements(), 1);
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "b");
}

TEST (XmlReading, TextBesideChildElementsIsDropped)
{
    const auto xml = XmlReading::parseText ("<r>t<a><b/></a>u<c>kept</c></r>");
    ASSERT_NE (xml, nullptr);
    ASSERT_EQ (xml->getNumChildElements(), 2);
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "a");
    EXPECT_EQ (xml->getChildElement (1)->getAllSubText(), "kept");

    // JUCE's single-line writer crashes on an element that follows a text node.
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (*xml, chunk);
    EXPECT_TRUE (XmlReading::parseBinary (chunk.getData(), chunk.getSize())->isEquivalentTo (xml.get(), false));
}

struct Utf8Case
{
    const char* name;
    std::vector<juce::uint8> bytes;
    bool valid;
};

class Utf8Validity : public ::testing::TestWithParam<Utf8Case> {};

TEST_P (Utf8Validity, FollowsTheStandard)
{
    const auto& bytes = GetParam().bytes;
    EXPECT_EQ (XmlReading::isValidUtf8 (bytes.data(), bytes.size()), GetParam().valid);

    // Whatever the bytes, nothing is read past them.
    const GuardedBytes guarded (bytes.data(), bytes.size());
    juce::String text;
    EXPECT_EQ (XmlReading::decodeText (guarded.data(), guarded.size(), text), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P (XmlReading, Utf8Validity, ::testing::Values (
    Utf8Case { "ascii", { 'a', '<', '>' }, true },
    Utf8Case { "twoThreeAndFourBytes", { 0xc3, 0xa9, 0xe2, 0x82, 0xac, 0xf0, 0x9f, 0x8e, 0xb5 }, true },
    Utf8Case { "highestCodePoint", { 0xf4, 0x8f, 0xbf, 0xbf }, true },
    Utf8Case { "byteFF", { '<', 'e', '>', 0xff }, false },
    Utf8Case { "cutShort", { 'a', 0xe2, 0x82 }, false },
    Utf8Case { "strayContinuation", { 0x80, 'a' }, false },
    Utf8Case { "overlongSlash", { 0xc0, 0xaf }, false },
    Utf8Case { "overlongThreeBytes", { 0xe0, 0x80, 0xaf }, false },
    Utf8Case { "surrogate", { 0xed, 0xa0, 0x80 }, false },
    Utf8Case { "aboveUnicode", { 0xf4, 0x90, 0x80, 0x80 }, false },
    Utf8Case { "nulInside", { 'a', 0, 'b' }, false },
    Utf8Case { "nulThenInvalid", { 'a', 0, 0xf0 }, false }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (XmlReading, TextMayCarryAByteOrderMark)
{
    juce::String text;
    const char utf8[] = "\xef\xbb\xbf<r a=\"\xc3\xa9\"/>";
    ASSERT_TRUE (XmlReading::decodeText (utf8, sizeof (utf8) - 1, text));
    EXPECT_EQ (XmlReading::parseText (text)->getStringAttribute ("a"), juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")));

    const char utf16[] = { '\xff', '\xfe', '<', 0, 'r', 0, '/', 0, '>', 0 };
    ASSERT_TRUE (XmlReading::decodeText (utf16, sizeof (utf16), text));
    EXPECT_EQ (text, "<r/>");

    const char loneSurrogate[] = { '\xff', '\xfe', '\x00', '\xd8', 'a', 0 };
    EXPECT_FALSE (XmlReading::decodeText (loneSurrogate, sizeof (loneSurrogate), text));
}

TEST (XmlReading, DocumentsDeclaringEntitiesAreRefused)
{
    // JUCE expands declared entities, nested ones without bound (a few nested declarations
    // keep it busy for minutes); none of the system's files declares any.
    EXPECT_EQ (XmlReading::parseText ("<!DOCTYPE r [<!ENTITY e \"x\">]><r a=\"&e;\"/>"), nullptr);
    EXPECT_EQ (XmlReading::parseText ("<!DOCTYPE r [<!entity e \"x\">]><r>&e;</r>"), nullptr);

    const auto plain = XmlReading::parseText ("<!DOCTYPE r><r a=\"&amp;&lt;\"/>");
    ASSERT_NE (plain, nullptr);
    EXPECT_EQ (plain->getStringAttribute ("a"), "&<");
}

TEST (XmlReading, ProcessingInstructionsInsideTheRootAreRefused)
{
    // JUCE's parser loops for ever on an instruction inside an element that text follows.
    EXPECT_EQ (XmlReading::parseFile (crashInputFile ("config-instruction-before-text.xml")), nullptr);
    EXPECT_EQ (XmlReading::parseText ("<r><a><?p?></a></r>"), nullptr);

    // Before the root element and after it JUCE's parser never meets one.
    const auto outside = XmlReading::parseText ("<?style x?><r a=\"1\"/><?after?>");
    ASSERT_NE (outside, nullptr);
    EXPECT_EQ (outside->getIntAttribute ("a"), 1);
}

TEST (XmlReading, OnlyRegularFilesOfBoundedSizeAreRead)
{
    juce::TemporaryFile temp (".xml");
    ASSERT_TRUE (temp.getFile().replaceWithText ("<preset type=\"x\"/>"));
    auto xml = XmlReading::parseFile (temp.getFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "preset");

    EXPECT_EQ (XmlReading::parseFile (temp.getFile(), 5), nullptr);
    EXPECT_EQ (XmlReading::parseFile (juce::File ("/dev/zero")), nullptr);
    EXPECT_EQ (XmlReading::parseFile (juce::File::getSpecialLocation (juce::File::tempDirectory)), nullptr);
    EXPECT_EQ (XmlReading::parseFile (temp.getFile().getSiblingFile ("missing.xml")), nullptr);

    const auto fifo = temp.getFile().getSiblingFile ("etork-test-fifo-" + juce::String (juce::Random().nextInt64()));
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ (XmlReading::parseFile (fifo), nullptr); // would block forever if opened
    fifo.deleteFile();
}

TEST (XmlReading, BinaryChunkRoundTripsAndBadChunksYieldNothing)
{
    juce::XmlElement state ("state");
    state.setAttribute ("power", 1);
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (state, chunk);

    auto back = XmlReading::parseBinary (chunk.getData(), chunk.getSize());
    ASSERT_NE (back, nullptr);
    EXPECT_TRUE (back->isEquivalentTo (&state, false));

    EXPECT_EQ (XmlReading::parseBinary (nullptr, 0), nullptr);
    EXPECT_EQ (XmlReading::parseBinary (chunk.getData(), 12), nullptr); // truncated
    auto wrongMagic = chunk;
    static_cast<char*> (wrongMagic.getData())[0] ^= 1;
    EXPECT_EQ (XmlReading::parseBinary (wrongMagic.getData(), wrongMagic.getSize()), nullptr);

    juce::MemoryBlock deep;
    juce::MemoryOutputStream out (deep, false);
    const auto text = nested (100000);
    out.writeInt (0x21324356);
    out.writeInt ((int) text.getNumBytesAsUTF8());
    out << text;
    out.flush();
    EXPECT_EQ (XmlReading::parseBinary (deep.getData(), deep.getSize()), nullptr);
}

TEST (XmlReading, ChunkThatIsNotUtf8IsRefusedWithoutReadingPastIt)
{
    // "<e-tork>" and the byte 0xFF: JUCE's parser read past the end of the chunk.
    const auto bytes = crashInput ("state-invalid-utf8.bin");
    ASSERT_GT (bytes.getSize(), 0u);
    const GuardedBytes chunk (bytes.getData(), bytes.getSize());
    EXPECT_EQ (XmlReading::parseBinary (chunk.data(), chunk.size()), nullptr);
    EXPECT_EQ (XmlReading::parseBytes (static_cast<const char*> (chunk.data()) + 8, chunk.size() - 8), nullptr);
}

TEST (NumberText, TwentySignificantDigits)
{
    EXPECT_EQ (numberToText (0.5), "0.5");
    EXPECT_EQ (numberToText (-6.0), "-6");
    EXPECT_EQ (numberToText (0.1), "0.10000000000000000555");
    EXPECT_EQ (numberToText ((double) 1.9f), "1.8999999761581420898");

    // The shortest text of a float reads back as that float.
    for (const float f : { 1.9f, 0.1f, -6.0f, 2.0f, 1.0e-30f, 3.4028235e38f, 1.0f / 3.0f })
    {
        const auto text = floatToShortestText (f);
        EXPECT_EQ (std::strtof (text.toRawUTF8(), nullptr), f) << text;
        EXPECT_LE (text.length(), 14) << text;
    }
    EXPECT_EQ (floatToShortestText (1.9f), "1.9");
    EXPECT_EQ (floatToShortestText (-6.0f), "-6");

    double v = 7.0;
    EXPECT_TRUE (textToNumber (" -0.25 ", v));
    EXPECT_EQ (v, -0.25);
    EXPECT_FALSE (textToNumber ("12abc", v));
    EXPECT_FALSE (textToNumber ("", v));
    EXPECT_EQ (v, -0.25);
    EXPECT_TRUE (textToNumber ("inf", v));
    EXPECT_TRUE (std::isinf (v));
}
}
