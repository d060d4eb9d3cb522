// The effect toolbar's value tips: controls that show only an icon tell their name and
// value under the mouse.
#include "../frame/PluginFixture.h"

#include "toolkit/ParameterSlider.h"
#include "views/MultiFxToolbar.h"

#include <gtest/gtest.h>

namespace
{
    TEST (MultiFxToolbar, controlsThatShowOnlyAnIconTipTheirNameAndValue)
    {
        PluginInstance plugin;
        auto made = plugin.product().createToolbar();
        auto* toolbar = dynamic_cast<MultiFxToolbar*> (made.get());
        ASSERT_NE (toolbar, nullptr);
        EXPECT_EQ (toolbar->getValueTips(), nullptr);

        juce::Component editor;
        editor.setSize (900, 400);
        editor.addAndMakeVisible (*toolbar);
        toolbar->setBounds (0, 0, 900, 28);
        // The tooltip window comes with the pointer (tests/gui/ValueTipsUnderXvfbTest.cpp).
        EXPECT_EQ (toolbar->getValueTips(), nullptr) << "no pointer over the toolbar, no tooltip window";

        auto& dry = *toolbar->getDrySlider();
        auto& wet = *toolbar->getWetSlider();
        EXPECT_TRUE (dry.getSliderName().containsIgnoreCase ("dry"));
        EXPECT_TRUE (wet.getSliderName().containsIgnoreCase ("wet"));
        EXPECT_EQ (toolbar->getValueTip (dry), dry.getSliderName() + ": 0.00%");
        EXPECT_EQ (toolbar->getValueTip (wet), wet.getSliderName() + ": 100.00%");
        dry.getParameter()->setValue (nullptr, {}, true, 0.25);
        EXPECT_EQ (toolbar->getValueTip (dry), dry.getSliderName() + ": 25.00%");

        // Nothing else tips: help texts go to the status bar.
        EXPECT_EQ (toolbar->getValueTip (toolbar->getSettingsButton()), "");
        EXPECT_EQ (toolbar->getValueTip (*toolbar), "");
        juce::Component elsewhere;
        EXPECT_EQ (toolbar->getValueTip (elsewhere), "");

        editor.removeChildComponent (toolbar);
        EXPECT_EQ (toolbar->getValueTips(), nullptr);
    }
}
