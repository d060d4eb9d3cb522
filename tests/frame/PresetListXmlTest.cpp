/*
 * Tests how a preset list writes itself into an XML parent element and reads itself back, using
 * the fixture's list, product and temporary data folders. Saving adds a "presetlistbase" child
 * with type, id and a last-file attribute, and below it the product's state and a "snapshots"
 * element. Loading that child into a fresh list brings back the state, last file, display name,
 * snapshots and id. Parameterised cases fix which foreign elements leave the product's gain
 * untouched, and which stored last-file paths are accepted, including links and names given
 * relative to the data folders.
 */
#include "PresetListFixture.h"

namespace
{
    struct PresetListXml : PresetListFixture {};

    TEST_F (PresetListXml, savesTypeIdLastFileStateAndSnapshots)
    {
        const auto a = TemporaryDataFolders::write (user(), "a.xml", R"(<preset type="e-tork" name="Warm" gain="-6"/>)");
        // Choosing item 1 loads a.xml and makes it the last file. The source has to be set before
        // takeSnapshot, or no snapshot is recorded and the "snapshots" element would be empty.
        list.presetChosenFromMenu (1, list.getPresetFiles(), nullptr);
        list.setPresetSource (&product);
        list.takeSnapshot();

        juce::XmlElement parent ("state");
        list.save (parent, XmlAble::fullState);
        const auto* element = parent.getChildElement (0);
        ASSERT_NE (element, nullptr);

        EXPECT_EQ (element->getTagName(), "presetlistbase");
        // Exactly three attributes, with type first and id second, so the order in which save sets
        // them is part of the format checked here.
        ASSERT_EQ (element->getNumAttributes(), 3);
        EXPECT_EQ (element->getAttributeName (0), "type");
        EXPECT_EQ (element->getStringAttribute ("type"), "e-tork");
        EXPECT_EQ (element->getAttributeName (1), "id");
        EXPECT_EQ (element->getStringAttribute ("id"), list.getIdText());
        // Named below the data folder it lies in, not by this machine's path.
        EXPECT_EQ (element->getStringAttribute ("lastfile"), "user/e-tork/presets/a.xml");

        ASSERT_EQ (element->getNumChildElements(), 2);
        const auto* state = element->getChildElement (0);
        // The state child is the product's current state, not a.xml's text: it carries version and
        // mode, which a.xml never held, and it ends with presetName.
        EXPECT_EQ (state->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
                   R"(<preset type="e-tork" version="1.9" gain="-6" mode="classic" presetName="Warm"/>)");
        const auto* stored = element->getChildElement (1);
        EXPECT_EQ (stored->getTagName(), "snapshots");
        ASSERT_EQ (stored->getNumChildElements(), 1);
        // Each snapshot is stamped with a time attribute when it is taken.
        EXPECT_TRUE (stored->getChildElement (0)->hasAttribute ("time"));
    }

    TEST_F (PresetListXml, aRoundTripRestoresStateLastFileAndSnapshots)
    {
        const auto a = TemporaryDataFolders::write (factory(), "a.xml", R"(<preset type="e-tork" name="A" gain="-6"/>)");
        list.presetChosenFromMenu (1, list.getPresetFiles(), nullptr);
        list.setPresetSource (&product);
        list.takeSnapshot();
        // The mode changes after the snapshot and before save, so matching states below show that
        // save stores the live product state rather than the file or the snapshot.
        product.state["mode"] = "noisy"; // changed after loading: the saved state holds it

        juce::XmlElement parent ("state");
        list.save (parent, XmlAble::fullState);

        // A separate product and list, so only the XML can carry anything across.
        FakeProduct other;
        PresetList<Preset> restored { other };
        restored.load (parent, XmlAble::fullState, nullptr);

        EXPECT_EQ (other.state, product.state);
        EXPECT_EQ (other.lastMode, 0);
        // The stored factory name resolves back to the same absolute file on this machine.
        EXPECT_EQ (restored.getLastFile(), a);
        EXPECT_EQ (restored.getDisplayName(), "A");
        EXPECT_EQ (restored.getNumSnapshots(), 1);
        // The id travels with the element, so the restored list takes the saved list's id rather
        // than keeping its own.
        EXPECT_EQ (restored.getId(), list.getId());
    }

    // An element with no "snapshots" child still applies its state (gain -3) but does not clear
    // snapshots already taken.
    TEST_F (PresetListXml, anElementWithoutSnapshotsKeepsThoseTaken)
    {
        list.setPresetSource (&product);
        list.takeSnapshot();
        const auto element = juce::parseXML (R"(<presetlistbase type="e-tork"><preset type="e-tork" gain="-3"/></presetlistbase>)");
        list.readPresetList (*element, XmlAble::fullState, nullptr);
        EXPECT_EQ (product.state.at ("gain"), "-3");
        EXPECT_EQ (list.getNumSnapshots(), 1);
    }

    // The first child is a presetlistbase whose type is not the product's, so the state comes from
    // the presetlist sibling of the product's type. The "other" sibling before it is passed over,
    // so gain ends at -8, not -30.
    TEST_F (PresetListXml, theOlderFormIsReadFromAPresetlistSibling)
    {
        const auto parent = juce::parseXML (R"(<state>
            <presetlistbase type="presetlistbase"/>
            <presetlist type="other"><preset type="other" gain="-30"/></presetlist>
            <presetlist type="e-tork"><preset type="e-tork" gain="-8"/></presetlist>
          </state>)");
        list.readPresetList (*parent->getFirstChildElement(), XmlAble::fullState, nullptr);
        EXPECT_EQ (product.state.at ("gain"), "-8");
    }

    // One element and the gain the product must have afterwards; "0" is the fixture's starting
    // value, meaning nothing was applied.
    struct ForeignListCase
    {
        const char* name;
        const char* xml;
        const char* gainAfter;
    };

    struct ForeignListElement : PresetListFixture, ::testing::WithParamInterface<ForeignListCase> {};

    TEST_P (ForeignListElement, isAppliedOnlyWhenItIsAPresetOfThisType)
    {
        const auto element = juce::parseXML (GetParam().xml);
        list.readPresetList (*element, XmlAble::fullState, nullptr);
        EXPECT_EQ (product.state.at ("gain"), juce::String (GetParam().gainAfter));
    }

    // Only an element tagged with the product's type itself is applied (gain -5). A bare preset of
    // our type, another product's list or preset, a foreign state inside our list, and a list
    // holding only snapshots all leave the gain alone.
    INSTANTIATE_TEST_SUITE_P (PresetListXml, ForeignListElement, ::testing::Values (
        ForeignListCase { "anotherProductsList", R"(<presetlistbase type="other"><preset type="other" gain="-30"/></presetlistbase>)", "0" },
        ForeignListCase { "anotherProductsPreset", R"(<preset type="other" gain="-30"/>)", "0" },
        ForeignListCase { "anElementTaggedWithTheType", R"(<e-tork gain="-5"/>)", "-5" },
        ForeignListCase { "ourTypeButNoState", R"(<preset type="e-tork" gain="-5"/>)", "0" },
        ForeignListCase { "aForeignStateInsideOurList", R"(<presetlistbase type="e-tork"><preset type="other" gain="-30"/></presetlistbase>)", "0" },
        ForeignListCase { "snapshotsOnly", R"(<presetlistbase type="e-tork"><snapshots/></presetlistbase>)", "0" }),
        [] (const auto& info) { return std::string (info.param.name); });

    struct LastFileCase
    {
        const char* name;
        const char* path; // "$user", "$factory" and "$root" stand for those folders
        bool accepted;
        const char* link = nullptr; // when set: the path is made a link to this target
        const char* file = nullptr; // the file an accepted name stands for, when not the path
    };

    // Replaces the placeholders with the fixture's absolute folders, so each case reads the same
    // on any machine.
    struct StoredLastFile : PresetListFixture, ::testing::WithParamInterface<LastFileCase>
    {
        juce::String expand (juce::String text) const
        {
            return text.replace ("$user", user().getFullPathName())
                       .replace ("$factory", factory().getFullPathName())
                       .replace ("$root", folders.root().getFullPathName());
        }
    };

    TEST_P (StoredLastFile, isAcceptedOnlyAsARegularFileInsideAPresetFolder)
    {
        // Sets up real targets for every case: matching presets in both preset folders, one in the
        // data root outside them, one loose in the data user folder but outside its preset folder,
        // and a folder named like a preset.
        writePreset (user(), "in.xml", "In", {});
        writePreset (factory(), "in.xml", "In", {});
        writePreset (folders.root(), "out.xml", "Out", {});
        writePreset (folders.user(), "loose.xml", "Loose", {});
        user().getChildFile ("folder.xml").createDirectory();
        if (GetParam().link != nullptr)
            juce::File (expand (GetParam().link)).createSymbolicLink (juce::File (expand (GetParam().path)), true);

        juce::XmlElement element ("presetlistbase");
        element.setAttribute ("type", "e-tork");
        element.setAttribute ("lastfile", expand (GetParam().path));
        list.readPresetList (element, XmlAble::fullState, nullptr);

        // An accepted name is kept as the file it stands for. A data-folder-relative name resolves
        // to the absolute preset file, and a link that stays inside is kept as the link's own
        // path. A rejected name leaves an empty File.
        if (GetParam().accepted)
            EXPECT_EQ (list.getLastFile().getFullPathName(),
                       juce::File (expand (GetParam().file != nullptr ? GetParam().file : GetParam().path)).getFullPathName());
        else
            EXPECT_EQ (list.getLastFile(), juce::File());
    }

    // Accepted: existing regular files inside the user or factory preset folder, a link whose
    // target stays inside, and names relative to the data folders under "user" or "common"
    // ("common" maps to the factory folder). Rejected: anything outside, "..", folders, missing
    // files, devices, bare relative names, empty text, links leading out, and unknown folder names
    // such as "shared".
    INSTANTIATE_TEST_SUITE_P (PresetListXml, StoredLastFile, ::testing::Values (
        LastFileCase { "inTheUserFolder", "$user/in.xml", true },
        LastFileCase { "inTheFactoryFolder", "$factory/in.xml", true },
        LastFileCase { "outsideBothFolders", "$root/out.xml", false },
        LastFileCase { "climbingOut", "$user/../../../../out.xml", false },
        LastFileCase { "aFolder", "$user/folder.xml", false },
        LastFileCase { "missing", "$user/gone.xml", false },
        LastFileCase { "aDevice", "/dev/zero", false },
        LastFileCase { "relative", "in.xml", false },
        LastFileCase { "empty", "", false },
        LastFileCase { "aLinkLeadingOut", "$user/link.xml", false, "$root/out.xml" },
        LastFileCase { "aLinkStayingIn", "$user/link.xml", true, "$factory/in.xml" },
        LastFileCase { "namedInTheUserFolder", "user/e-tork/presets/in.xml", true, nullptr, "$user/in.xml" },
        LastFileCase { "namedInTheCommonFolder", "common/e-tork/presets/in.xml", true, nullptr, "$factory/in.xml" },
        LastFileCase { "namedButMissing", "common/e-tork/presets/gone.xml", false },
        LastFileCase { "namedClimbingOut", "user/e-tork/presets/../../../out.xml", false },
        LastFileCase { "namedOutsideThePresetFolders", "user/loose.xml", false },
        LastFileCase { "namedAbsolutelyBelowAFolder", "user//etc/passwd", false },
        LastFileCase { "anotherFolderName", "shared/e-tork/presets/in.xml", false }),
        [] (const auto& info) { return std::string (info.param.name); });

    // A list with no preset source still saves the preset applied to it: a state child with gain
    // -7 and a snapshots child, and an empty lastfile because no file was loaded.
    TEST_F (PresetListXml, aListWithoutSourceSavesItsCurrentPreset)
    {
        PresetList<Preset> bare ("e-tork", "", "e-tork/presets");
        auto preset = std::make_unique<Preset> ("e-tork", 1.0);
        preset->setAttribute ("gain", "-7");
        bare.applyPreset (std::move (preset), nullptr, 1);

        juce::XmlElement parent ("state");
        bare.save (parent, XmlAble::fullState);
        const auto* element = parent.getChildElement (0);
        ASSERT_EQ (element->getNumChildElements(), 2);
        EXPECT_EQ (element->getChildElement (0)->getStringAttribute ("gain"), "-7");
        EXPECT_EQ (element->getStringAttribute ("lastfile"), "");
    }
}
