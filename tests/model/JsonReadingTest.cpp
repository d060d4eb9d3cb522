#include "model/JsonReading.h"

#include <gtest/gtest.h>

namespace
{
    struct DepthCase
    {
        const char* name;
        const char* text;
        int depth;
    };

    struct JsonDepth : ::testing::TestWithParam<DepthCase> {};

    TEST_P (JsonDepth, countsArraysAndObjectsOutsideStrings)
    {
        EXPECT_EQ (JsonReading::nestingDepth (GetParam().text, 3), GetParam().depth);
    }

    INSTANTIATE_TEST_SUITE_P (JsonReading, JsonDepth, ::testing::Values (
        DepthCase { "flat", R"({ "a": 1, "b": "x" })", 1 },
        DepthCase { "siblingsDoNotAdd", R"([[1], [2], { "c": [3] }])", 3 },
        DepthCase { "bracketsInStrings", R"({ "a": "[[[[{{{{" })", 1 },
        DepthCase { "singleQuotesAreNoJson", R"([ '[[[[', "]]]]" ])", -1 },
        // JUCE's parser takes the quote after a minus sign for a digit and reads on.
        DepthCase { "quoteAfterAMinus", R"([ -' , [[[ ]]] ])", -1 },
        DepthCase { "escapedQuoteStaysInTheString", R"([ "\"[[[[" ])", 1 },
        DepthCase { "escapedBackslashEndsBeforeTheQuote", R"([ "\\", [[[ ]]] ])", -1 },
        DepthCase { "pastTheLimit", "[[[[]]]]", -1 },
        DepthCase { "notWellFormed", "[[1] [2]]", -1 },
        DepthCase { "empty", "", -1 }),
        [] (const auto& info) { return std::string (info.param.name); });

    TEST (JsonReading, parsesWhatIsShallowEnoughAndRefusesTheRest)
    {
        const auto shallow = juce::String::repeatedString ("[", JsonReading::maxDepth)
                           + juce::String::repeatedString ("]", JsonReading::maxDepth);
        EXPECT_TRUE (JsonReading::parse (shallow).isArray());

        const auto deep = "[" + shallow + "]";
        EXPECT_TRUE (JsonReading::parse (deep).isVoid());
        EXPECT_TRUE (JsonReading::parse ("{ \"a\": ").isVoid());
    }

    TEST (JsonReading, ADeepDocumentBehindAQuoteIsRefused)
    {
        // A few hundred kilobytes that a scanner of brackets outside strings took for one
        // string, while JUCE's parser recursed once per bracket and overflowed the stack.
        const auto deep = "[-' ," + juce::String::repeatedString ("[", 300000) + juce::String::repeatedString ("]", 300001);
        EXPECT_TRUE (JsonReading::parse (deep).isVoid());
    }
}
