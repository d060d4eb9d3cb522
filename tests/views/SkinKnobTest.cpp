#include <gtest/gtest.h>

#include "views/SkinKnob.h"

namespace
{
struct SwitchCase
{
    const char* label;
    double value;
    int frames;
    double next;
};

class SkinKnobSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P (SkinKnobSwitch, AClickStepsToTheNextStateAndWraps)
{
    EXPECT_DOUBLE_EQ (SkinKnob::nextSwitchValue (GetParam().value, GetParam().frames), GetParam().next);
}

INSTANTIATE_TEST_SUITE_P (Cases, SkinKnobSwitch,
    ::testing::Values (SwitchCase { "offToOn", 0.0, 1, 1.0 },
                       SwitchCase { "onToOff", 1.0, 1, 0.0 },
                       SwitchCase { "firstOfThree", 0.0, 3, 1.0 / 3 },
                       SwitchCase { "betweenStates", 0.5, 3, 2.0 / 3 },
                       SwitchCase { "lastWraps", 1.0, 3, 0.0 },
                       SwitchCase { "noFramesStaysOff", 0.7, 0, 0.0 }),
    [] (const auto& info) { return std::string (info.param.label); });
}
