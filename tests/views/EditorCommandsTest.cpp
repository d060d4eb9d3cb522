// The editor's keyboard commands: their descriptions, what they do, and the keys the editor
// takes while it has the focus.
#include "../frame/PluginFixture.h"
#include "MessagePump.h"
#include "LockCheck.h"

#include "model/AsyncFileChooser.h"
#include "model/OkCancelBox.h"
#include "model/VEXOHistory.h"
#include "views/PresetListGUI.h"
#include "views/VEXOFrameGUI.h"
#include "FindComponent.h"

#include <gtest/gtest.h>

namespace
{
    using Invocation = juce::ApplicationCommandTarget::InvocationInfo;

    using LockCheck::SetValue;

    // Each test gets a fresh plugin, an editor made by its processor, and an empty folder of its
    // own; `value` and `unlocked` are what the edits made by edit() act on and report through.
    struct EditorCommands : ::testing::Test
    {
        EditorCommands()
        {
            // The fixture owns the editor, held as the frame's GUI type so that its command and
            // key methods can be called directly.
            editor.reset (dynamic_cast<VEXOFrameGUI*> (plugin.processor->createEditor()));
            // A random name: test processes run side by side, and one would delete the
            // folder another works in (or has made its working folder).
            folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("etork-export-" + juce::Uuid().toString());
            // Made empty here so the tests that count the folder's children start from zero.
            folder.createDirectory();
        }

        ~EditorCommands() override
        {
            // The editor goes before the folder is removed and, as the explicit reset also
            // ensures, before the plugin it was made from.
            editor.reset();
            folder.deleteRecursively();
        }

        // The frame's history: edit() adds to it, and the undo and redo commands and keys read and
        // step it.
        VEXOHistory& history() { return *plugin.frame().getHistory(); }

        /** One transaction of the name that sets the value, made under the lock as an edit is. */
        void edit (const juce::String& name, int to)
        {
            // Beginning the transaction first makes the SetValue its own undo step under this
            // name, which is how undo comes to be named "undo: change preset".
            history().beginNewTransaction (name);
            const juce::ScopedLock sl (plugin.frame().getLock());
            // SetValue is handed the lock and the counter `unlocked`; the lock tests expect
            // `unlocked` to stay 0, so it counts runs of the action that found the lock not held.
            history().perform (new SetValue (value, to, plugin.frame().getLock(), unlocked));
        }

        juce::ApplicationCommandInfo describe (juce::CommandID id)
        {
            // The info starts with only the id; getCommandInfo fills in its names, category, flags
            // and keys.
            juce::ApplicationCommandInfo info (id);
            editor->getCommandInfo (id, info);
            return info;
        }

        static bool isActive (const juce::ApplicationCommandInfo& info)
        {
            // A command counts as active when its isDisabled bit is clear, whatever other flags
            // are set.
            return (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
        }

        PluginInstance plugin;
        std::unique_ptr<VEXOFrameGUI> editor;
        juce::File folder;
        // `value` is what SetValue changes; `unlocked` is what the lock tests read back.
        int value = 0, unlocked = 0;
    };

    TEST_F (EditorCommands, listsItsCommandsInOrder)
    {
        juce::Array<juce::CommandID> ids;
        editor->getAllCommands (ids);
        // The list is compared in order, so the editor must give 8 before 7 as well as every id
        // here and no other.
        EXPECT_EQ (ids, (juce::Array<juce::CommandID> { 5, 6, 8, 7, 9, 10, 12, 13, 15 }));
    }

    TEST_F (EditorCommands, undoAndRedoAreNamedAfterTheHistoryAndActiveWhenTheyCanRun)
    {
        // With an empty history the undo name is the prefix alone, and both undo and redo are
        // disabled.
        auto undo = describe (9);
        EXPECT_EQ (undo.shortName, "undo: ");
        EXPECT_FALSE (isActive (undo));
        EXPECT_FALSE (isActive (describe (10)));

        // One edit named "change preset" makes undo active and names it after that transaction.
        edit ("change preset", 1);
        undo = describe (9);
        EXPECT_EQ (undo.shortName, "undo: change preset");
        EXPECT_EQ (undo.description, "undo: change preset");
        EXPECT_EQ (undo.categoryName, "edit");
        EXPECT_TRUE (isActive (undo));
        ASSERT_EQ (undo.defaultKeypresses.size(), 1);
        EXPECT_EQ (undo.defaultKeypresses[0], juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0));

        // Undo is handled and puts the value back from 1 to 0, which makes redo active under the
        // same name.
        EXPECT_TRUE (editor->perform (Invocation (9)));
        EXPECT_EQ (value, 0);
        const auto redo = describe (10);
        EXPECT_EQ (redo.shortName, "redo: change preset");
        EXPECT_TRUE (isActive (redo));
        EXPECT_EQ (redo.defaultKeypresses[0], juce::KeyPress ('y', juce::ModifierKeys::ctrlModifier, 0));

        // The rest comes from the command table.
        EXPECT_EQ (describe (5).shortName, "save");
        // The save name and the fullscreen description come from the editor's table, not from the
        // history.
        EXPECT_EQ (describe (15).description, "toggles fullscreen");
    }

    // Undo takes the value to 0 and redo back to 1; `unlocked` staying 0 shows neither ran without
    // the frame's lock.
    TEST_F (EditorCommands, undoAndRedoRunUnderTheProcessingLock)
    {
        edit ("change preset", 1);
        EXPECT_TRUE (editor->perform (Invocation (9)));
        EXPECT_TRUE (editor->perform (Invocation (10)));
        EXPECT_EQ (value, 1);
        EXPECT_EQ (unlocked, 0);
    }

    TEST_F (EditorCommands, saveWritesTheProductsStateToTheChosenFile)
    {
        const auto file = folder.getChildFile ("exported.xml");
        // The scoped chooser answers every request with this file and records what each request
        // asked for.
        AsyncFileChooser::ScopedAnswer chooser (file);
        EXPECT_TRUE (editor->perform (Invocation (5)));

        // Exactly one request: titled "save", for .xml, in saving mode, with the chooser's own
        // overwrite warning on.
        ASSERT_EQ (chooser.requests.size(), 1u);
        EXPECT_EQ (chooser.requests[0].title, "save");
        EXPECT_EQ (chooser.requests[0].patterns, "*.xml");
        EXPECT_TRUE (chooser.requests[0].forSaving);
        EXPECT_TRUE (chooser.requests[0].warnAboutOverwriting);

        const auto text = file.loadFileAsString();
        EXPECT_TRUE (text.startsWith (R"(<?xml version="1.0" encoding="UTF-8"?>)"));
        // The text must parse as XML whose root is "e-tork" with exactly one child.
        auto root = juce::parseXML (text);
        ASSERT_NE (root, nullptr);
        EXPECT_EQ (root->getTagName(), "e-tork");
        ASSERT_EQ (root->getNumChildElements(), 1);

        // The only child is the product's own element, as the product saves itself.
        juce::XmlElement expected ("e-tork");
        plugin.product().save (expected, 0);
        // The false argument makes the comparison respect attribute order too, so the exported
        // child must match the product's own save attribute for attribute, in the same order.
        EXPECT_TRUE (root->getChildElement (0)->isEquivalentTo (expected.getChildElement (0), false));

        // Attributes wrap at 60 characters: a line takes one more attribute only while its
        // attributes so far are at most 60 characters long.
        juce::StringArray lines;
        lines.addLines (text);
        int wrapped = 0;
        for (auto& line : lines)
        {
            // Only lines that carry attributes are measured; the declaration and closing tags are
            // skipped.
            auto attributes = line.trimStart();
            if (attributes.startsWith ("<?") || attributes.startsWith ("</"))
                continue;
            // A line that opens a tag is cut to the text from its first space on; a continuation
            // line gets a space in front so both kinds are measured the same way.
            if (attributes.startsWithChar ('<'))
                attributes = attributes.fromFirstOccurrenceOf (" ", true, false);
            else
            {
                attributes = " " + attributes;
                ++wrapped;
            }
            // lastIndexOf("\" ") + 1 is the length up to the end of the line's last attribute that
            // still has another after it. For ` a="1" b="2"` it finds the quote at 5 and gives 6,
            // well within 60. A line with one attribute gives -1 + 1 = 0.
            EXPECT_LE (attributes.lastIndexOf ("\" ") + 1, 60) << line;
        }
        // At least one continuation line must appear, so the state was long enough for wrapping to
        // take place.
        EXPECT_GT (wrapped, 0);
    }

    TEST_F (EditorCommands, theExportStartsInTheFolderOfTheLastExportNeverInTheHostsWorkingFolder)
    {
        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        // The host's working folder, as jalv's is wherever it was started.
        struct WorkingFolder
        {
            // Restored when the scope ends, even when an ASSERT leaves the test early, so later
            // tests see the working folder they started with.
            juce::File before = juce::File::getCurrentWorkingDirectory();
            ~WorkingFolder() { before.setAsCurrentWorkingDirectory(); }
        } restored;
        // The working folder becomes the test folder so the check below can tell whether the
        // export starts there.
        ASSERT_TRUE (folder.setAsCurrentWorkingDirectory());

        // The answer is only a path; the "sub" folder it names is made before the save asks for
        // it.
        AsyncFileChooser::ScopedAnswer chooser (folder.getChildFile ("sub/exp1.xml"));
        ASSERT_TRUE (folder.getChildFile ("sub").createDirectory());
        EXPECT_TRUE (editor->perform (Invocation (5)));
        ASSERT_EQ (chooser.requests.size(), 1u);
        const auto first = chooser.requests[0].initial;
        EXPECT_TRUE (first.isDirectory());
        // The first export starts in the home folder or below it, and not in the working folder
        // set above.
        EXPECT_TRUE (first == home || first.isAChildOf (home)) << first.getFullPathName();
        EXPECT_NE (first, folder);

        // Saving a preset meanwhile goes elsewhere, and takes nothing from it.
        auto& presets = *plugin.product().getPresetList();
        // setAnswer changes the answer that later requests get, here a file in the presets' user
        // folder.
        chooser.setAnswer (presets.getUserFolder().getChildFile ("mine.xml"));
        presets.savePresetDialog();
        ASSERT_EQ (chooser.requests.size(), 2u);
        // The preset save starts in the user folder, not in the folder of the export.
        EXPECT_TRUE (chooser.requests[1].initial.isAChildOf (presets.getUserFolder())
                     || chooser.requests[1].initial == presets.getUserFolder()) << chooser.requests[1].initial.getFullPathName();

        EXPECT_TRUE (editor->perform (Invocation (5)));
        ASSERT_EQ (chooser.requests.size(), 3u);
        // The third request starts in "sub", the folder of the first export, so the preset save
        // did not move the export's folder.
        EXPECT_EQ (chooser.requests[2].initial, folder.getChildFile ("sub"));
    }

    TEST_F (EditorCommands, aCancelledSaveWritesNothing)
    {
        // An empty file is the chooser's answer for a cancel.
        AsyncFileChooser::ScopedAnswer chooser ({});
        EXPECT_TRUE (editor->perform (Invocation (5)));
        EXPECT_EQ (chooser.requests.size(), 1u);
        // The command still counts as handled, but the folder stays empty.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    }

    TEST_F (EditorCommands, anExportThatCannotBeWrittenSaysSo)
    {
        // A folder that takes no files: a file stands where the folder should be.
        folder.getChildFile ("taken").replaceWithText ("a file");
        const auto file = folder.getChildFile ("taken/exported.xml");
        AsyncFileChooser::ScopedAnswer chooser (file);
        // The box answers OK and records each title and message shown.
        const OkCancelBox::ScopedAnswer told (true);
        EXPECT_TRUE (editor->perform (Invocation (5)));

        ASSERT_EQ (told.messages.size(), 1);
        EXPECT_EQ (told.titles[0], "export");
        EXPECT_EQ (told.messages[0], "\"" + file.getFullPathName() + "\" could not be written. nothing was exported.");
        // The only child left is the "taken" file itself, so the export made nothing.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    }

    // The state goes to a file the import knows: the preset bar opens it, and its menus list
    // it, by its ".xml".
    struct NameCase
    {
        // The name as given to the chooser.
        const char* typed;
        // The name of the file that is expected to be written.
        const char* written;
    };

    struct ExportedName : EditorCommands, ::testing::WithParamInterface<NameCase> {};

    TEST_P (ExportedName, endsInTheExtensionTheImportReads)
    {
        const auto& c = GetParam();
        auto& presets = *plugin.product().getPresetList();
        const auto users = presets.getUserFolder();
        ASSERT_TRUE (users.createDirectory());
        AsyncFileChooser::ScopedAnswer chooser (users.getChildFile (c.typed));
        {
            // Answering false would cancel any question, and the user folder is empty, so none is
            // expected; if one came the file would not be written.
            const OkCancelBox::ScopedAnswer noQuestion (false);
            EXPECT_TRUE (editor->perform (Invocation (5)));
            EXPECT_TRUE (noQuestion.messages.isEmpty());
        }

        const auto written = users.getChildFile (c.written);
        EXPECT_TRUE (written.existsAsFile());
        // Exactly one file: there is no extensionless twin beside the .xml one.
        EXPECT_EQ (users.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
        EXPECT_TRUE (presets.isPresetFile (written));
        EXPECT_TRUE (presets.getPresetFiles().contains (written.getFullPathName())) << presets.getPresetFiles().joinIntoString (", ");
    }

    // ".xml" is added unless the name already ends in it, in any case: "mix.txt" becomes
    // "mix.txt.xml", while "MIX.XML" stays as it is.
    INSTANTIATE_TEST_SUITE_P (EditorCommands, ExportedName, ::testing::Values (
        NameCase { "mix state", "mix state.xml" },
        NameCase { "mix v1.2", "mix v1.2.xml" },    // a dot of the name's own stays
        NameCase { "mix.txt", "mix.txt.xml" },
        NameCase { "mix.xml", "mix.xml" },
        NameCase { "MIX.XML", "MIX.XML" }));

    TEST_F (EditorCommands, anExtensionAddedToTheNameReplacesAnotherFileOnlyOnOk)
    {
        // The chooser warned about overwriting "mix", which does not exist, so it is the editor
        // that must ask about "mix.xml" before replacing it.
        const auto existing = folder.getChildFile ("mix.xml");
        ASSERT_TRUE (existing.replaceWithText ("kept"));
        AsyncFileChooser::ScopedAnswer chooser (folder.getChildFile ("mix"));

        {
            // Cancel: exactly one question, naming "mix.xml", and nothing is written under either
            // name.
            const OkCancelBox::ScopedAnswer cancel (false);
            EXPECT_TRUE (editor->perform (Invocation (5)));
            ASSERT_EQ (cancel.messages.size(), 1);
            EXPECT_TRUE (cancel.messages[0].contains ("mix.xml")) << cancel.messages[0];
        }
        EXPECT_EQ (existing.loadFileAsString(), "kept");
        EXPECT_FALSE (folder.getChildFile ("mix").exists());

        {
            // On OK the existing file is replaced with an exported state the preset list reads as
            // a preset.
            const OkCancelBox::ScopedAnswer ok (true);
            EXPECT_TRUE (editor->perform (Invocation (5)));
        }
        EXPECT_TRUE (plugin.product().getPresetList()->isPresetFile (existing));
    }

    // An exported state opens in the preset bar as a preset written at the same moment
    // would: its clipper values and mix come back as one undo step, under the file's name;
    // the oversampling stays as it is, as with every preset.
    TEST_F (EditorCommands, anExportOpenedInThePresetBarBringsItsValuesBackAsOneUndoStep)
    {
        auto& presets = *plugin.product().getPresetList();
        auto& element = plugin.element();
        // The threshold is found by its name among the element's parameters.
        Parameter* threshold = nullptr;
        for (auto* p : element.getParameters())
            if (p->getName() == "threshold")
                threshold = p;
        ASSERT_NE (threshold, nullptr);
        auto& wet = element.getWetParameter();
        auto& ratio = element.getRealtimeOversampler().getRatioParameter();

        threshold->setValue (nullptr, {}, true, -6.0);
        wet.setValue (nullptr, {}, true, 0.4);
        ratio.setValue (nullptr, {}, true, 3.0);
        ASSERT_TRUE (presets.getUserFolder().createDirectory());
        {
            // Scoped to this block so that this answer does not also answer the open below.
            AsyncFileChooser::ScopedAnswer chooser (presets.getUserFolder().getChildFile ("mix v1.2"));
            EXPECT_TRUE (editor->perform (Invocation (5)));
        }
        const auto exported = presets.getUserFolder().getChildFile ("mix v1.2.xml");
        ASSERT_TRUE (exported.existsAsFile());

        // Every value is moved away from what was exported, so the load's effect on each one can
        // be seen.
        threshold->setValue (nullptr, {}, true, -20.0);
        wet.setValue (nullptr, {}, true, 1.0);
        ratio.setValue (nullptr, {}, true, 1.0);
        const auto nameBefore = presets.getDisplayName();

        // The bar is found by its component id and its open button by its child id; buttonClicked
        // is then called directly instead of simulating a click.
        auto* bar = dynamic_cast<PresetListGUI*> (findComponentWithID (*editor, "PresetListGUI"));
        ASSERT_NE (bar, nullptr);
        auto* open = dynamic_cast<juce::Button*> (bar->findChildWithID ("PresetLoad"));
        ASSERT_NE (open, nullptr);
        {
            const OkCancelBox::ScopedAnswer told (true);
            AsyncFileChooser::ScopedAnswer chooser (exported);
            bar->buttonClicked (open);
            EXPECT_TRUE (told.messages.isEmpty()) << told.messages.joinIntoString ("; ");
        }

        EXPECT_DOUBLE_EQ (threshold->getValue(), -6.0);
        EXPECT_DOUBLE_EQ (wet.getValue(), 0.4);
        // The ratio keeps 1.0, not the 3.0 that was exported, because presets do not carry the
        // oversampling.
        EXPECT_DOUBLE_EQ (ratio.getValue(), 1.0);
        EXPECT_EQ (presets.getDisplayName(), "mix v1.2");
        EXPECT_EQ (presets.getLastFile(), exported);
        EXPECT_TRUE (presets.isPresetUnmodified());
        EXPECT_EQ (history().getUndoDescription(), "change preset");

        // One undo brings back both values and the previous name; the direct setValue calls left
        // no steps of their own, so nothing is left to undo.
        ASSERT_TRUE (history().undo());
        EXPECT_DOUBLE_EQ (threshold->getValue(), -20.0);
        EXPECT_DOUBLE_EQ (wet.getValue(), 1.0);
        EXPECT_EQ (presets.getDisplayName(), nameBefore);
        EXPECT_FALSE (history().canUndo());

        // Chosen in the preset menu, it loads alike.
        const auto files = presets.getPresetFiles();
        const int index = files.indexOf (exported.getFullPathName());
        ASSERT_GE (index, 0);
        // presetChosenFromMenu takes a menu item number, which here is the list index plus one.
        ASSERT_NE (presets.presetChosenFromMenu (index + 1, files, &history()), nullptr);
        EXPECT_DOUBLE_EQ (threshold->getValue(), -6.0);
        EXPECT_EQ (presets.getDisplayName(), "mix v1.2");
    }

    class ResetCommands : public EditorCommands, public ::testing::WithParamInterface<int> {};

    // The reset commands are the two ids given below.
    TEST_P (ResetCommands, askFirstAndResetOnlyOnOkWithoutQuittingTheHost)
    {
        edit ("change preset", 1);
        {
            OkCancelBox::ScopedAnswer cancel (false);
            EXPECT_TRUE (editor->perform (Invocation (GetParam())));
            ASSERT_EQ (cancel.messages.size(), 1);
            // Cancelling asks the frame's reset question once and leaves the history as it was.
            EXPECT_EQ (cancel.messages[0], VEXOFrame::resetQuestion);
        }
        EXPECT_TRUE (history().canUndo());

        {
            OkCancelBox::ScopedAnswer ok (true);
            EXPECT_TRUE (editor->perform (Invocation (GetParam())));
        }
        // After OK the history is cleared, and no stop message has been sent, so the application
        // keeps running.
        EXPECT_FALSE (history().canUndo());
        EXPECT_FALSE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());
    }

    INSTANTIATE_TEST_SUITE_P (EditorCommands, ResetCommands, ::testing::Values (7, 12));

    TEST_F (EditorCommands, saveAsOpenAndPreferencesAreTakenAndDoNothing)
    {
        edit ("change preset", 1);
        OkCancelBox::ScopedAnswer box (true);
        AsyncFileChooser::ScopedAnswer chooser (folder.getChildFile ("x.xml"));
        // Each of these is handled but opens no box or chooser and leaves the history and the
        // value as they were.
        for (int id : { 6, 8, 13 })
            EXPECT_TRUE (editor->perform (Invocation (id))) << id;
        EXPECT_TRUE (box.titles.isEmpty());
        EXPECT_TRUE (chooser.requests.empty());
        EXPECT_TRUE (history().canUndo());
        EXPECT_EQ (value, 1);
    }

    TEST_F (EditorCommands, fullScreenTogglesTheFramesFlagWithAChangeMessageEachTime)
    {
        // watcher.reset() clears the first message, so the second toggle must send one of its own.
        ChangeWatcher watcher (plugin.frame());
        EXPECT_TRUE (editor->perform (Invocation (15)));
        EXPECT_TRUE (plugin.frame().isFullScreen());
        EXPECT_TRUE (watcher.messageArrived());
        watcher.reset();
        EXPECT_TRUE (editor->perform (Invocation (15)));
        EXPECT_FALSE (plugin.frame().isFullScreen());
        EXPECT_TRUE (watcher.messageArrived());
    }

    TEST_F (EditorCommands, commandsOfNoOneAreNotHandled)
    {
        // Ids the editor does not list are not handled, which leaves them to the host.
        EXPECT_FALSE (editor->perform (Invocation (3)));
        EXPECT_FALSE (editor->perform (Invocation (201)));
    }

    //==============================================================================
    // The keys the editor itself takes: undo and redo; every key a host uses for its own
    // commands it leaves to what holds it, even where it has a command of that key. (How a
    // host's window gets the keys first is plugin/HostKeys's part.)
    struct KeyCase
    {
        const char* label;
        juce::KeyPress key;
        bool kept;
    };

    // Makes gtest print the case's label instead of its bytes.
    void PrintTo (const KeyCase& c, std::ostream* os) { *os << c.label; }

    const auto ctrl = juce::ModifierKeys::ctrlModifier;
    const auto ctrlShift = juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier;

    struct EditorKeys : EditorCommands, ::testing::WithParamInterface<KeyCase> {};

    TEST_P (EditorKeys, theEditorKeepsOnlyUndoAndRedo)
    {
        // The editor must want the focus, or its keys would never reach keyPressed.
        EXPECT_TRUE (editor->getWantsKeyboardFocus());
        edit ("change threshold", 1);
        edit ("change knee", 2);
        // After this there is one step to undo and one to redo, so both undo and redo keys have
        // work to do and must return true.
        history().undo();   // one step to undo, one to redo

        OkCancelBox::ScopedAnswer box (true);
        AsyncFileChooser::ScopedAnswer chooser (folder.getChildFile ("x.xml"));
        const bool fullScreen = plugin.frame().isFullScreen();

        // keyPressed returns true only for the keys the editor keeps.
        EXPECT_EQ (editor->keyPressed (GetParam().key), GetParam().kept);
        if (! GetParam().kept)
        {
            // A key that is passed on does nothing here: no box, no chooser, no change to
            // fullscreen and no change to the history.
            EXPECT_TRUE (box.titles.isEmpty());
            EXPECT_TRUE (chooser.requests.empty());
            EXPECT_EQ (plugin.frame().isFullScreen(), fullScreen);
            EXPECT_TRUE (history().canUndo());
            EXPECT_TRUE (history().canRedo());
        }
    }

    // Each case is named by its label.
    INSTANTIATE_TEST_SUITE_P (EditorCommands, EditorKeys, ::testing::Values (
        KeyCase { "undo", juce::KeyPress ('z', ctrl, 0), true },
        KeyCase { "redo", juce::KeyPress ('y', ctrl, 0), true },
        KeyCase { "save", juce::KeyPress ('s', ctrl, 0), false },
        KeyCase { "saveAs", juce::KeyPress ('s', ctrlShift, 0), false },
        KeyCase { "open", juce::KeyPress ('o', ctrl, 0), false },
        KeyCase { "newProject", juce::KeyPress ('n', ctrl, 0), false },
        KeyCase { "quit", juce::KeyPress ('q', ctrl, 0), false },
        KeyCase { "print", juce::KeyPress ('p', ctrl, 0), false },
        KeyCase { "fullScreen", juce::KeyPress (juce::KeyPress::F11Key), false },
        KeyCase { "selectAll", juce::KeyPress ('a', ctrl, 0), false },
        KeyCase { "space", juce::KeyPress (juce::KeyPress::spaceKey), false },
        KeyCase { "plainZ", juce::KeyPress ('z'), false }),
        [] (const auto& info) { return std::string (info.param.label); });

    TEST_F (EditorCommands, undoAndRedoKeysRunUnderTheLockAndTravelOnWhenThereIsNothingToDo)
    {
        const juce::KeyPress ctrlZ ('z', juce::ModifierKeys::ctrlModifier, 0);
        // With nothing to undo the key is not taken and returns false.
        EXPECT_FALSE (editor->keyPressed (ctrlZ));   // nothing to undo: the host may have it

        edit ("change preset", 1);
        EXPECT_TRUE (editor->keyPressed (ctrlZ));
        EXPECT_EQ (value, 0);
        EXPECT_EQ (unlocked, 0);
        // Redo by key is taken too and brings the value back to 1.
        EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('y', juce::ModifierKeys::ctrlModifier, 0)));
        EXPECT_EQ (value, 1);
    }
}
