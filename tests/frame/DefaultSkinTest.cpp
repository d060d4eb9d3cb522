// e-tork's own default skin, as a new user's instance loads it from a bundle carrying it.
#include "PluginFixture.h"

#include "frame/SkinFiles.h"
#include "frame/VEXOSkin.h"
#include "../toolkit/PaintSupport.h"

#include <gtest/gtest.h>

namespace
{
    /** Makes `folder` a shipped data folder that carries the committed default skin, as a
        bundle carries it. */
    juce::File shipDefaultSkin (const juce::File& folder)
    {
        EXPECT_TRUE (juce::File (ETORK_DEFAULT_SKIN_DIR).copyDirectoryTo (folder.getChildFile ("e-tork/skins/default")));
        return folder;
    }

    /** An instance that sees only the shipped default skin. */
    struct WithDefaultSkin : ::testing::Test
    {
        VEXOSkin& skin() const { return plugin.product().getSkin(); }

        juce::Array<VEXOSkinComp*> comps() const
        {
            juce::Array<VEXOSkinComp*> all;
            for (int i = 0; i < skin().getCompList().size(); ++i)
                all.add (dynamic_cast<VEXOSkinComp*> (skin().getCompList().getItem (i)));
            return all;
        }

        TemporaryDataFolders folders;
        juce::File shippedFolder = shipDefaultSkin (folders.root().getChildFile ("shipped"));
        ScopedShippedDataFolder shipped { shippedFolder };
        PluginInstance plugin { false };
    };
}

TEST_F (WithDefaultSkin, isTheEditorsViewAndBindsEveryParameterOfTheClipper)
{
    ASSERT_TRUE (plugin.product().hasSkin());
    EXPECT_EQ (plugin.product().getSkinFile(),
               shippedFolder.getChildFile ("e-tork/skins/default/skin.vexoskin"));

    juce::StringArray bound;
    for (auto* comp : comps())
    {
        ASSERT_NE (comp, nullptr);
        auto* parameter = comp->getParameter();
        ASSERT_NE (parameter, nullptr) << comp->getName();
        EXPECT_EQ (parameter->getName(), comp->getName());
        bound.add (comp->getName());
    }
    for (auto* parameter : plugin.element().getParameters())
        EXPECT_TRUE (bound.contains (parameter->getName())) << parameter->getName() << " has no control";
    EXPECT_EQ (bound.size(), plugin.element().getParameters().size());

    // The meter shows the clipper's reading and takes no input.
    auto* meter = dynamic_cast<VEXOSkinComp*> (skin().findComp ("reduction"));
    ASSERT_NE (meter, nullptr);
    EXPECT_TRUE (meter->getParameter()->isReadOnly());
    EXPECT_EQ (meter->getType(), 0);
}

TEST_F (WithDefaultSkin, everyStripHoldsOneFramePerPositionAtTheSizeOfItsArea)
{
    const auto background = SkinFiles::loadImage (skin().getBackgroundFile());
    ASSERT_TRUE (background.isValid());
    EXPECT_EQ (background.getBounds(), juce::Rectangle<int> (skin().getWidth(), skin().getHeight()));

    for (auto* comp : comps())
    {
        const auto area = comp->getGraphicArea().getBounds();
        const auto strip = SkinFiles::loadImage (comp->getStripFile());
        ASSERT_TRUE (strip.isValid()) << comp->getName();
        EXPECT_EQ (strip.getWidth(), area.getWidth()) << comp->getName();
        EXPECT_EQ (strip.getHeight(), area.getHeight() * (comp->getNumFrames() + 1)) << comp->getName();
        EXPECT_FALSE (strip.hasAlphaChannel()) << comp->getName() << ": frames cover what lies beneath them";
        EXPECT_TRUE (background.getBounds().contains (area)) << comp->getName();
    }
}

TEST_F (WithDefaultSkin, switchesHaveTwoFramesAndTheCurveSelectorOnePerCurve)
{
    for (auto* comp : comps())
    {
        const auto& options = comp->getParameter()->getOptions();
        if (options.size() == 2)
        {
            EXPECT_EQ (comp->getType(), 2) << comp->getName();
            EXPECT_EQ (comp->getNumFrames(), 1) << comp->getName();
        }
        else if (options.size() > 2)
        {
            EXPECT_EQ (comp->getNumFrames() + 1, options.size()) << comp->getName();
        }
    }
}

TEST_F (WithDefaultSkin, aKnobShowsThePointerStepNearestToItsValue)
{
    // A knob's strip holds two frames per pointer step (one at the ends): frame k shows
    // step (k + 1) / 2, so a value shows as its nearest step however the frame position
    // rounds, and a value set exactly (a preset's) shows exactly.
    for (auto* comp : comps())
    {
        auto* parameter = comp->getParameter();
        if (comp->getType() != 1 || parameter->getNumOptions() > 0)
            continue;
        ASSERT_EQ (comp->getNumFrames() % 2, 0) << comp->getName();
        const int steps = comp->getNumFrames() / 2;
        for (int step = 0; step <= steps; ++step)
            for (double offset : { 0.0, -0.49, 0.49 })
            {
                const double at = juce::jlimit (0.0, (double) steps, step + offset);
                parameter->setValue (nullptr, {}, true, parameter->getMinimum() + parameter->getRange() * at / steps);
                const int frame = (int) (comp->getFramePosition() - comp->getFrameRange().getStart());
                EXPECT_EQ ((frame + 1) / 2, step) << comp->getName() << " at " << parameter->getValue();
            }
    }
}

TEST_F (WithDefaultSkin, knobsHaveAReadoutWellThatNoFrameWritesInto)
{
    // The editor writes a knob's value into the well as the value's own text: a picture of
    // the text in the frames could only show the value of the nearest frame.
    juce::StringArray withReadout;
    for (auto* comp : comps())
    {
        const auto well = comp->getReadoutArea();
        if (well.isEmpty())
            continue;
        withReadout.add (comp->getName());

        const auto graphic = comp->getGraphicArea().getBounds();
        ASSERT_TRUE (graphic.contains (well)) << comp->getName();
        const auto strip = SkinFiles::loadImage (comp->getStripFile());
        const auto inFrame = well - graphic.getPosition();
        const auto first = strip.getClippedImage (inFrame);
        // Frames far down the strip round the well's soft edge a level differently; text
        // would differ by far more.
        for (int k = 1; k <= comp->getNumFrames(); ++k)
            EXPECT_TRUE (paint::samePixels (first, strip.getClippedImage (inFrame.translated (0, k * graphic.getHeight())), 4))
                << comp->getName() << ", frame " << k;
    }
    EXPECT_EQ (withReadout, juce::StringArray ({ "threshold", "knee", "makeup", "ceiling" }));
}

TEST_F (WithDefaultSkin, givesEachParameterAOneLineHelpTextForTheStatusBar)
{
    const juce::Font statusBarFont (12.0f);
    for (auto* comp : comps())
    {
        const auto text = comp->getParameter()->getHelpText();
        EXPECT_TRUE (text.isNotEmpty()) << comp->getName();
        EXPECT_FALSE (text.containsAnyOf ("\r\n")) << comp->getName();
        EXPECT_LT (statusBarFont.getStringWidth (text), 480) << comp->getName() << ": " << text;
    }
}
