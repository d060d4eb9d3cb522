// The data that ships inside the plug-in bundle: where it is found, and that files
// installed in the machine's data folders win over it.
#include "PluginFixture.h"

#include "model/DocTool.h"
#include "model/PresetListBase.h"
#include "frame/VEXOSkin.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    /** A temporary folder, deleted with the object. */
    struct TemporaryFolder
    {
        // Each object makes its own folder under the system temp directory, named with a fresh
        // Uuid, so repeated or parallel runs do not share files.
        TemporaryFolder()
            : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("etork-shipped-" + juce::Uuid().toString()))
        {
            folder.createDirectory();
        }
        // Removes the folder and everything touched inside it when the test's scope ends.
        ~TemporaryFolder() { folder.deleteRecursively(); }

        // Writes a one-character file through TemporaryDataFolders::write and returns it. The
        // layout tests only need the file to exist, not any content.
        juce::File touch (const juce::String& relativePath) const
        {
            return TemporaryDataFolders::write (folder, relativePath, "x");
        }

        juce::File folder;
    };

    // One row of the layout table. It gives the binary's place, the folder
    // findShippedDataFolderFor must return for it, and other files that must not be taken for a
    // data folder.
    struct BundleLayout
    {
        const char* name;
        const char* binary;     // relative to the temporary folder
        const char* dataFolder; // the folder that must be found; null: none
        // Files created beside the binary, such as a plain file named "resources", that the search
        // must pass over.
        std::vector<const char*> others;
    };

    // Lets gtest name a failing case by its name instead of dumping the struct's bytes.
    void PrintTo (const BundleLayout& c, std::ostream* os) { *os << c.name; }

    class ShippedFolderLayouts : public ::testing::TestWithParam<BundleLayout> {};

    TEST_P (ShippedFolderLayouts, areFoundBesideTheBinary)
    {
        const auto& c = GetParam();
        TemporaryFolder root;
        const auto binary = root.touch (c.binary);
        for (auto* other : c.others)
            root.touch (other);
        // touch only creates files, so the expected data folder is made to exist by writing
        // "e-tork/help.txt" inside it. Null cases get no such folder.
        if (c.dataFolder != nullptr)
            root.touch (juce::String (c.dataFolder) + "/e-tork/help.txt");

        const auto found = findShippedDataFolderFor (binary);
        // An empty juce::File is the answer for "no shipped folder".
        if (c.dataFolder == nullptr)
            EXPECT_EQ (found, juce::File());
        else
            EXPECT_EQ (found, root.folder.getChildFile (c.dataFolder));
    }

    // For example, "lv2Bundle" expects e-tork.lv2/resources beside libe-tork.so, and "vst3Bundle"
    // expects Contents/Resources two levels up from the binary. "aFileIsNoFolder" puts a plain
    // file named "resources" beside the binary, and that file must not be returned.
    const BundleLayout bundleLayouts[] = {
        { "lv2Bundle", "e-tork.lv2/libe-tork.so", "e-tork.lv2/resources", { "e-tork.lv2/manifest.ttl" } },
        { "vst3Bundle", "e-tork.vst3/Contents/x86_64-linux/e-tork.so", "e-tork.vst3/Contents/Resources", {} },
        { "program", "build/tools/etork-render", "build/tools/resources", {} },
        { "nothingShipped", "lib/lv2/other.lv2/other.so", nullptr, { "lib/lv2/other.lv2/resource.txt" } },
        { "aFileIsNoFolder", "bin/etork-render", nullptr, { "bin/resources" } },
    };

    // The lambda uses each case's name as the test name's suffix, e.g. ".../lv2Bundle".
    INSTANTIATE_TEST_SUITE_P (Cases, ShippedFolderLayouts, ::testing::ValuesIn (bundleLayouts),
                              [] (const auto& info) { return std::string (info.param.name); });
}

namespace
{
    /** Data folders of the test's own, and a shipped data folder of its own beside them. */
    struct ShippedAndInstalled
    {
        // Members are built in declaration order, so folders exists before shipped is derived from
        // its root, and useShipped is set to shipped before the body creates that directory.
        // Destruction runs in reverse, so useShipped ends before the temporary folders go.
        ShippedAndInstalled() : shipped (folders.root().getChildFile ("shipped")), useShipped (shipped)
        {
            shipped.createDirectory();
        }

        // Files written here exist only in the shipped folder.
        void ship (const juce::String& relativePath, const juce::String& text) const
        {
            TemporaryDataFolders::write (shipped, relativePath, text);
        }

        // Files written here go to folders.common(). The tests below expect that folder to win
        // over the shipped copy.
        void install (const juce::String& relativePath, const juce::String& text) const
        {
            TemporaryDataFolders::write (folders.common(), relativePath, text);
        }

        TemporaryDataFolders folders;
        juce::File shipped;
        ScopedShippedDataFolder useShipped;
    };

    // The name is pasted in without escaping, so callers pass plain words only.
    juce::String presetText (const juce::String& name)
    {
        return "<preset type=\"e-tork\" presetName=\"" + name + "\"/>";
    }

    juce::String skinText (const juce::String& name)
    {
        return "<skin name=\"" + name + "\" bounds=\"0,0,400,200\"/>";
    }

    /** One kind of shipped data: where it lies, what a file of it holding a marker says, and
        what a new instance makes of it (a text that holds the marker of the file it used). */
    struct DataKind
    {
        const char* name;
        const char* relativePath;
        // Builds the file text with the marker placed where seen will later read it back.
        std::function<juce::String (const juce::String& marker)> content;
        // Reads, from a new instance, the text that should contain the marker of whichever copy
        // was used.
        std::function<juce::String (PluginInstance&)> seen;
    };

    void PrintTo (const DataKind& c, std::ostream* os) { *os << c.name; }

    const DataKind dataKinds[] = {
        { "productHelp", "e-tork/help.txt",
          [] (auto& marker) { return "#Threshold/threshold\n" + marker + "\n"; },
          [] (PluginInstance&) { return DocTool::getInstance()->getText ("Threshold"); } },
        { "sharedHelp", "help.txt",
          [] (auto& marker) { return "#Knee/knee\n" + marker + "\n"; },
          [] (PluginInstance&) { return DocTool::getInstance()->getText ("Knee"); } },
        { "textTable", "e-tork/translation.json",
          [] (auto& marker) { return "{ \"shared\": { \"helpDelay\": \"" + marker + "\" } }"; },
          [] (PluginInstance& p) { return p.product().getHelpDelay().getHelpText(); } },
        { "factoryPresets", "e-tork/presets/init.xml",
          [] (auto& marker) { return presetText (marker); },
          [] (PluginInstance& p)
          {
              // All listed preset names are joined, so a shipped copy listed next to an installed
              // one would show up in the result.
              juce::StringArray names;
              for (const auto& path : p.product().getPresetList()->getPresetFiles())
                  names.add (juce::XmlDocument::parse (juce::File (path))->getStringAttribute ("presetName"));
              return names.joinIntoString (",");
          } },
        { "defaultSkin", "e-tork/skins/default/skin.vexoskin",
          [] (auto& marker) { return skinText (marker); },
          [] (PluginInstance& p) { return p.product().getSkin().getName(); } },
    };

    class ShippedData : public ::testing::TestWithParam<DataKind> {};

    TEST_P (ShippedData, isUsedWhenTheDataFoldersHoldNone)
    {
        const auto& kind = GetParam();
        ShippedAndInstalled data;
        data.ship (kind.relativePath, kind.content ("shipped-copy"));

        // The instance is created only after the files are on disk.
        PluginInstance plugin (false);
        // Streaming the seen text makes a failure show what was actually found.
        EXPECT_TRUE (kind.seen (plugin).contains ("shipped-copy")) << kind.seen (plugin);
    }

    TEST_P (ShippedData, losesToTheFileInstalledInTheDataFolder)
    {
        const auto& kind = GetParam();
        ShippedAndInstalled data;
        data.ship (kind.relativePath, kind.content ("shipped-copy"));
        data.install (kind.relativePath, kind.content ("installed-copy"));

        PluginInstance plugin (false);
        EXPECT_TRUE (kind.seen (plugin).contains ("installed-copy")) << kind.seen (plugin);
        // The second check shows the installed file replaces the shipped one rather than being
        // merged with it.
        EXPECT_FALSE (kind.seen (plugin).contains ("shipped-copy")) << kind.seen (plugin);
    }

    TEST_P (ShippedData, isNotLookedForWithoutAShippedFolder)
    {
        const auto& kind = GetParam();
        ShippedAndInstalled data;
        data.ship (kind.relativePath, kind.content ("shipped-copy"));
        // Declared after data, this empty scope replaces data.useShipped for the rest of the test.
        // The shipped file stays on disk, but no shipped folder is set.
        const ScopedShippedDataFolder none ({});

        PluginInstance plugin (false);
        EXPECT_FALSE (kind.seen (plugin).contains ("shipped-copy")) << kind.seen (plugin);
    }

    INSTANTIATE_TEST_SUITE_P (Kinds, ShippedData, ::testing::ValuesIn (dataKinds),
                              [] (const auto& info) { return std::string (info.param.name); });
}

// One installed preset moves the factory folder to the common data folder, and the two shipped
// presets are not added to it. That is why the list holds exactly 1 file.
TEST (ShippedData, anInstalledPresetFolderReplacesTheShippedPresetsWhole)
{
    ShippedAndInstalled data;
    data.ship ("e-tork/presets/init.xml", presetText ("shipped init"));
    data.ship ("e-tork/presets/drum bus.xml", presetText ("shipped drums"));
    data.install ("e-tork/presets/mine.xml", presetText ("installed"));

    PluginInstance plugin (false);
    auto& list = *plugin.product().getPresetList();
    EXPECT_EQ (list.getFactoryFolder(), data.folders.common().getChildFile ("e-tork/presets"));
    EXPECT_EQ (list.getPresetFiles().size(), 1);
    // Next and previous start from the shipped "init.xml" only while it is the factory's.
    EXPECT_EQ (list.getLastFile(), juce::File());
}

// Skins shipped and installed are offered together. When both define "light", only the installed
// one is listed, and it comes first, giving { "light", "default" }.
TEST (ShippedData, shippedSkinsJoinTheInstalledOnesInTheChoiceUnlessANameIsTaken)
{
    ShippedAndInstalled data;
    data.ship ("e-tork/skins/default/skin.vexoskin", skinText ("shipped default"));
    data.ship ("e-tork/skins/light/skin.vexoskin", skinText ("shipped light"));
    data.install ("e-tork/skins/light/skin.vexoskin", skinText ("installed light"));

    PluginInstance plugin (false);
    juce::StringArray names;
    for (const auto& folder : plugin.product().findSkinFolders())
        names.add (folder.getFileName());
    EXPECT_EQ (names, juce::StringArray ({ "light", "default" }));

    // No default skin is installed, so the shipped one is used.
    EXPECT_EQ (plugin.product().getSkin().getName(), "shipped default");
    plugin.product().selectSkin ("light");
    EXPECT_EQ (plugin.product().getSkin().getName(), "installed light");

    // A saved state names the skin by its folder, wherever it was found.
    const auto state = plugin.product().createPreset (nullptr, XmlAble::fullState);
    plugin.product().selectSkin ("default");
    plugin.product().readXml (*state, XmlAble::fullState, nullptr);
    EXPECT_EQ (plugin.product().getSkin().getName(), "installed light");
}
