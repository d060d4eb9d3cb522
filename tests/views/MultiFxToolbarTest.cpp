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
        auto* tips = toolbar->getValueTips();
        ASSERT_NE (tips, nullptr);
        EXPECT_EQ (tips->getParentComponent(), &editor) << "a tip over the skin belongs to the editor, not the bar";

        auto& dry = *toolbar->getDrySlider();
        auto& wet = *toolbar->getWetSlider();
        EXPECT_TRUE (dry.getSliderName().containsIgnoreCase ("dry"));
        EXPECT_TRUE (wet.getSliderName().containsIgnoreCase ("wet"));
        EXPECT_EQ (tips->getTipFor (dry), dry.getSliderName() + ": 0.00%");
        EXPECT_EQ (tips->getTipFor (wet), wet.getSliderName() + ": 100.00%");
        dry.getParameter()->setValue (nullptr, {}, true, 0.25);
        EXPECT_EQ (tips->getTipFor (dry), dry.getSliderName() + ": 25.00%");

        // Nothing else tips: help texts go to the status bar.
        EXPECT_EQ (tips->getTipFor (toolbar->getSettingsButton()), "");
        EXPECT_EQ (tips->getTipFor (*toolbar), "");
        juce::Component elsewhere;
        EXPECT_EQ (tips->getTipFor (elsewhere), "");

        editor.removeChildComponent (toolbar);
        EXPECT_EQ (toolbar->getValueTips(), nullptr);
    }
}
