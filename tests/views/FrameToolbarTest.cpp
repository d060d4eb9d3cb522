// The toolbar's rows and height for the width it is given.
#include "frame/VEXOFrame.h"
#include "views/FrameToolbar.h"

#include <gtest/gtest.h>

namespace
{
    /** A toolbar with a preset bar and a button count of its own. */
    struct ToolbarWithPresetBar : FrameToolbar
    {
        ToolbarWithPresetBar (VEXOFrame& frame, int buttons) : FrameToolbar (frame), numButtons (buttons)
        {
            presetBar = std::make_unique<juce::Component>();
        }
        int getNumButtons() const override { return numButtons; }
        const int numButtons;
    };

    struct RowsCase
    {
        bool presetBar;
        int buttons;
        int parentWidth;   // 0: no parent
        int width;         // what the toolbar is asked for; 0 stands for the parent's
        int rows, height;
    };

    struct ToolbarRows : ::testing::TestWithParam<RowsCase> {};

    TEST_P (ToolbarRows, takeTwoRowsOnlyWithAPresetBarBelowTheThreshold)
    {
        const auto& c = GetParam();
        VEXOFrame frame;
        std::unique_ptr<FrameToolbar> toolbar = c.presetBar ? std::make_unique<ToolbarWithPresetBar> (frame, c.buttons)
                                                            : std::make_unique<FrameToolbar> (frame);
        juce::Component parent;
        if (c.parentWidth > 0)
        {
            parent.setSize (c.parentWidth, 100);
            parent.addAndMakeVisible (*toolbar);
        }
        EXPECT_EQ (toolbar->getNumRows (c.width), c.rows);
        EXPECT_EQ (toolbar->getToolbarHeight (c.width), c.height);
    }

    INSTANTIATE_TEST_SUITE_P (FrameToolbar, ToolbarRows, ::testing::Values (
        //       preset bar  buttons  parent  width  rows  height
        RowsCase { false,    8,       900,    0,     1,    28 },
        RowsCase { false,    8,       100,    0,     1,    28 },
        RowsCase { true,     8,       900,    0,     1,    28 },
        RowsCase { true,     8,       383,    0,     2,    57 },
        RowsCase { true,     8,       384,    0,     1,    28 },
        RowsCase { true,     8,       900,    383,   2,    57 },   // an explicit width wins
        RowsCase { true,     10,      479,    0,     2,    57 },   // a derived count moves the threshold
        RowsCase { true,     10,      480,    0,     1,    28 }));

    TEST (FrameToolbar, withoutAParentOrDisplayItTakesOneRow)
    {
        VEXOFrame frame;
        ToolbarWithPresetBar toolbar (frame, 8);
        EXPECT_EQ (toolbar.getNumRows (0), 1);   // headless: no display to measure
        EXPECT_EQ (toolbar.getToolbarHeight (0), 28);
    }
}
