/*
 * Tests the product's skin handling and its settings. A fixture writes skin folders into temporary
 * data folders before it creates the plugin, so the product finds them when it is constructed.
 * Parameterised tables check how a stored skin attribute resolves to a folder inside the skins
 * folder, which settings rows appear, when a skin is really read from disk again, which state
 * changes clear the preset list's unmodified mark, which chosen files are accepted as skins, and
 * how a stored UI scale is restored.
 */
#include "PluginFixture.h"

#include "SkinFixture.h"
#include "frame/VEXOSkin.h"
#include "model/SimpleParameter.h"

#include <gtest/gtest.h>

namespace
{
    /** Skin folders inside the product's data folder, written before the instance is made. */
    struct ProductWithSkins
    {
        // Writes one folder per name, each holding skin.vexoskin with 800 × 500 bounds, and only
        // then creates the plugin. With an empty list no skins folder is written at all.
        explicit ProductWithSkins (juce::StringArray skinNames)
        {
            for (auto& name : skinNames)
            {
                const auto folder = folders.common().getChildFile ("e-tork/skins").getChildFile (name);
                folder.createDirectory();
                // These 800 × 500 bounds are what the scale checks multiply, for example 1.25
                // gives 1000 × 625.
                folder.getChildFile ("skin.vexoskin").replaceWithText ("<skin name='" + name + "' bounds='0,0,800,500'/>");
            }
            // This must come after the files exist, or the product would be constructed with no
            // skins to find.
            processor.reset (createPluginFilter());
        }

        // Throws std::bad_cast if the created processor is not a MultiFxFrame.
        MultiFxProduct& product() const { return *dynamic_cast<MultiFxFrame&> (*processor).getMultiFxProduct(); }
        // Gives the name of the folder holding the loaded file, for example dark for
        // e-tork/skins/dark/skin.vexoskin, so tests compare folder names and not whole paths.
        juce::String loadedSkin() const { return product().getSkin().getFile().getParentDirectory().getFileName(); }

        // Declared before processor, so it is destroyed after it and the plugin is torn down while
        // its data folders still exist.
        TemporaryDataFolders folders;
        std::unique_ptr<juce::AudioProcessor> processor;
    };
}

TEST (MultiFxProduct, WithoutSkinsTheElementsOwnViewIsShown)
{
    PluginInstance plugin;
    EXPECT_FALSE (plugin.product().hasSkin());
    EXPECT_NE (plugin.product().createEditorComponent(), nullptr);
}

TEST (MultiFxProduct, TheDefaultSkinIsLoadedAtConstructionAndSizesTheEditor)
{
    ProductWithSkins plugin ({ "default" });
    ASSERT_TRUE (plugin.product().hasSkin());
    EXPECT_EQ (plugin.loadedSkin(), "default");

    plugin.product().getSkin().setScale (1.25, true);
    EXPECT_EQ (plugin.product().getEditorSize(), juce::Rectangle<float> (0.0f, 0.0f, 1000.0f, 625.0f));
}

namespace
{
    struct SkinAttributeCase
    {
        const char* name;
        const char* attribute;
        const char* loadedAfter;
    };

    // Makes gtest print the case's name rather than its raw bytes.
    void PrintTo (const SkinAttributeCase& c, std::ostream* os) { *os << c.name; }

    class SkinAttribute : public ::testing::TestWithParam<SkinAttributeCase>
    {
    };
}

TEST_P (SkinAttribute, NamesASkinFolderAndNeverAPath)
{
    ProductWithSkins plugin ({ "default", "dark" });
    // Starts from a state the product wrote itself, so only the skin attribute set below differs.
    auto state = plugin.product().createXml();
    plugin.product().writeXml (*state, XmlAble::fullState);
    state->setAttribute ("skin", GetParam().attribute);

    // A foreign full path with either separator must give its folder, dark. A device, a path
    // climbing out, an unknown name or an empty string must leave default loaded.
    plugin.product().readXml (*state, XmlAble::fullState, nullptr);

    EXPECT_EQ (plugin.loadedSkin(), GetParam().loadedAfter);
    EXPECT_TRUE (plugin.product().getSkinFile().isAChildOf (plugin.product().getSkinsFolder()));
}

// The lambda turns each case's name into the test name, for example
// Table/SkinAttribute.NamesASkinFolderAndNeverAPath/device.
INSTANTIATE_TEST_SUITE_P (
    Table, SkinAttribute,
    ::testing::Values (SkinAttributeCase { "folderName", "dark", "dark" },
                       SkinAttributeCase { "fullPathOfAnotherMachine", "/Library/Application Support/VEXO/e-tork/skins/dark/skin.vexoskin", "dark" },
                       SkinAttributeCase { "windowsPath", "C:\\ProgramData\\VEXO\\e-tork\\skins\\dark\\skin.vexoskin", "dark" },
                       SkinAttributeCase { "device", "/dev/zero", "default" },
                       SkinAttributeCase { "climbingOut", "../../../etc", "default" },
                       SkinAttributeCase { "missingSkin", "nowhere", "default" },
                       SkinAttributeCase { "empty", "", "default" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (MultiFxProduct, PresetModeLeavesTheSkinSettingsAndFullStateRestoresThem)
{
    ProductWithSkins source ({ "default", "dark" });
    source.product().selectSkin ("dark");
    source.product().getSkin().setScale (1.5, true);
    // Made in full-state mode, so the preset carries both the dark skin and the 1.5 scale.
    const auto preset = source.product().createPreset (nullptr, XmlAble::fullState);

    ProductWithSkins target ({ "default", "dark" });
    const auto scaleBefore = target.product().getSkin().getScale();
    // A preset-mode load of the same data must leave the target's skin and its own scale
    // untouched.
    target.product().loadPreset (nullptr, preset.get(), nullptr, XmlAble::preset);
    EXPECT_EQ (target.loadedSkin(), "default");
    EXPECT_DOUBLE_EQ (target.product().getSkin().getScale(), scaleBefore);

    target.product().loadPreset (nullptr, preset.get(), nullptr, XmlAble::fullState);
    EXPECT_EQ (target.loadedSkin(), "dark");
    EXPECT_DOUBLE_EQ (target.product().getSkin().getScale(), 1.5);
    // Without this, a target that already opened at 1.5 would make the scale checks prove nothing.
    EXPECT_NE (scaleBefore, 1.5);
}

TEST (MultiFxProduct, SettingsPanelOffersTheInstalledSkinsAndSelectsOne)
{
    ProductWithSkins plugin ({ "default", "dark" });
    juce::PropertyPanel panel;
    plugin.product().addPropertiesTo (panel);

    auto* skins = plugin.product().getSkinsParameter();
    ASSERT_NE (skins, nullptr);
    ASSERT_EQ (skins->getNumOptions(), 2);
    // Option values are taken as 1-based. If the first option is dark, dark is 1; otherwise it is
    // second and 2. The test therefore holds whatever order the folders are listed in.
    const int darkValue = skins->getOptions()[0]->getName() == "dark" ? 1 : 2;
    EXPECT_NE ((int) skins->getValue(), darkValue) << "starts at the loaded skin, default";

    skins->setValue (nullptr, {}, true, darkValue);
    EXPECT_EQ (plugin.loadedSkin(), "dark");
}

namespace
{
    struct SkinRowsCase
    {
        const char* name;
        juce::StringArray folders;
        bool skinsRow;
        bool uiSection;
    };

    void PrintTo (const SkinRowsCase& c, std::ostream* os) { *os << c.name; }

    class SkinRows : public ::testing::TestWithParam<SkinRowsCase>
    {
    };

    // Searches depth first, since property rows sit inside section components rather than directly
    // in the panel. A match must be a PropertyComponent with exactly that name.
    bool hasRow (juce::Component& panel, const juce::String& name)
    {
        for (auto* child : panel.getChildren())
            if ((dynamic_cast<juce::PropertyComponent*> (child) != nullptr && child->getName() == name) || hasRow (*child, name))
                return true;
        return false;
    }
}

TEST_P (SkinRows, FollowTheInstalledSkinFolders)
{
    ProductWithSkins plugin (GetParam().folders);
    juce::PropertyPanel panel;
    plugin.product().addPropertiesTo (panel);

    // Per the table, the skins row and parameter exist only with two folders, while one folder
    // alone, even dark, still brings the ui section.
    EXPECT_EQ (hasRow (panel, "skins"), GetParam().skinsRow);
    EXPECT_EQ (plugin.product().getSkinsParameter() != nullptr, GetParam().skinsRow);
    EXPECT_EQ (panel.getSectionNames().contains ("ui"), GetParam().uiSection);
    EXPECT_TRUE (panel.getSectionNames().contains ("realtime oversampling")) << "the element's sections follow";
}

INSTANTIATE_TEST_SUITE_P (
    Table, SkinRows,
    ::testing::Values (SkinRowsCase { "noSkinFolder", {}, false, false },
                       SkinRowsCase { "oneSkinFolder", { "default" }, false, true },
                       SkinRowsCase { "oneFolderThatIsNotLoaded", { "dark" }, false, true },
                       SkinRowsCase { "twoSkinFolders", { "default", "dark" }, true, true }),
    [] (const auto& info) { return std::string (info.param.name); });

namespace
{
    struct ReselectCase
    {
        const char* name;
        std::function<void (MultiFxProduct&)> select;
        bool reloads;
    };

    void PrintTo (const ReselectCase& c, std::ostream* os) { *os << c.name; }

    class Reselect : public ::testing::TestWithParam<ReselectCase>
    {
    };
}

TEST_P (Reselect, TheLoadedSkinIsNotReadAgain)
{
    ProductWithSkins plugin ({ "default", "dark" });
    ASSERT_EQ (plugin.loadedSkin(), "default");
    // The 800 comes from the fixture's bounds. The rewrite below changes the file on disk only.
    ASSERT_EQ (plugin.product().getSkin().getWidth(), 800);

    // The file changes on disk: only a real reload would see the new size.
    plugin.product().getSkinFile().replaceWithText ("<skin name='default' bounds='0,0,400,300'/>");
    // Only anotherSkinThenBack must pick up the 400 width. Reselecting default by name,
    // reloadSkin, rebuilding the panel and a full-state round trip all keep the skin already in
    // memory.
    GetParam().select (plugin.product());

    EXPECT_EQ (plugin.loadedSkin(), "default");
    EXPECT_EQ (plugin.product().getSkin().getWidth(), GetParam().reloads ? 400 : 800);
}

INSTANTIATE_TEST_SUITE_P (
    Table, Reselect,
    ::testing::Values (
        ReselectCase { "selectSkin", [] (MultiFxProduct& p) { p.selectSkin ("default"); }, false },
        ReselectCase { "reloadSkin", [] (MultiFxProduct& p) { p.reloadSkin(); }, false },
        ReselectCase { "settingsPanelBuiltAgain", [] (MultiFxProduct& p)
                       {
                           // Built twice, and each panel is destroyed at the end of its iteration.
                           for (int i = 0; i < 2; ++i)
                           {
                               juce::PropertyPanel panel;
                               p.addPropertiesTo (panel);
                           }
                       }, false },
        ReselectCase { "fullStateNamingIt", [] (MultiFxProduct& p)
                       {
                           auto state = p.createXml();
                           p.writeXml (*state, XmlAble::fullState);
                           p.readXml (*state, XmlAble::fullState, nullptr);
                       }, false },
        ReselectCase { "anotherSkinThenBack", [] (MultiFxProduct& p) { p.selectSkin ("dark"); p.selectSkin ("default"); }, true }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (MultiFxProduct, GlobalSettingsEndWithCompensate)
{
    PluginInstance plugin;
    // The caller owns the returned components and deletes them below. An empty list fails the
    // ASSERT with nothing to free.
    auto rows = plugin.product().getGlobalSettingsComponents();
    ASSERT_FALSE (rows.isEmpty());
    EXPECT_EQ (rows.getLast()->getName(), plugin.frame().getCompensate().getDisplayName());
    for (auto* r : rows)
        delete r;
}

namespace
{
    /** A change of the present state, and whether loading the preset file would undo it. */
    struct StateChange
    {
        const char* name;
        std::function<void (MultiFxProduct&)> change;
        bool presetUndoesIt;
    };

    void PrintTo (const StateChange& c, std::ostream* os) { *os << c.name; }

    // Sets every element parameter with that name. With no match nothing changes, so the threshold
    // case relies on the element having such a parameter.
    void setNamed (MultiFxProduct& product, const juce::String& name, double value)
    {
        for (auto* p : product.getElement()->getParameters())
            if (p->getName() == name)
                p->setValue (nullptr, {}, true, value);
    }

    class PresetMark : public ::testing::TestWithParam<StateChange> {};

    // The preset menu marks the last preset as unmodified while the state equals the file
    // in everything loading the file would set.
    TEST_P (PresetMark, followsOnlyWhatThePresetSets)
    {
        ProductWithSkins plugin ({ "default", "other" });
        auto& presets = *plugin.product().getPresetList();
        // The ASSERT below requires the freshly written preset to count as unmodified.
        ASSERT_NE (presets.writePreset (plugin.folders.user().getChildFile ("e-tork/presets/mine.xml")), nullptr);
        ASSERT_TRUE (presets.isPresetUnmodified());

        GetParam().change (plugin.product());
        // Called by hand so the list compares the state with the file now, without waiting for a
        // change broadcast.
        presets.changeListenerCallback (nullptr);
        // The threshold and wet changes clear the mark. Scale, readouts, skin, OpenGL and
        // oversampling changes must keep it, since loading the file would not undo them.
        EXPECT_EQ (presets.isPresetUnmodified(), ! GetParam().presetUndoesIt);
    }

    const StateChange stateChanges[] = {
        { "threshold", [] (MultiFxProduct& p) { setNamed (p, "threshold", -6.0); }, true },
        { "wet", [] (MultiFxProduct& p) { p.getElement()->getWetParameter().setValue (nullptr, {}, true, 0.5); }, true },
        { "uiScale", [] (MultiFxProduct& p) { p.getSkin().setScale (2.5, true); }, false },
        { "readouts", [] (MultiFxProduct& p) { p.getSkin().showReadouts = true; }, false },
        { "skin", [] (MultiFxProduct& p) { p.selectSkin ("other"); }, false },
        { "openGL", [] (MultiFxProduct& p) { p.getOpenGL().setValue (nullptr, {}, true, 1.0); }, false },
        { "oversampling", [] (MultiFxProduct& p)
          { p.getElement()->getRealtimeOversampler().getRatioParameter().setValue (nullptr, {}, true, 3.0); }, false },
    };

    INSTANTIATE_TEST_SUITE_P (Changes, PresetMark, ::testing::ValuesIn (stateChanges),
                              [] (const auto& info) { return std::string (info.param.name); });
}

TEST (PresetMark, aMeterReadingInAnOlderPresetFileIsNoDifference)
{
    ProductWithSkins plugin ({ "default" });
    auto& presets = *plugin.product().getPresetList();
    const auto file = plugin.folders.user().getChildFile ("e-tork/presets/older.xml");
    ASSERT_NE (presets.writePreset (file), nullptr);

    auto xml = juce::XmlDocument::parse (file);
    // Adds a reduction entry with a value and an empty modulations child to the file's parameters
    // element, the shape an older file's meter reading would have.
    auto* reading = xml->getChildByName ("parameters")->createNewChildElement ("parameter");
    reading->setAttribute ("name", "reduction");
    reading->setAttribute ("value", 7.5);
    reading->createNewChildElement ("modulations");
    ASSERT_TRUE (xml->writeTo (file));

    presets.changeListenerCallback (nullptr);
    EXPECT_TRUE (presets.isPresetUnmodified());
}

namespace
{
    struct ChosenSkinCase
    {
        const char* name;
        const char* folder;     // relative to the common data folder
        const char* fileName;
        bool taken;
    };

    void PrintTo (const ChosenSkinCase& c, std::ostream* os) { *os << c.name; }

    class ChosenSkinFile : public ::testing::TestWithParam<ChosenSkinCase> {};
}

TEST_P (ChosenSkinFile, isTakenOnlyAsASkinOfTheSkinsFolderAndThenBound)
{
    ProductWithSkins plugin ({ "default" });
    const auto& c = GetParam();
    // Resolved against the common data folder, so ../elsewhere/dark lands beside that folder,
    // outside the skins folder.
    const auto file = plugin.folders.common().getChildFile (c.folder).getChildFile (c.fileName);
    file.getParentDirectory().createDirectory();
    // The threshold comp lets the test check that a taken file binds its controls.
    file.replaceWithText ("<skin name='chosen' bounds='0,0,400,200'><comps>"
                          "<comp id='threshold' type='1' graphicarea='10,10,40,40'/></comps></skin>");

    // Taken only as skin.vexoskin directly inside one folder of e-tork/skins. Files outside it,
    // one level deeper or with another name are refused, and default stays loaded.
    EXPECT_EQ (plugin.product().chooseSkinFile (file), c.taken);
    EXPECT_EQ (plugin.product().getSkin().getFile() == file, c.taken);
    EXPECT_EQ (plugin.loadedSkin(), c.taken ? file.getParentDirectory().getFileName() : juce::String ("default"));
    if (c.taken)
    {
        auto* comp = dynamic_cast<VEXOSkinComp*> (plugin.product().getSkin().findComp ("threshold"));
        ASSERT_NE (comp, nullptr);
        EXPECT_NE (comp->getParameter(), nullptr) << "a chosen skin's controls work like the selected skin's";
    }
}

INSTANTIATE_TEST_SUITE_P (
    Table, ChosenSkinFile,
    ::testing::Values (ChosenSkinCase { "skinOfTheSkinsFolder", "e-tork/skins/dark", "skin.vexoskin", true },
                       ChosenSkinCase { "skinFileOutsideTheSkinsFolder", "../elsewhere/dark", "skin.vexoskin", false },
                       ChosenSkinCase { "nestedDeeperInTheSkinsFolder", "e-tork/skins/dark/inner", "skin.vexoskin", false },
                       ChosenSkinCase { "otherFileInASkinFolder", "e-tork/skins/dark", "skin.xml", false }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (MultiFxProduct, ASkinWithoutASizeAsksForNoEditorSize)
{
    // No folders at construction: the skin is written afterwards without bounds and then loaded by
    // name.
    ProductWithSkins plugin ({});
    TemporaryDataFolders::write (plugin.folders.common(), "e-tork/skins/default/skin.vexoskin", "<skin name='flat'/>");
    plugin.product().selectSkin ("default");
    ASSERT_TRUE (plugin.product().hasSkin());
    EXPECT_TRUE (plugin.product().getEditorSize().isEmpty());
}

namespace
{
    struct StoredScaleCase
    {
        const char* name;
        const char* uiscale;   // null: no attribute
        double scale;          // 0: the scale the skin opened with
    };

    void PrintTo (const StoredScaleCase& c, std::ostream* os) { *os << c.name; }

    class StoredScale : public ::testing::TestWithParam<StoredScaleCase> {};
}

TEST_P (StoredScale, setsTheSkinsScaleUnlessItWasNeverScaled)
{
    ProductWithSkins plugin ({ "default" });
    const double opened = plugin.product().getSkin().getScale(); // -1 when no editor has scaled it

    auto state = plugin.product().createXml();
    plugin.product().writeXml (*state, XmlAble::fullState);
    // Removed first, so a null uiscale case really reads a state that lacks the attribute.
    state->removeAttribute ("uiscale");
    if (GetParam().uiscale != nullptr)
        state->setAttribute ("uiscale", GetParam().uiscale);
    plugin.product().readXml (*state, XmlAble::fullState, nullptr);

    auto& skin = plugin.product().getSkin();
    // Per the table, 0.75 and 4.5 are kept and 9 is clamped to Skin::maxScale. A missing attribute
    // gives 1.0, while -1 and nan leave the opening scale.
    EXPECT_DOUBLE_EQ (skin.getScale(), GetParam().scale > 0.0 ? GetParam().scale : opened);

    // Without an editor the screen plays no part: saved again, the state holds what it held.
    auto saved = plugin.product().createXml();
    plugin.product().writeXml (*saved, XmlAble::fullState);
    // Compared only where the stored text parses to the expected scale, as with 0.75 and 4.5. The
    // saved attribute must then be the very same text.
    if (GetParam().uiscale != nullptr && GetParam().scale == juce::String (GetParam().uiscale).getDoubleValue())
    {
        EXPECT_EQ (saved->getStringAttribute ("uiscale"), GetParam().uiscale);
    }
}

INSTANTIATE_TEST_SUITE_P (
    Table, StoredScale,
    ::testing::Values (StoredScaleCase { "stored", "0.75", 0.75 },
                       // Larger than any screen this runs on (none, or the fallback 1920 × 1080).
                       StoredScaleCase { "largerThanTheScreen", "4.5", 4.5 },
                       StoredScaleCase { "largerThanTheLimit", "9", Skin::maxScale },
                       StoredScaleCase { "missingIsOne", nullptr, 1.0 },
                       StoredScaleCase { "neverScaledKeepsTheOpeningScale", "-1", 0.0 },
                       StoredScaleCase { "notANumber", "nan", 0.0 }),
    [] (const auto& info) { return std::string (info.param.name); });
