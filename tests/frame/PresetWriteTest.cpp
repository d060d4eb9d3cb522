/*
 * Tests writing presets to disk from a preset list. It covers writePreset's naming and replacing,
 * and failures that leave the current preset alone. It covers savePresetDialog, driven by scoped
 * AsyncFileChooser and OkCancelBox answers: where it starts, its overwrite question for names that
 * get ".xml" added, and its error report. It also checks dragged save icons and snapshots. A
 * written file becomes the current preset and last file and appears among the list's preset files.
 * Snapshots are recorded only with an explicitly set source, and loading one changes the product
 * but not the current preset.
 */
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
        // writePreset adds ".xml" to "bright", and returns the new current preset, or nullptr when
        // nothing could be written.
        const auto* written = list.writePreset (user().getChildFile ("bright"));
        ASSERT_NE (written, nullptr);

        const auto file = user().getChildFile ("bright.xml");
        EXPECT_EQ (written->getFile(), file);
        EXPECT_EQ (list.getLastFile(), file);
        EXPECT_EQ (list.getCurrentPreset(), written);

        const auto root = juce::parseXML (file);
        ASSERT_NE (root, nullptr);
        // The root starts with type and version and ends with presetName, so the name is added
        // after the product's own attributes.
        EXPECT_EQ (root->getTagName(), "preset");
        EXPECT_EQ (root->getAttributeName (0), "type");
        EXPECT_EQ (root->getAttributeName (1), "version");
        EXPECT_EQ (root->getAttributeName (root->getNumAttributes() - 1), "presetName");
        EXPECT_EQ (root->getStringAttribute ("presetName"), "bright");
        EXPECT_EQ (root->getStringAttribute ("gain"), "-4.5");
        EXPECT_TRUE (list.getPresetFiles().contains (file.getFullPathName()));
    }

    /** An attribute of the file's root; "(unreadable)" when the file does not parse. */
    juce::String rootAttribute (const juce::File& file, const char* attribute)
    {
        const auto root = juce::parseXML (file);
        return root != nullptr ? root->getStringAttribute (attribute) : "(unreadable)";
    }

    /** The texts of the items, those of sub-menus included, in menu order. */
    juce::StringArray itemTexts (const std::vector<MenuEntry>& entries)
    {
        // Flattens sub-menus depth first; an entry with children counts as a sub-menu, so its own
        // text is not added.
        juce::StringArray texts;
        for (const auto& e : entries)
            if (e.children.empty())
                texts.add (e.text);
            else
                texts.addArray (itemTexts (e.children));
        return texts;
    }

    // The preset is named as typed: ".xml" is added to a name that does not end in it, and
    // replaces nothing of the name.
    struct TypedName
    {
        const char* typed;     // below the user folder
        const char* written;   // below the user folder
        const char* name;      // in the file, the menu and the bar
    };

    struct PresetWriteName : PresetListFixture, ::testing::WithParamInterface<TypedName> {};

    TEST_P (PresetWriteName, isTheNameTypedWithXmlAddedUnlessItEndsInIt)
    {
        const auto& c = GetParam();
        const auto* written = list.writePreset (user().getChildFile (c.typed));
        ASSERT_NE (written, nullptr);

        const auto file = user().getChildFile (c.written);
        EXPECT_EQ (written->getFile(), file);
        EXPECT_EQ (rootAttribute (file, "presetName"), c.name);
        EXPECT_EQ (list.getDisplayName(), c.name);
        // A recursive search finding only this file shows nothing else was written, such as a bare
        // "notes.txt" beside "notes.txt.xml"; typed subfolders like "new/deeper" are created.
        EXPECT_EQ (user().findChildFiles (juce::File::findFiles, true), juce::Array<juce::File> { file });

        // The menu's "user" part (factory first, then user) shows it under that name.
        juce::PopupMenu menu;
        juce::StringArray files;
        list.buildPresetMenu (menu, files, 1);
        const auto entries = describeMenu (menu);
        // Two top entries, factory then user, so the written preset must be the only item under
        // index 1.
        ASSERT_EQ (entries.size(), 2u);
        EXPECT_EQ (itemTexts (entries[1].children), juce::StringArray (c.name));
    }

    // The ".xml" check ignores case ("x.XML" is kept as it is). Any other ending, even ".xml.bak",
    // gets ".xml" added, and dots inside a version like "v1.2" are not taken as an extension. The
    // shown name is the last path part without ".xml".
    INSTANTIATE_TEST_SUITE_P (PresetWrite, PresetWriteName, ::testing::Values (
        TypedName { "bright",                "bright.xml",                "bright" },
        TypedName { "drum bus v1.2",         "drum bus v1.2.xml",         "drum bus v1.2" },
        TypedName { "mix.xml",               "mix.xml",                   "mix" },
        TypedName { "x.XML",                 "x.XML",                     "x" },
        TypedName { "x.Xml",                 "x.Xml",                     "x" },
        TypedName { "notes.txt",             "notes.txt.xml",             "notes.txt" },
        TypedName { "v2.xml.bak",            "v2.xml.bak.xml",            "v2.xml.bak" },
        TypedName { "new/deeper/dark v0.9",  "new/deeper/dark v0.9.xml",  "dark v0.9" }),
        [] (const auto& info)
        {
            // gtest parameter names may hold only letters, digits and underscores, so "drum bus
            // v1.2" becomes "drumbusv12".
            return juce::String (info.param.typed).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789").toStdString();
        });

    TEST_F (PresetWrite, numberedVersionsAreFilesOfTheirOwn)
    {
        // If "v1.2" and "v1.3" were read as extensions, the two names would collide. Answering
        // every question with cancel and then expecting no messages shows they never do. Gain is
        // set to the name so each file shows which save wrote it.
        for (const auto* name : { "drum bus v1.2", "drum bus v1.3" })
        {
            AsyncFileChooser::ScopedAnswer chooser (user().getChildFile (name));
            const OkCancelBox::ScopedAnswer noQuestion (false);
            product.state["gain"] = name;
            list.savePresetDialog();
            EXPECT_TRUE (noQuestion.messages.isEmpty()) << noQuestion.messages.joinIntoString ("; ");
        }

        EXPECT_EQ (rootAttribute (user().getChildFile ("drum bus v1.2.xml"), "gain"), "drum bus v1.2");
        EXPECT_EQ (rootAttribute (user().getChildFile ("drum bus v1.3.xml"), "gain"), "drum bus v1.3");
        EXPECT_EQ (list.getDisplayName(), "drum bus v1.3");
    }

    TEST_F (PresetWrite, anExistingPresetIsReplacedWhole)
    {
        // The old file is 1000 comments with no root element. After the write, none of it remains,
        // the text parses, and only one file is left in the folder.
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
        // a.xml is loaded first, so there is a current preset and last file for the failed write
        // to keep.
        const auto a = writePreset (user(), "a.xml", "A", { { "gain", "-6" } });
        list.presetChosenFromMenu (1, list.getPresetFiles(), nullptr);
        const auto* before = list.getCurrentPreset();

        const juce::String blocker (GetParam().blocker);
        // substring (2) strips the "f:" or "d:" prefix. "d:taken.xml/inside" creates a folder
        // inside taken.xml, so the target is a folder that is not empty.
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

    TEST_F (PresetWrite, aSaveThatCannotBeWrittenSaysSo)
    {
        user().createDirectory();
        user().getChildFile ("taken").replaceWithText ("a file");
        // The chosen name lies below an ordinary file, so the write must fail.
        AsyncFileChooser::ScopedAnswer chooser (user().getChildFile ("taken/bright"));
        const OkCancelBox::ScopedAnswer told (true);

        bool called = false;
        const Preset* result = nullptr;
        // The callback still runs, with nullptr, and one box titled "save preset" names the full
        // path with ".xml" added.
        list.savePresetDialog ([&] (const Preset* p) { called = true; result = p; });

        EXPECT_TRUE (called);
        EXPECT_EQ (result, nullptr);
        ASSERT_EQ (told.messages.size(), 1);
        EXPECT_EQ (told.titles[0], "save preset");
        EXPECT_EQ (told.messages[0], "\"" + user().getChildFile ("taken/bright.xml").getFullPathName()
                                         + "\" could not be written. nothing was saved.");
    }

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

        // The single chooser request is for saving, warns about overwriting, filters "*.xml" and
        // starts at the user folder, which the dialog re-creates after it was deleted.
        ASSERT_EQ (answer.requests.size(), 1u);
        EXPECT_TRUE (answer.requests[0].forSaving);
        EXPECT_TRUE (answer.requests[0].warnAboutOverwriting);
        EXPECT_EQ (answer.requests[0].patterns, "*.xml");
        EXPECT_EQ (answer.requests[0].initial, user());
        EXPECT_TRUE (user().isDirectory());
        EXPECT_TRUE (called);
        ASSERT_NE (result, nullptr);
        EXPECT_TRUE (user().getChildFile ("chosen.xml").existsAsFile());

        // An empty answer stands for a cancelled chooser: the callback still runs, now with
        // nullptr.
        answer.setAnswer ({});
        called = false;
        list.savePresetDialog ([&] (const Preset* p) { called = true; result = p; });
        EXPECT_TRUE (called);
        EXPECT_EQ (result, nullptr);
    }

    // Where "save preset" starts, whatever the current preset is and wherever the user last
    // went: in the user folder (made if missing) under the current preset's name, or at the
    // user preset's own file. A preset saved where it starts is in the preset menu.
    struct SaveStart
    {
        const char* name;
        const char* current;    // "user:", "factory:" or "outside:" and a path; empty: none
        bool userFolderMissing;
        const char* offered;    // below the user folder; empty: the folder itself
    };

    /** Answers every chooser with the file it starts at, as a user who only presses "save" does. */
    struct AcceptStart : AsyncFileChooser::Answerer
    {
        AcceptStart() { AsyncFileChooser::setAnswerer (this); }
        ~AcceptStart() override { AsyncFileChooser::setAnswerer (nullptr); }
        void choose (const AsyncFileChooser::Request& request, AsyncFileChooser::Callback onChosen) override
        {
            requests.push_back (request);
            // A folder as the start answers with an empty File, like a cancel, so nothing is
            // written when no file name is offered.
            onChosen (request.initial.isDirectory() ? juce::File() : request.initial);
        }
        std::vector<AsyncFileChooser::Request> requests;
    };

    struct PresetSaveStart : PresetListFixture, ::testing::WithParamInterface<SaveStart>
    {
        juce::File outside;   // where an export went: the host's working folder

        ~PresetSaveStart() override { outside.deleteRecursively(); }

        juce::File place (const juce::String& where)
        {
            // The text after the first ":" is the path. Anything not starting "user:" or
            // "factory:" goes to a fresh folder under the temp folder, kept unique by a Uuid. Each
            // preset has no name and gain 1.
            const auto path = where.fromFirstOccurrenceOf (":", false, false);
            if (where.startsWith ("user:"))
                return writePreset (user(), path, {}, { { "gain", "1" } });
            if (where.startsWith ("factory:"))
                return writePreset (factory(), path, {}, { { "gain", "1" } });
            outside = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("etork-cwd-" + juce::Uuid().toString());
            return writePreset (outside, path, {}, { { "gain", "1" } });
        }
    };

    TEST_P (PresetSaveStart, isTheUserFolderUnderTheCurrentPresetsName)
    {
        const auto& c = GetParam();
        if (juce::String (c.current).isNotEmpty())
        {
            // Performing the change loads the placed file as the current preset before the dialog
            // opens.
            PresetListBase::UndoablePresetChange change (&list, place (c.current));
            ASSERT_TRUE (change.perform());
            ASSERT_NE (list.getCurrentPreset(), nullptr);
        }
        if (c.userFolderMissing)
        {
            // The user folder is deleted after loading, so the dialog itself must make it again.
            ASSERT_TRUE (user().deleteRecursively());
        }

        AcceptStart chooser;
        // Any message fails the test: saving at the offered start asks no second question, even
        // when that is the current user preset's own file.
        const OkCancelBox::ScopedAnswer noQuestion (true);
        list.savePresetDialog();

        ASSERT_EQ (chooser.requests.size(), 1u);
        const auto offered = juce::String (c.offered).isEmpty() ? user() : user().getChildFile (c.offered);
        EXPECT_EQ (chooser.requests[0].initial, offered);
        EXPECT_TRUE (user().isDirectory());
        EXPECT_TRUE (noQuestion.messages.isEmpty()) << noQuestion.messages.joinIntoString ("; ");
        // When a file was offered, AcceptStart wrote it there, so it must now be listed among the
        // menu's files.
        if (! offered.isDirectory())
        {
            EXPECT_TRUE (list.getPresetFiles().contains (offered.getFullPathName()))
                << "saved as " << offered.getFullPathName() << ", not in the menu: " << list.getPresetFiles().joinIntoString (", ");
        }
    }

    // Factory presets and presets opened from elsewhere are offered under their file name inside
    // the user folder, never at their own place. User presets, including those in subfolders,
    // start at their own file.
    INSTANTIATE_TEST_SUITE_P (PresetWrite, PresetSaveStart, ::testing::Values (
        SaveStart { "noPreset",                 "",                        false, "" },
        SaveStart { "noPresetInAFreshHome",     "",                        true,  "" },
        SaveStart { "userPreset",               "user:bright.xml",         false, "bright.xml" },
        SaveStart { "userPresetInASubfolder",   "user:drums/tight.xml",    false, "drums/tight.xml" },
        SaveStart { "factoryPreset",            "factory:drum bus.xml",    false, "drum bus.xml" },
        SaveStart { "factoryPresetFreshHome",   "factory:drum bus.xml",    true,  "drum bus.xml" },
        SaveStart { "exportOpenedFromElsewhere", "outside:exp1.xml",       false, "exp1.xml" }),
        [] (const auto& info) { return std::string (info.param.name); });

    TEST_F (PresetWrite, aNameThatGetsXmlAddedReplacesAnotherPresetOnlyOnOk)
    {
        // "drum bus v1.2" is written as "drum bus v1.2.xml": the chooser asked about the name
        // typed, not about that one.
        const auto other = writePreset (user(), "drum bus v1.2.xml", "Other", { { "gain", "-6" } });
        const auto before = other.loadFileAsString();
        AsyncFileChooser::ScopedAnswer chooser (user().getChildFile ("drum bus v1.2"));

        const Preset* result = nullptr;
        bool called = false;
        {
            // Answering cancel leaves the other file byte for byte unchanged. The question names
            // the ".xml" file, and the callback still runs with nullptr.
            const OkCancelBox::ScopedAnswer cancel (false);
            list.savePresetDialog ([&] (const Preset* p) { called = true; result = p; });
            ASSERT_EQ (cancel.messages.size(), 1);
            EXPECT_TRUE (cancel.messages[0].contains ("drum bus v1.2.xml")) << cancel.messages[0];
        }
        EXPECT_TRUE (called);
        EXPECT_EQ (result, nullptr);
        EXPECT_EQ (other.loadFileAsString(), before);

        called = false;
        {
            // With OK, the same answer replaces that file, and the result is the preset read from
            // it.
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
        // Creating the drag item runs the save chooser and writes the chosen file. The item
        // carries that file and the type as its tag, and the list accepts it back.
        const auto item = list.createTaggedItem();
        ASSERT_NE (item, nullptr);
        EXPECT_EQ (item->getFile(), user().getChildFile ("dragged.xml"));
        EXPECT_EQ (item->getTag(), "e-tork");
        EXPECT_TRUE (list.canHandle (item.get()));

        // A cancelled chooser gives no item.
        answer.setAnswer ({});
        EXPECT_EQ (list.createTaggedItem(), nullptr);
    }

    struct Snapshots : PresetListFixture {};

    TEST_F (Snapshots, needAnExplicitSource)
    {
        PresetList<Preset> elementList ("e-tork", "", "e-tork/presets");
        // Adding the product as the first listener makes it the reported source, but takeSnapshot
        // still records nothing until setPresetSource is called.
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

        // A 12-hour time of day: an hour of one or two digits without a leading zero, two-digit
        // minutes and seconds up to 59, then am or pm.
        const std::regex timeOfDay ("[1-9][0-9]?:[0-5][0-9]:[0-5][0-9](am|pm)");
        EXPECT_TRUE (std::regex_match (list.getSnapshot (0)->getStringAttribute ("time").toStdString(), timeOfDay))
            << list.getSnapshot (0)->getStringAttribute ("time");

        VEXOHistory history;
        // Snapshot 0 is the first one taken (gain -1) and is loaded into the product with the
        // given history. The current preset still holds a.xml's -6, and the last file is
        // unchanged.
        list.loadSnapshot (0, &history);
        EXPECT_EQ (product.state.at ("gain"), "-1");
        EXPECT_EQ (product.lastHistory, &history);
        EXPECT_EQ (list.getLastFile(), a);
        EXPECT_EQ (list.getCurrentPreset()->getStringAttribute ("gain"), "-6");

        const auto loads = product.loads;
        // With two snapshots, 2 and -1 are out of range and load nothing, so the product's load
        // count does not move.
        list.loadSnapshot (2, &history);
        list.loadSnapshot (-1, &history);
        EXPECT_EQ (product.loads, loads);
    }
}
