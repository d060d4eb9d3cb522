// The help, text table and factory presets that ship with e-tork, read as a new user's
// instance reads them: nothing installed, only the copy inside the bundle.
#include "ShippedInstance.h"

#include "model/DocTool.h"
#include "model/Translate.h"

#include <gtest/gtest.h>

namespace
{
    /** Every parameter a view of the editor shows, whether or not hosts see it. */
    juce::Array<Parameter*> parametersShownBy (PluginInstance& plugin)
    {
        // Starts from the element's own parameters and adds those the editor shows beyond them.
        // These are mono, dry and wet, the oversampler settings, and the frame's and product's
        // switches.
        auto& element = plugin.element();
        auto parameters = element.getParameters();
        parameters.addArray (juce::Array<Parameter*> { &element.getMonoParameter(), &element.getDryParameter(),
                                                       &element.getWetParameter() });
        // Each of the two oversamplers adds ratio, type and minimum-rate, six parameters in all.
        for (auto* setting : { &element.getRealtimeOversampler(), &element.getOfflineOversampler() })
            parameters.addArray (juce::Array<Parameter*> { &setting->getRatioParameter(), &setting->getTypeParameter(),
                                                           &setting->getMinRateParameter() });
        // Only the offline setting offers its "sync" (the real-time one follows nothing).
        parameters.add (&element.getOfflineOversampler().getSyncParameter());
        parameters.addArray (juce::Array<Parameter*> { &plugin.frame().getPower(), &plugin.frame().getShowHelp(),
                                                       &plugin.frame().getCompensate(), &plugin.product().getHelpDelay(),
                                                       &plugin.product().getOpenGL() });
        return parameters;
    }

    /** Help keys of the editor's buttons, rows and areas: one line each in the status bar. */
    const char* const controlKeys[] = {
        "Skins", "SaveDefault", "SkinScale", "SkinScaleReset", "SkinReadouts", "GlobalSettings", "AdvancedSettings",
        "AboutButton", "AboutArea", "UndoButton", "RedoButton", "PresetListGUI", "PresetBrowser", "PresetNext",
        "PresetPrev", "PresetLoad", "PresetSave", "SnapShotButton", "SnapShotLoadButton",
    };

    /** Display names, host names and host ids: what hosts and saved projects know the
        parameters by. */
    juce::StringArray namesHostsSee (PluginInstance& plugin)
    {
        // Editor display names come first, then one "name=id" entry per processor parameter that
        // has an id, with the name limited to 100 characters.
        juce::StringArray names;
        for (auto* p : parametersShownBy (plugin))
            names.add (p->getDisplayName());
        for (auto* p : plugin.processor->getParameters())
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
                names.add (withId->getName (100) + "=" + withId->getParameterID());
        return names;
    }
}

// The keys are the fixed control keys plus each shown parameter's translation key, with duplicates
// skipped.
TEST (ShippedHelp, hasATitleAndATextForEveryControlOfTheEditor)
{
    ShippedInstance instance;
    juce::StringArray keys (controlKeys, (int) std::size (controlKeys));
    for (auto* p : parametersShownBy (instance.plugin))
        keys.addIfNotAlreadyThere (p->getTranslationKey());

    auto* docs = DocTool::getInstance();
    for (const auto& key : keys)
    {
        // A key must resolve to a non-empty title and to a text that is not blank after trimming.
        // A leftover '#' counts as a reference to no entry.
        EXPECT_TRUE (docs->getTitle (key).isNotEmpty()) << key;
        const auto text = docs->getText (key);
        EXPECT_TRUE (text.trim().isNotEmpty()) << key;
        EXPECT_FALSE (text.containsChar ('#')) << key << ": a reference to no entry in " << text;
    }
}

TEST (ShippedHelp, leavesTheNamesHostsAndProjectsKnowUnchanged)
{
    juce::StringArray withoutHelp, withHelp;
    {
        // The braces destroy this plain instance before the shipped one is made, so the two never
        // coexist.
        PluginInstance plugin;
        withoutHelp = namesHostsSee (plugin);
    }
    {
        ShippedInstance instance;
        // This guards that the help really loaded; otherwise the comparison below could pass with
        // no help at all.
        ASSERT_TRUE (DocTool::getInstance()->getText ("Threshold").isNotEmpty());
        withHelp = namesHostsSee (instance.plugin);
    }
    // Joining both lists into one string makes a mismatch print both lists in full.
    EXPECT_EQ (withHelp.joinIntoString ("\n"), withoutHelp.joinIntoString ("\n"));
}

TEST (ShippedHelp, textsOfButtonsAndRowsFitTheStatusBarOnOneLine)
{
    ShippedInstance instance;
    const juce::Font statusBarFont (12.0f);
    for (auto* key : controlKeys)
    {
        const auto text = DocTool::getInstance()->getText (key);
        // trimEnd comes first so that a trailing newline is not counted as a second line.
        EXPECT_EQ (juce::StringArray::fromLines (text.trimEnd()).size(), 1) << key;
        // The trimmed text, measured in the 12-point font, must stay narrower than 860 pixels.
        EXPECT_LT (statusBarFont.getStringWidth (text.trim()), 860) << key;
    }
}

TEST (ShippedTextTable, namesTheToolbarsButtonsForWhatTheyDo)
{
    ShippedInstance instance;
    // Entries 15 and 16 of the table are checked for a word each, not for exact wording.
    EXPECT_TRUE (Translate::getInstance()->getNumberedText ({}, 15).contains ("About"));
    EXPECT_TRUE (Translate::getInstance()->getNumberedText ({}, 16).contains ("settings"));
}

//==============================================================================
TEST (FactoryPresets, aNewInstanceEqualsInitAndNextStartsThere)
{
    ShippedInstance instance;
    auto& presets = instance.presets();
    EXPECT_EQ (presets.getLastFile(), presets.getFactoryFolder().getChildFile ("init.xml"));
    EXPECT_TRUE (presets.isPresetUnmodified());
    EXPECT_TRUE (presets.hasNextPreset());

    // The list is not told of the change automatically here. Calling changeListenerCallback by
    // hand makes it compare again, so it now reports the preset as modified.
    instance.plugin.setHostParameter ("threshold", 0.5f);
    presets.changeListenerCallback (nullptr);
    EXPECT_FALSE (presets.isPresetUnmodified());
}

// A user with presets of their own asks ">" and "<" of a new instance: the buttons go where
// their help (the status bar's line and the tooltip) says, along the menu's order from the
// factory "init".
TEST (FactoryPresets, nextAndPreviousOfANewInstanceGoWhereTheirHelpSays)
{
    ShippedInstance instance;
    auto& presets = instance.presets();
    const auto factory = presets.getFactoryFolder(), user = presets.getUserFolder();
    ASSERT_TRUE (user.createDirectory());
    // The user presets are copies of a factory preset, so they are valid preset files.
    for (auto* name : { "mine a.xml", "mine b.xml" })
        ASSERT_TRUE (factory.getChildFile ("drum bus.xml").copyFileTo (user.getChildFile (name)));

    const auto files = presets.getPresetFiles();
    ASSERT_GE (files.size(), 4);
    // User presets come first in the list, in name order.
    EXPECT_EQ (files[0], user.getChildFile ("mine a.xml").getFullPathName());
    EXPECT_EQ (files[1], user.getChildFile ("mine b.xml").getFullPathName());
    const int init = files.indexOf (factory.getChildFile ("init.xml").getFullPathName());
    // An index above 2 means at least one factory preset comes between the two user files and
    // init. So "previous" is a factory preset and "next" is the one after init.
    ASSERT_GT (init, 2);
    EXPECT_EQ (presets.getNextPresetFile().getFullPathName(), files[init + 1]);
    EXPECT_EQ (presets.getPreviousPresetFile().getFullPathName(), files[init - 1]);

    // Both sources are checked: DocTool's status-bar text and the tooltip that Translate gives for
    // the PresetList button.
    for (const auto& [key, tip] : { std::pair<const char*, const char*> { "PresetNext", "next" }, { "PresetPrev", "prev" } })
        for (const auto& text : { DocTool::getInstance()->getText (key), Translate::getInstance()->getText ("PresetList", tip) })
        {
            EXPECT_TRUE (text.contains ("user presets, then") && text.contains ("factory presets")) << text;
            EXPECT_TRUE (text.contains ("\"init\"")) << text;
        }
}

namespace
{
    /** Compares the element's "parameter" elements with the parameters of those names. */
    void expectValuesApplied (const juce::XmlElement& preset, PluginInstance& plugin)
    {
        // Checks "parameter" elements directly under the preset and under its "parameters" child.
        // A name unknown to the instance fails, and read-only parameters are not compared.
        auto parameters = parametersShownBy (plugin);
        const auto check = [&] (const juce::XmlElement& container)
        {
            for (auto* e : container.getChildWithTagNameIterator ("parameter"))
            {
                const auto name = e->getStringAttribute ("name");
                const auto found = std::find_if (parameters.begin(), parameters.end(),
                                                 [&] (Parameter* q) { return q->getName() == name; });
                if (found == parameters.end())
                {
                    ADD_FAILURE() << "the preset sets a parameter e-tork lacks: " << name;
                }
                else if (! (*found)->isReadOnly())
                {
                    EXPECT_DOUBLE_EQ ((*found)->getValue(), e->getDoubleAttribute ("value")) << name;
                }
            }
        };
        check (preset);
        check (*preset.getChildByName ("parameters"));
    }

    class FactoryPreset : public ::testing::TestWithParam<juce::String> {};

    TEST_P (FactoryPreset, isOfferedAppliesItsValuesAndThenShowsAsUnmodified)
    {
        ShippedInstance instance;
        auto& presets = instance.presets();
        // GetParam() is a preset's file name without ".xml", taken from shippedPresetNames().
        const auto file = presets.getFactoryFolder().getChildFile (GetParam() + ".xml");
        ASSERT_TRUE (presets.getPresetFiles().contains (file.getFullPathName()));
        ASSERT_TRUE (presets.isPresetFile (file));

        // As the preset menu applies a choice.
        ASSERT_NE (presets.applyPreset (presets.createPresetFromFile (file), nullptr, XmlAble::preset), nullptr);
        EXPECT_EQ (presets.getDisplayName(), GetParam());
        expectValuesApplied (*juce::XmlDocument::parse (file), instance.plugin);
        EXPECT_TRUE (presets.isPresetUnmodified());
    }

    // gtest test names cannot hold spaces, so "drum bus" becomes "drumbus".
    INSTANTIATE_TEST_SUITE_P (Shipped, FactoryPreset, ::testing::ValuesIn (shippedPresetNames()),
                              [] (const auto& info) { return info.param.removeCharacters (" ").toStdString(); });

    // Earlier builds wrote the version as the double the 32-bit number widens to; this one
    // writes "1.9", as the about box says it. Their presets load as they always did.
    TEST (UserPresets, aPresetWrittenWithTheLongVersionLoadsAndShowsAsUnmodified)
    {
        ShippedInstance instance;
        auto& presets = instance.presets();
        auto earlier = juce::XmlDocument::parse (presets.getFactoryFolder().getChildFile ("drum bus.xml"));
        ASSERT_NE (earlier, nullptr);
        earlier->setAttribute ("version", "1.8999999761581420898");
        earlier->setAttribute ("presetName", "earlier");
        const auto file = presets.getUserFolder().getChildFile ("earlier.xml");
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (earlier->writeTo (file));

        ASSERT_NE (presets.applyPreset (presets.createPresetFromFile (file), nullptr, XmlAble::preset), nullptr);
        EXPECT_EQ (presets.getDisplayName(), "earlier");
        expectValuesApplied (*earlier, instance.plugin);
        EXPECT_TRUE (presets.isPresetUnmodified());

        // Writing a preset again must store "1.9" both in the file on disk and in the element that
        // is returned.
        const auto* written = presets.writePreset (presets.getUserFolder().getChildFile ("now"));
        ASSERT_NE (written, nullptr);
        EXPECT_EQ (juce::XmlDocument::parse (written->getFile())->getStringAttribute ("version"), "1.9");
        EXPECT_EQ (written->getStringAttribute ("version"), "1.9");
    }
}
