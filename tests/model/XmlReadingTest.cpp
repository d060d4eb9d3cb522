#include "model/NumberText.h"
#include "model/XmlReading.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <sys/stat.h>

namespace
{
juce::String nested (int depth)
{
    return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
}

TEST (XmlReading, DepthIgnoresCommentsQuotesAndSelfClosingTags)
{
    EXPECT_EQ (XmlReading::nestingDepth ("<a x=\"<b>\"><b/><!-- <c><c><c> --><c><![CDATA[<d><d>]]></c></a>"), 2);
    EXPECT_EQ (XmlReading::nestingDepth ("<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"x\">]><a/>"), 0);
    EXPECT_EQ (XmlReading::nestingDepth (nested (5), 4), -1);
}

TEST (XmlReading, DeeplyNestedDocumentIsRefusedWithoutParsing)
{
    EXPECT_EQ (XmlReading::parseText (nested (50000)), nullptr);
    EXPECT_NE (XmlReading::parseText (nested (XmlReading::maxDepth)), nullptr);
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

TEST (NumberText, TwentySignificantDigits)
{
    EXPECT_EQ (numberToText (0.5), "0.5");
    EXPECT_EQ (numberToText (-6.0), "-6");
    EXPECT_EQ (numberToText (0.1), "0.10000000000000000555");
    EXPECT_EQ (numberToText ((double) 1.9f), "1.8999999761581420898");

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
