/*
 * Checks that HostParameters turns "name=value" text into values of a ProbeProcessor's parameters,
 * and that ValueText::readNumber splits a leading number from the unit after it. Each TextCase
 * gives an assignment, a piece of the expected error and the parameter's text afterwards. The
 * parameterised test looks the name up before assigning, so it can read the text back even when
 * the assignment is refused; this shows that a refused value leaves the parameter's earlier value
 * in place.
 */
#include "HostParameters.h"
#include "ProbeProcessor.h"

#include <gtest/gtest.h>

namespace
{
    struct TextCase
    {
        const char* name;
        const char* assignment;
        const char* errorPart; // empty: accepted
        const char* shownAfter; // the parameter's text afterwards
    };

    void PrintTo (const TextCase& c, std::ostream* os)
    {
        *os << c.name;
    }

    class HostParametersTest : public ::testing::TestWithParam<TextCase>
    {
    };
}

TEST_P (HostParametersTest, SetsFromValueTextOrLeavesTheValueAlone)
{
    ProbeProcessor probe;
    HostParameters parameters (probe);
    const auto& c = GetParam();
    const auto name = juce::String (c.assignment).upToFirstOccurrenceOf ("=", false, false);
    // The name is taken as typed, up to the first '=', so case differences reach indexOf
    // unchanged. A negative index skips the readback below, which is why unknownName gives no
    // expected text.
    const auto index = parameters.indexOf (name);

    const auto error = parameters.setFromAssignment (c.assignment);

    // An empty errorPart means the assignment must succeed. Otherwise only a substring of the
    // message is matched, so the wording around it may change without breaking the cases.
    if (*c.errorPart == 0)
    {
        EXPECT_TRUE (error.isEmpty()) << error;
    }
    else
    {
        EXPECT_TRUE (error.contains (c.errorPart)) << error;
    }
    if (index >= 0)
    {
        // A refused value keeps the default text. For example, gain=30 is outside -24..24, so the
        // gain still reads 0.00db, and shape=medium leaves "hard".
        EXPECT_EQ (parameters[index].getCurrentValueAsText(), juce::String (c.shownAfter));
    }
}

// The last argument names each instance after its case, so every name must be a valid test-name
// identifier.
INSTANTIATE_TEST_SUITE_P (
    Cases, HostParametersTest,
    ::testing::Values (TextCase { "plainNumber", "gain=-6", "", "-6.00db" },
                       TextCase { "numberWithUnit", "gain=-6.00db", "", "-6.00db" },
                       TextCase { "nameIgnoresCase", "GAIN=3", "", "3.00db" },
                       TextCase { "choiceIgnoresCase", "shape=SOFT", "", "soft" },
                       TextCase { "switch", "invert=On", "", "On" },
                       TextCase { "unitInAnyCase", "gain=-6 DB", "", "-6.00db" },
                       TextCase { "wordAfterTheNumber", "gain=-6banana", "unknown value \"-6banana\" for gain; give a value from -24.00db to 24.00db", "0.00db" },
                       TextCase { "anotherUnit", "gain=-6hz", "unknown value \"-6hz\" for gain; give a value", "0.00db" },
                       TextCase { "outOfRange", "gain=30", "outside the range of gain (-24.00db to 24.00db)", "0.00db" },
                       TextCase { "notANumber", "gain=loud", "unknown value \"loud\" for gain; give a value from -24.00db to 24.00db", "0.00db" },
                       TextCase { "unknownChoice", "shape=medium", "choose one of: hard, soft", "hard" },
                       TextCase { "unknownName", "volume=1", "the parameters are: gain, shape, invert", "" },
                       TextCase { "noEquals", "gain", "expected name=value", "0.00db" }),
    [] (const auto& info) { return std::string (info.param.name); });

// readNumber returns the value, the count of digits after the point and the trailing unit.
// "-6.00db" gives -6, 2 decimals and "db", and " 50 % " gives 50, 0 decimals and "%", dropping the
// spaces. It fails when no number leads, when "-2" follows "1", and for "inf".
TEST (ValueText, ReadsTheLeadingNumberAndItsDecimals)
{
    double n = 0.0;
    int decimals = -1;
    juce::String unit;
    ASSERT_TRUE (ValueText::readNumber ("-6.00db", n, decimals, unit));
    EXPECT_EQ (n, -6.0);
    EXPECT_EQ (decimals, 2);
    EXPECT_EQ (unit, "db");
    ASSERT_TRUE (ValueText::readNumber (" 50 % ", n, decimals, unit));
    EXPECT_EQ (n, 50.0);
    EXPECT_EQ (decimals, 0);
    EXPECT_EQ (unit, "%");
    ASSERT_TRUE (ValueText::readNumber ("20000", n, decimals, unit));
    EXPECT_EQ (unit, "");
    EXPECT_FALSE (ValueText::readNumber ("db", n, decimals, unit));
    EXPECT_FALSE (ValueText::readNumber ("1-2", n, decimals, unit));
    EXPECT_FALSE (ValueText::readNumber ("inf", n, decimals, unit));
}
