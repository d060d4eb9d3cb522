/*
 * Checks JsonReading against JUCE's JSON parser. nestingDepth counts how deeply arrays and objects
 * nest, ignoring brackets inside double-quoted strings, and returns -1 for text that is past the
 * limit, malformed or empty. parse returns a void var for documents deeper than maxDepth, for
 * top-level scalars and for strings or keys that JUCE's parser refuses. Otherwise parse is
 * expected to give the same values and number types as juce::JSON::parse, so the two results can
 * be compared through juce::JSON::toString.
 */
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
        // Every case runs with a limit of 3, so a depth of 4 is already refused: "pastTheLimit"
        // nests four arrays and gives -1.
        EXPECT_EQ (JsonReading::nestingDepth (GetParam().text, 3), GetParam().depth);
    }

    // In "siblingsDoNotAdd" the deepest path is outer array, object, inner array, which makes
    // depth 3; siblings at one level share a depth rather than adding up. In
    // "escapedBackslashEndsBeforeTheQuote" the string holds one escaped backslash, so the next
    // quote closes the string and the three brackets after it give depth 4, which is past the
    // limit.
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
        // maxDepth opening brackets and as many closing ones nest exactly to the limit, which
        // parse still accepts; wrapping them in one more pair is refused.
        const auto shallow = juce::String::repeatedString ("[", JsonReading::maxDepth)
                           + juce::String::repeatedString ("]", JsonReading::maxDepth);
        EXPECT_TRUE (JsonReading::parse (shallow).isArray());

        const auto deep = "[" + shallow + "]";
        EXPECT_TRUE (JsonReading::parse (deep).isVoid());
        // A document that ends in the middle of an object is malformed and also gives void.
        EXPECT_TRUE (JsonReading::parse ("{ \"a\": ").isVoid());
    }

    TEST (JsonReading, ADeepDocumentBehindAQuoteIsRefused)
    {
        // A few hundred kilobytes that a scanner of brackets outside strings took for one
        // string, while JUCE's parser recursed once per bracket and overflowed the stack.
        const auto deep = "[-' ," + juce::String::repeatedString ("[", 300000) + juce::String::repeatedString ("]", 300001);
        EXPECT_TRUE (JsonReading::parse (deep).isVoid());
    }

    // Numbers come out typed as JUCE's parser types them, except where it overflows.
    struct NumberCase
    {
        const char* name;
        const char* text;
        juce::var value;
    };

    class JsonNumbers : public ::testing::TestWithParam<NumberCase> {};

    TEST_P (JsonNumbers, AreTypedAsJuceTypesThem)
    {
        // Each number is wrapped in an array because parse refuses a bare scalar at top level.
        const auto parsed = JsonReading::parse (juce::String ("[") + GetParam().text + "]");
        ASSERT_TRUE (parsed.isArray());
        const auto& value = parsed[0];
        const auto& expected = GetParam().value;
        // The three type flags are checked separately, so a number with the wrong type fails on
        // the flag that differs: 2147483648 read as an int would fail the isInt check.
        EXPECT_EQ (value.isInt(), expected.isInt());
        EXPECT_EQ (value.isInt64(), expected.isInt64());
        EXPECT_EQ (value.isDouble(), expected.isDouble());
        EXPECT_TRUE (value.equalsWithSameType (expected)) << value.toString();
    }

    INSTANTIATE_TEST_SUITE_P (JsonReading, JsonNumbers, ::testing::Values (
        NumberCase { "small", "5", 5 },
        NumberCase { "largestInt", "2147483647", 2147483647 },
        NumberCase { "pastInt", "2147483648", (juce::int64) 2147483648LL },
        NumberCase { "negativeInt", "-2147483647", -2147483647 },
        NumberCase { "negativeAtTwoToThe31", "-2147483648", (juce::int64) -2147483648LL },
        NumberCase { "largestInt64", "9223372036854775807", (juce::int64) 9223372036854775807LL },
        NumberCase { "pastInt64", "18446744073709551615", 18446744073709551615.0 },
        // JUCE's parser wraps an int64 around on twenty digits or more.
        NumberCase { "twentyFourDigits", "123456789012345678901234", 123456789012345678901234.0 },
        NumberCase { "decimal", "-1.5", -1.5 },
        NumberCase { "exponent", "1e5", 100000.0 }),
        [] (const auto& info) { return std::string (info.param.name); });

    TEST (JsonReading, RefusesWhatJucesParserRefuses)
    {
        // Each refused text is a top-level scalar, an object with an empty key, or a string or key
        // that holds an escaped NUL; the text is streamed into the failure message.
        for (const char* text : { "5", R"("text")", "null", R"({ "": 1 })", R"([ "a\u0000b" ])", R"({ "a\u0000": 1 })" })
            EXPECT_TRUE (JsonReading::parse (text).isVoid()) << text;
        // Empty containers are still accepted at top level.
        EXPECT_TRUE (JsonReading::parse ("{}").isObject());
        EXPECT_TRUE (JsonReading::parse ("[]").isArray());
    }

    // The shipped text table and a document with every kind of value read as JUCE's own
    // parser reads them.
    TEST (JsonReading, DocumentsReadAsJuceReadsThem)
    {
        // An empty load would let the comparison below pass without testing anything, hence the
        // assertion.
        const auto shipped = juce::File (ETORK_SHIPPED_DATA_DIR).getChildFile ("e-tork/translation.json").loadFileAsString();
        ASSERT_TRUE (shipped.isNotEmpty());
        // The mixed document repeats the key "b", so both readers must keep the later value. It
        // also exercises escapes, non-ASCII keys and an exponent number nested four levels deep.
        const juce::String mixed = R"({ "b": [ 1, -2, 3.25, true, false, null, "x\"y\u00e9\n", {}, [] ],
                                       "a": { "n": { "m": [ [ 1e-3 ] ] } }, "b": "second wins",
                                       "\u00fcber": "\u00e9" })";
        for (const auto& text : { shipped, mixed })
        {
            const auto ours = JsonReading::parse (text);
            ASSERT_FALSE (ours.isVoid());
            // Serialising both results compares structure, key order and number types in one
            // check.
            EXPECT_EQ (juce::JSON::toString (ours), juce::JSON::toString (juce::JSON::parse (text)));
        }
    }
}
