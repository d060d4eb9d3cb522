#include "PresetListFixture.h"

#include "model/AsyncFileChooser.h"
#include "model/OkCancelBox.h"

#include <regex>

namespace
{
    struct PresetWrite : PresetListFixture {};

    TEST_F (PresetWrite, writesTheStateWithItsFileNameLastAndMakesItCurrent)
    {
        product.state["gain"] = "-4.5";
        const auto* written = list.writePreset (user().getChildFile ("bright"));
        ASSERT_NE (written, nullptr);

        const auto file = user().getChildFile ("bright.xml");
        EXPECT_EQ (written->getFile(), file);
        EXPECT_EQ (list.getLastFile(), file);
        EXPECT_EQ (list.getCurrentPreset(), written);

        const auto root = juce::parseXML (file);
        ASSERT_NE (root, nullptr);
        EXPECT_EQ (root->getTagName(), "preset");
        EXPECT_EQ (root->getAttributeName (0), "type");
        EXPECT_EQ (root->getAttributeName (1), "version");
        EXPECT_EQ (root->getAttributeName (root->getNumAttributes() - 1), "presetName");
        EXPECT_EQ (root->getStringAttribute ("presetName"), "bright");
        EXPECT_EQ (root->getStringAttribute ("gain"), "-4.5");
        EXPECT_TRUE (list.getPresetFiles().contains (file.getFullPathName()));
    }

    TEST_F (PresetWrite, theExtensionBecomesXmlAndMissingFoldersAreMade)
    {
        ASSERT_NE (list.writePreset (user().getChildFile ("new/deeper/dark.txt")), nullptr);
        EXPECT_TRUE (user().getChildFile ("new/deeper/dark.xml").existsAsFile());
        EXPECT_FALSE (user().getChildFile ("new/deeper/dark.txt").exists());
    }

    TEST_F (PresetWrite, anExistingPresetIsReplacedWhole)
    {
        const auto file = TemporaryDataFolders::write (user(), "x.xml", juce::String::repeatedString ("<!-- old -->", 1000));
        ASSERT_NE (list.writePreset (file), nullptr);
        const auto text = file.loadFileAsString();
        EXPECT_FALSE (text.contains ("old"));
        EXPECT_NE (juce::parseXML (text), nullptr);
        EXPECT_EQ (file.getParentDirectory().findChildFiles (juce::File::findFiles, false).size(), 1); // no temporary left
    }

    struct WriteFailure
    {
        const char* name;
        const char* target;  // below the user folder
        const char* blocker; // made a file ("f:") or a folder ("d:") first
    };

    struct PresetWriteFailure : PresetListFixture, ::testing::WithParamInterface<WriteFailure> {};

    TEST_P (PresetWriteFailure, isReportedAndTheCurrentPresetStays)
    {
        const auto a = writePreset (user(), "a.xml", "A", { { "gain", "-6" } });
        list.presetChosenFromMenu (1, list.getPresetFiles(), nullptr);
        const auto* before = list.getCurrentPreset();

        const juce::String blocker (GetParam().blocker);
        const auto blockerFile = user().getChildFile (blocker.substring (2));
        if (blocker.startsWith ("f:"))
            blockerFile.replaceWithText ("a file");
        else
            blockerFile.createDirectory();

        EXPECT_EQ (list.writePreset (user().getChildFile (GetParam().target)), nullptr);
        EXPECT_EQ (list.getCurrentPreset(), before);
        EXPECT_EQ (list.getLastFile(), a);
    }

    INSTANTIATE_TEST_SUITE_P (PresetWrite, PresetWriteFailure, ::testing::Values (
        WriteFailure { "parentIsAFile", "blocker/x.xml", "f:blocker" },
        WriteFailure { "targetIsAFolderWithFiles", "taken.xml", "d:taken.xml/inside" }),
        [] (const auto& info) { return std::string (info.param.name); });

    TEST_F (PresetWrite, withoutASourceNothingIsWritten)
    {
        PresetList<Preset> sourceless ("e-tork", "", "e-tork/presets");
        EXPECT_EQ (sourceless.writePreset (user().getChildFile ("x")), nullptr);
        EXPECT_FALSE (user().getChildFile ("x.xml").exists());
    }

    TEST_F (PresetWrite, theSaveDialogAsksInTheUserFolderAndWritesTheChoice)
    {
        user().deleteRecursively();
        AsyncFileChooser::ScopedAnswer answer (user().getChildFile ("chosen.xml"));

        const Preset* result = nullptr;
        bool called = false;
        list.savePresetDialog ([&] (const Preset* p) { called = true; result = p; });

        ASSERT_EQ (answer.requests.size(), 1u);
        EXPECT_TRUE (answer.requests[0].forSaving);
        EXPECT_TRUE (answer.requests[0].warnAboutOverwriting);
        EXPECT_EQ (answer.requests[0].patterns, "*.xml");
        EXPECT_EQ (answer.requests[0].initial, user());
        EXPECT_TRUE (user().isDirectory());
        EXPECT_TRUE (called);
        ASSERT_NE (result, nullptr);
        EXPECT_TRUE (user().getChildFile ("chosen.xml").existsAsFile());

        answer.setAnswer ({});
        called = false;
        list.savePresetDialog ([&] (const Preset* p) { called = true; result = p; });
        EXPECT_TRUE (called);
        EXPECT_EQ (result, nullptr);
    }

    TEST_F (PresetWrite, aNameWhoseExtensionBecomesXmlReplacesAnotherPresetOnlyOnOk)
    {
        // "drum bus v1.2" is written as "drum bus v1.xml": the chooser asked about the name
        // typed, not about that one.
        const auto other = writePreset (user(), "drum bus v1.xml", "Other", { { "gain", "-6" } });
        const auto before = other.loadFileAsString();
        AsyncFileChooser::ScopedAnswer chooser (user().getChildFile ("drum bus v1.2"));

        const Preset* result = nullptr;
        bool called = false;
        {
            const OkCancelBox::ScopedAnswer cancel (false);
            list.savePresetDialog ([&] (const Preset* p) { called = true; result = p; });
            ASSERT_EQ (cancel.messages.size(), 1);
            EXPECT_TRUE (cancel.messages[0].contains ("drum bus v1.xml")) << cancel.messages[0];
        }
        EXPECT_TRUE (called);
        EXPECT_EQ (result, nullptr);
        EXPECT_EQ (other.loadFileAsString(), before);

        called = false;
        {
            const OkCancelBox::ScopedAnswer ok (true);
            list.savePresetDialog ([&] (const Preset* p) { called = true; result = p; });
        }
        EXPECT_TRUE (called);
        ASSERT_NE (result, nullptr);
        EXPECT_EQ (result->getFile(), other);
        EXPECT_NE (other.loadFileAsString(), before);
    }

    TEST_F (PresetWrite, aDraggedSaveIconDescribesTheWrittenFile)
    {
        AsyncFileChooser::ScopedAnswer answer (user().getChildFile ("dragged.xml"));
        const auto item = list.createTaggedItem();
        ASSERT_NE (item, nullptr);
        EXPECT_EQ (item->getFile(), user().getChildFile ("dragged.xml"));
        EXPECT_EQ (item->getTag(), "e-tork");
        EXPECT_TRUE (list.canHandle (item.get()));

        answer.setAnswer ({});
        EXPECT_EQ (list.createTaggedItem(), nullptr);
    }

    struct Snapshots : PresetListFixture {};

    TEST_F (Snapshots, needAnExplicitSource)
    {
        PresetList<Preset> elementList ("e-tork", "", "e-tork/presets");
        elementList.addListener (&product); // a source, but only as the first listener
        ASSERT_EQ (elementList.getPresetSource(), &product);
        elementList.takeSnapshot();
        EXPECT_EQ (elementList.getNumSnapshots(), 0);

        elementList.setPresetSource (&product);
        elementList.takeSnapshot();
        EXPECT_EQ (elementList.getNumSnapshots(), 1);
    }

    TEST_F (Snapshots, carryTheTimeOfDayAndLoadWithoutTouchingTheCurrentPreset)
    {
        const auto a = writePreset (user(), "a.xml", "A", { { "gain", "-6" } });
        list.presetChosenFromMenu (1, list.getPresetFiles(), nullptr);
        list.setPresetSource (&product);

        product.state["gain"] = "-1";
        list.takeSnapshot();
        product.state["gain"] = "-2";
        list.takeSnapshot();
        ASSERT_EQ (list.getNumSnapshots(), 2);

        const std::regex timeOfDay ("[1-9][0-9]?:[0-5][0-9]:[0-5][0-9](am|pm)");
        EXPECT_TRUE (std::regex_match (list.getSnapshot (0)->getStringAttribute ("time").toStdString(), timeOfDay))
            << list.getSnapshot (0)->getStringAttribute ("time");

        VEXOHistory history;
        list.loadSnapshot (0, &history);
        EXPECT_EQ (product.state.at ("gain"), "-1");
        EXPECT_EQ (product.lastHistory, &history);
        EXPECT_EQ (list.getLastFile(), a);
        EXPECT_EQ (list.getCurrentPreset()->getStringAttribute ("gain"), "-6");

        const auto loads = product.loads;
        list.loadSnapshot (2, &history);
        list.loadSnapshot (-1, &history);
        EXPECT_EQ (product.loads, loads);
    }
}
