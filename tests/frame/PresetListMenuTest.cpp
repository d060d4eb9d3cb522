/*
 * Tests the preset menu that PresetList builds. The fixture writes preset files into the temporary
 * user and factory folders, asks buildPresetMenu for a menu and reads it back with describeMenu.
 * Ids go to user files first, then factory files, counting from the first id given, and the files
 * array is filled in that same order. With a first id of 1, id n stands for files[n - 1], which is
 * what the tests pass to presetChosenFromMenu. Other tests cover which files are listed, how
 * sub-folders and links are walked, the mark on the last file, and stepping.
 */
#include "PresetListFixture.h"

namespace
{
    struct PresetMenu : PresetListFixture
    {
        // The files writeFiveFiles writes, kept so tests can compare them with the list's order
        // and its last file.
        juce::File u1, u2, u3, f1, f2;

        // Three user presets and two factory presets, none holding state values; the names sort a,
        // b, c within each folder, which fixes the ids the tests expect.
        void writeFiveFiles()
        {
            u1 = writePreset (user(), "a.xml", "User A", {});
            u2 = writePreset (user(), "b.xml", "User B", {});
            u3 = writePreset (user(), "c.xml", "User C", {});
            f1 = writePreset (factory(), "a.xml", "Factory A", {});
            f2 = writePreset (factory(), "b.xml", "Factory B", {});
        }

        // Builds a fresh menu and fills files with the full path of each listed preset in id
        // order; the id ranges that buildPresetMenu returns are dropped here.
        std::vector<MenuEntry> build (juce::StringArray& files, int firstId = 1)
        {
            juce::PopupMenu menu;
            list.buildPresetMenu (menu, files, firstId);
            return describeMenu (menu);
        }
    };

    TEST_F (PresetMenu, userFilesTakeTheFirstIdsAndFactoryComesFirstInTheMenu)
    {
        writeFiveFiles();
        juce::StringArray files;
        juce::PopupMenu menu;
        // The returned ranges hold the ids handed out to the menu.
        const auto ids = list.buildPresetMenu (menu, files, 1);
        const auto top = describeMenu (menu);

        // The top level holds only the two folder sub-menus, factory first, each with its own
        // icon.
        ASSERT_EQ (top.size(), 2u);
        EXPECT_EQ (top[0].text, "factory");
        EXPECT_EQ (top[0].icon, "logo");
        EXPECT_EQ (top[1].text, "user");
        EXPECT_EQ (top[1].icon, "user");

        // User files take ids 1 to 3 even though their sub-menu comes second; the factory files
        // follow with 4 and 5.
        ASSERT_EQ (top[1].children.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (top[1].children[(size_t) i].id, i + 1);
        ASSERT_EQ (top[0].children.size(), 2u);
        EXPECT_EQ (top[0].children[0].id, 4);
        EXPECT_EQ (top[0].children[1].id, 5);

        // files follows id order, user before factory, so files[id - 1] is the file of the item
        // with that id.
        juce::StringArray expected;
        for (const auto& f : { u1, u2, u3, f1, f2 })
            expected.add (f.getFullPathName());
        EXPECT_EQ (files, expected);
        EXPECT_EQ (top[1].children[0].text, "User A");
        EXPECT_EQ (top[0].children[1].text, "Factory B");

        // juce::Range ends are exclusive, so this expects ids 1 through 6 to form one contiguous
        // range.
        EXPECT_EQ (ids.getNumRanges(), 1);
        EXPECT_EQ (ids.getRange (0), juce::Range<int> (1, 7));
    }

    TEST_F (PresetMenu, idsStartAtTheFirstIdGiven)
    {
        writeFiveFiles();
        juce::StringArray files;
        juce::PopupMenu menu;
        const auto ids = list.buildPresetMenu (menu, files, 100);
        // With a first id of 100, the user files take 100 to 102, so the first factory file gets
        // 103.
        EXPECT_EQ (describeMenu (menu)[0].children[0].id, 103);
        EXPECT_EQ (ids.getRange (0), juce::Range<int> (100, 106));
    }

    TEST_F (PresetMenu, anEmptyUserFolderShowsADisabledUserEntry)
    {
        writePreset (factory(), "a.xml", "A", {});
        juce::StringArray files;
        // With no user presets, the user sub-menu is still added, but disabled and empty; the
        // factory sub-menu with its one file stays enabled.
        const auto top = build (files);
        EXPECT_TRUE (top[0].enabled);
        EXPECT_FALSE (top[1].enabled);
        EXPECT_TRUE (top[1].children.empty());
    }

    TEST_F (PresetMenu, itemTextIsThePresetNameThenTheNameThenTheFileName)
    {
        // An empty presetName counts as missing, so this item falls back to the name attribute.
        TemporaryDataFolders::write (user(), "blank name.xml", R"(<preset type="e-tork" presetName="" name="Named"/>)");
        // When both attributes are set, presetName wins over name.
        TemporaryDataFolders::write (user(), "both.xml", R"(<preset type="e-tork" name="Name" presetName="File name"/>)");
        // An exported state names nothing: its item shows the file's name.
        TemporaryDataFolders::write (user(), "mix v1.2.xml", R"(<e-tork><multifxproduct type="multifxproduct"/></e-tork>)");
        TemporaryDataFolders::write (user(), "name.xml", R"(<preset type="e-tork" name="Only name"/>)");
        juce::StringArray files;
        // Items come in file-name order: blank name, both, mix v1.2, name. The file-name fallback
        // drops only the extension, so "mix v1.2.xml" shows as "mix v1.2".
        const auto items = build (files)[1].children;
        ASSERT_EQ (items.size(), 4u);
        EXPECT_EQ (items[0].text, "Named");
        EXPECT_EQ (items[1].text, "File name");
        EXPECT_EQ (items[2].text, "mix v1.2");
        EXPECT_EQ (items[3].text, "Only name");
    }

    // One file to write into the user folder, and whether getPresetFiles should then list it.
    struct ListingCase
    {
        const char* name;
        const char* fileName;
        const char* content;
        bool listed;
    };

    struct PresetListing : PresetListFixture, ::testing::WithParamInterface<ListingCase> {};

    TEST_P (PresetListing, takesOnlyPresetFilesOfTheListType)
    {
        const auto file = TemporaryDataFolders::write (user(), GetParam().fileName, GetParam().content);
        EXPECT_EQ (list.getPresetFiles().contains (file.getFullPathName()), GetParam().listed);
    }

    // Listed: a .xml extension in any case, hidden files included, whose root is a preset with the
    // list's type (case ignored) or an element named after the type. Not listed: other or missing
    // extensions, another type, and content that is empty or not XML. The lambda names each case
    // after its name field.
    INSTANTIATE_TEST_SUITE_P (PresetMenu, PresetListing, ::testing::Values (
        ListingCase { "typeAttribute", "p.xml", R"(<preset type="e-tork"/>)", true },
        ListingCase { "typeIgnoresCase", "p.xml", R"(<preset type="E-Tork"/>)", true },
        ListingCase { "tagEqualToTheType", "p.xml", R"(<e-tork name="x"/>)", true },
        ListingCase { "capitalExtension", "p.XML", R"(<preset type="e-tork"/>)", true },
        ListingCase { "hiddenFile", ".p.xml", R"(<preset type="e-tork"/>)", true },
        ListingCase { "otherExtension", "p.txt", R"(<preset type="e-tork"/>)", false },
        ListingCase { "noExtension", "p", R"(<preset type="e-tork"/>)", false },
        ListingCase { "otherType", "p.xml", R"(<preset type="other"/>)", false },
        ListingCase { "notXml", "p.xml", "hello", false },
        ListingCase { "empty", "p.xml", "", false }),
        [] (const auto& info) { return std::string (info.param.name); });

    TEST_F (PresetMenu, subFoldersBecomeSubMenusOnlyWhenTheyHoldPresets)
    {
        writePreset (user(), "bass/deep.xml", "Deep", {});
        writePreset (user(), "top.xml", "Top", {});
        // A folder holding only a non-preset file, and the empty "hollow" folder, add no sub-menu.
        TemporaryDataFolders::write (user(), "empty/readme.txt", "nothing here");
        user().getChildFile ("hollow").createDirectory();

        juce::StringArray files;
        // Sub-menu items share one numbering with the files beside them: bass/deep.xml sorts
        // before top.xml, so Deep gets id 1 and Top gets id 2.
        const auto items = build (files)[1].children;
        ASSERT_EQ (items.size(), 2u);
        EXPECT_EQ (items[0].text, "bass");
        ASSERT_EQ (items[0].children.size(), 1u);
        EXPECT_EQ (items[0].children[0].text, "Deep");
        EXPECT_EQ (items[0].children[0].id, 1);
        EXPECT_EQ (items[1].text, "Top");
        EXPECT_EQ (items[1].id, 2);
    }

    TEST_F (PresetMenu, aLinkToAParentFolderIsNotFollowed)
    {
        writePreset (user(), "a.xml", "A", {});
        // The link points back at the user folder itself, so following it would revisit the same
        // files without end.
        user().createSymbolicLink (user().getChildFile ("loop"), true);
        ASSERT_TRUE (user().getChildFile ("loop").isSymbolicLink());

        juce::StringArray files;
        const auto items = build (files)[1].children;
        // a.xml is listed once, and the link adds neither an item nor a path.
        ASSERT_EQ (items.size(), 1u);
        EXPECT_EQ (items[0].text, "A");
        EXPECT_EQ (files.size(), 1);
    }

    TEST_F (PresetMenu, folderNestingIsBounded)
    {
        juce::String shallow, deep;
        // shallow has maxMenuDepth folder levels (d0/d1/d2/ for a depth of 3); deep has one level
        // more.
        for (int i = 0; i < PresetListBase::maxMenuDepth; ++i)
            shallow << "d" << i << "/";
        for (int i = 0; i <= PresetListBase::maxMenuDepth; ++i)
            deep << "d" << i << "/";

        const auto reachable = writePreset (user(), shallow + "in.xml", "In", {});
        const auto tooDeep = writePreset (user(), deep + "out.xml", "Out", {});

        // A preset maxMenuDepth folders down is still listed; one a level further down is not.
        const auto files = list.getPresetFiles();
        EXPECT_TRUE (files.contains (reachable.getFullPathName()));
        EXPECT_FALSE (files.contains (tooDeep.getFullPathName()));
    }

    TEST_F (PresetMenu, onlyTheLastFileIsMarkedAndOnlyWithACurrentPreset)
    {
        product.state.clear(); // the files hold no values: loading one gives an equal state
        writeFiveFiles();
        juce::StringArray files;
        // With no last file, no item carries an icon.
        EXPECT_TRUE (markedItems (build (files)).empty());

        // A last file alone (the factory init.xml stands in for one) marks nothing.
        writePreset (factory(), "init.xml", "Init", {});
        // files is emptied before each rebuild, so it holds only the paths of the menu just built.
        files.clear();
        EXPECT_TRUE (markedItems (build (files)).empty());

        // Id 2 chooses User B. The preset holds no values, so the state after loading equals it,
        // and its item is marked checked.
        ASSERT_NE (list.presetChosenFromMenu (2, files, nullptr), nullptr);
        files.clear();
        const auto marked = markedItems (build (files));
        ASSERT_EQ (marked.size(), 1u);
        EXPECT_EQ (marked[0].text, "User B");
        EXPECT_EQ (marked[0].icon, "checked");
    }

    TEST_F (PresetMenu, theMarkIsHalfWhenTheStateDiffersFromTheLastFile)
    {
        writePreset (user(), "a.xml", "A", { { "gain", "-6" }, { "mode", "glassy" } });
        const auto files = list.getPresetFiles();
        list.presetChosenFromMenu (1, files, nullptr);
        EXPECT_EQ (product.state.at ("gain"), "-6");

        // Changing a value that the preset set makes the state differ from the last file.
        product.state["gain"] = "-3";
        list.changeListenerCallback (nullptr); // what a watched parameter's change message does

        juce::StringArray again;
        const auto marked = markedItems (build (again));
        ASSERT_EQ (marked.size(), 1u);
        // semiChecked marks the last file once the state no longer matches it.
        EXPECT_EQ (marked[0].icon, "semiChecked");
    }

    TEST_F (PresetMenu, namesVersionsAndTheFileNameDoNotMakeTheStateDiffer)
    {
        // The file writes gain as -6.0 and carries a version, name and presetName that differ from
        // the state; none of these are expected to count as a difference.
        TemporaryDataFolders::write (user(), "a.xml",
            R"(<preset type="e-tork" version="1.5" name="Other" gain="-6.0" mode="glassy" presetName="A"/>)");
        const auto files = list.getPresetFiles();
        list.presetChosenFromMenu (1, files, nullptr);
        EXPECT_TRUE (list.isPresetUnmodified());

        product.state["gain"] = "-6"; // the same number written otherwise
        list.changeListenerCallback (nullptr);
        EXPECT_TRUE (list.isPresetUnmodified());

        // A differing value in a state entry does count.
        product.state["mode"] = "clean";
        list.changeListenerCallback (nullptr);
        EXPECT_FALSE (list.isPresetUnmodified());
    }

    TEST_F (PresetMenu, aPresetJustWrittenMatchesTheState)
    {
        product.state["gain"] = "-2.5";
        // Writing "mine" from the current state is expected to return the new preset and make it
        // the last file, which then matches the state.
        ASSERT_NE (list.writePreset (user().getChildFile ("mine")), nullptr);
        // The change message makes the list compare the state with the last file again before it
        // is asked.
        list.changeListenerCallback (nullptr);
        EXPECT_TRUE (list.isPresetUnmodified());

        juce::StringArray files;
        const auto marked = markedItems (build (files));
        ASSERT_EQ (marked.size(), 1u);
        EXPECT_EQ (marked[0].icon, "checked");
    }

    // Stepping tests reuse the menu fixture; the files from getPresetFiles follow menu id order,
    // user files first.
    struct Stepping : PresetMenu {};

    TEST_F (Stepping, nextAndPreviousRunThroughUserThenFactoryWithoutWrapping)
    {
        writeFiveFiles();
        const auto files = list.getPresetFiles();

        // Id 1 is User A, the first file overall, so there is nothing before it.
        list.presetChosenFromMenu (1, files, nullptr);
        EXPECT_FALSE (list.hasPreviousPreset());
        EXPECT_EQ (list.getPreviousPresetFile(), juce::File());
        EXPECT_TRUE (list.hasNextPreset());

        // From User C, the last user file, next crosses into the factory folder at Factory A.
        list.presetChosenFromMenu (3, files, nullptr);
        EXPECT_EQ (list.getNextPresetFile(), f1);
        list.loadNextPreset (nullptr);
        EXPECT_EQ (list.getLastFile(), f1);
        EXPECT_EQ (list.getCurrentPreset()->getStringAttribute ("presetName"), "Factory A");

        list.loadNextPreset (nullptr);
        EXPECT_EQ (list.getLastFile(), f2);
        EXPECT_FALSE (list.hasNextPreset());
        EXPECT_EQ (list.getNextPresetFile(), juce::File());
        // At Factory B, the end of the list, next does not wrap around and the last file stays
        // where it is.
        list.loadNextPreset (nullptr);
        EXPECT_EQ (list.getLastFile(), f2);

        list.loadPreviousPreset (nullptr);
        EXPECT_EQ (list.getLastFile(), f1);
        // previous crosses back from the first factory file to the last user file.
        list.loadPreviousPreset (nullptr);
        EXPECT_EQ (list.getLastFile(), u3);
    }

    TEST_F (Stepping, aLastFileOutsideTheFoldersHasNeitherNextNorPrevious)
    {
        writeFiveFiles();
        const auto elsewhere = writePreset (folders.root(), "elsewhere/x.xml", "X", {});
        // The single-entry array makes id 1 point at a file in neither the user nor the factory
        // folder; it loads, but it has no place in the order to step from.
        ASSERT_NE (list.presetChosenFromMenu (1, juce::StringArray (elsewhere.getFullPathName()), nullptr), nullptr);
        EXPECT_EQ (list.getLastFile(), elsewhere);
        EXPECT_FALSE (list.hasNextPreset());
        EXPECT_FALSE (list.hasPreviousPreset());
    }

    TEST_F (Stepping, theFactoryInitFileIsWhereSteppingStarts)
    {
        writeFiveFiles();
        // Before any choice there is no last file, so there is nothing to step to.
        EXPECT_FALSE (list.hasNextPreset());
        // Writing the factory init.xml makes it the last file without loading it, so there is
        // still no current preset.
        const auto init = writePreset (factory(), "init.xml", "Init", {});
        EXPECT_EQ (list.getLastFile(), init);
        EXPECT_TRUE (list.hasPreviousPreset());
        EXPECT_EQ (list.getPreviousPresetFile(), f2); // "init.xml" sorts after "b.xml"
        EXPECT_EQ (list.getCurrentPreset(), nullptr);
    }
}
