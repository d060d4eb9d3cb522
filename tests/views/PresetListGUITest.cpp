// The preset bar: its layout by width, the loads it starts as named undo steps, what it
// records nothing for, the snapshot button and menu, and what it takes when dropped on.
#include "PresetViewSupport.h"
#include "../toolkit/PaintSupport.h"

#include "model/AsyncFileChooser.h"
#include "model/AsyncMenu.h"
#include "model/OkCancelBox.h"
#include "model/SimpleTaggedItem.h"
#include "model/Translate.h"
#include "toolkit/IconButton.h"
#include "toolkit/TarnyLook.h"
#include "views/PresetListGUI.h"
#include "views/SnapshotListGUI.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
    using Bounds = juce::Rectangle<int>;
    using Mods = juce::ModifierKeys;

    /** Answers every menu at once with a fixed result and keeps the menu shown last. */
    struct MenuAnswer : AsyncMenu::Chooser
    {
        // Installs itself as the menu chooser and keeps the one it replaced. The destructor puts
        // that one back, so answers made in nested scopes unwind in reverse order.
        explicit MenuAnswer (int r) : result (r), previous (AsyncMenu::getChooser()) { AsyncMenu::setChooser (this); }
        ~MenuAnswer() override { AsyncMenu::setChooser (previous); }
        // Records the entries, counts the call and answers at once. The bar's callback therefore
        // runs before `show` returns, and the test can check the result on the next line.
        void show (const juce::PopupMenu& menu, const juce::PopupMenu::Options&, AsyncMenu::Callback onResult) override
        {
            shown = describeMenu (menu);
            ++count;
            onResult (result);
        }
        int result;
        AsyncMenu::Chooser* previous;
        std::vector<MenuEntry> shown;
        int count = 0;
    };

    // Fixture with three presets of the same product, each holding the full state with a distinct
    // gain. It also adds one preset of another product and one file that is not a preset, all in
    // the user folder.
    struct PresetBarTest : PresetViewFixture
    {
        PresetBarTest()
        {
            // Each file holds the whole state of the product.
            fileA = writePreset (user(), "a.xml", "a", { { "gain", "1" }, { "mode", "classic" } });
            fileB = writePreset (user(), "b.xml", "b", { { "gain", "2" }, { "mode", "classic" } });
            fileC = writePreset (user(), "c.xml", "c", { { "gain", "3" }, { "mode", "classic" } });
            // The last argument gives this preset another product's type, and it carries no "mode"
            // value.
            foreign = writePreset (user(), "other.xml", "other", { { "gain", "7" } }, "other-product");
            garbage = TemporaryDataFolders::write (user(), "notes.xml", "not a preset at all");
        }

        /** Puts the bar inside the window, as the toolbar does. */
        PresetListGUI& placed (int width = 400, int height = 28)
        {
            // Placing the bar in the window is what gives its loads an undo history. A bar outside
            // any window loads without recording, as the test without a history shows.
            window.addAndMakeVisible (bar);
            bar.setBounds (0, 0, width, height);
            return bar;
        }

        // The id must name an existing child: `findChildWithID` returns nullptr otherwise, and
        // this dereferences it.
        juce::Component& child (const juce::String& id) { return *bar.findChildWithID (id); }
        // A reference `dynamic_cast` throws std::bad_cast if the child is no Button, so a wrong id
        // fails loudly.
        juce::Button& button (const juce::String& id) { return dynamic_cast<juce::Button&> (child (id)); }

        /** Loads a file as the starting point, outside any undo step. */
        void start (const juce::File& file)
        {
            // Passing nullptr as the history keeps the load out of undo. Dispatching delivers the
            // list's change messages at once, so the bar shows the new name and button states
            // before the test looks.
            list.applyPreset (list.createPresetFromFile (file), nullptr, XmlAble::preset);
            list.dispatchPendingMessages();
        }

        void clickSnapshotButton (Mods mods)
        {
            // The event is built on the snapshot button but handed to the bar's own `mouseUp`,
            // which is where the bar reacts to presses on its children.
            auto& b = child ("SnapShotButton");
            bar.mouseUp (mouse (b, b, mods));
        }

        /** Carries the items in a drag of the editor. */
        void carry (std::initializer_list<DraggableObject*> objects)
        {
            // Starts a fresh shared drag holder. The items added here are what `describedAs
            // ("vexodndsource")` offers to `itemDropped` and the interest checks.
            auto* holder = TarnwellTreeItemDragAndDropComponent::beginNewDrag();
            for (auto* o : objects)
                holder->addItem (o);
        }

        juce::File fileA, fileB, fileC, foreign, garbage;
        PresetListGUI bar { &list };
    };

    //==============================================================================
    TEST_F (PresetBarTest, isBuiltWithItsIdsTooltipsAndTheListsName)
    {
        // Checks the bar's own id, then that each child exists under its id with a tooltip
        // translated from the "PresetList" section.
        EXPECT_EQ (bar.getComponentID(), "PresetListGUI");
        const std::pair<const char*, const char*> children[] = { { "PresetNext", "next" }, { "PresetPrev", "prev" },
                                                                 { "PresetLoad", "load" }, { "PresetSave", "save" },
                                                                 { "PresetBrowser", "choose" }, { "SnapShotButton", "snapshot" } };
        for (auto [id, key] : children)
        {
            ASSERT_NE (bar.findChildWithID (id), nullptr) << id;
            EXPECT_EQ (button (id).getTooltip(), Translate::getInstance()->getText ("PresetList", key)) << id;
        }
        // With no preset loaded yet, the name button shows a placeholder at full opacity.
        EXPECT_EQ (button ("PresetBrowser").getButtonText(), "(select e-tork preset)");
        EXPECT_EQ (child ("PresetBrowser").getAlpha(), 1.0f);
        // The snapshot button is the frontmost child.
        EXPECT_EQ (bar.getChildComponent (bar.getNumChildComponents() - 1), &child ("SnapShotButton"));
    }

    //==============================================================================
    struct LayoutCase
    {
        // Name used for the test instance.
        const char* name;
        int width, height;
        // False detaches the list from its preset source before layout.
        bool withSource;
        // How many snapshots exist before the bar is placed.
        int snapshots;
        // x and width of load, previous, name, next, save, snapshot list, snapshot button;
        // -1: hidden
        std::array<std::pair<int, int>, 7> expected;
    };

    struct PresetBarLayout : PresetBarTest,
                             ::testing::WithParamInterface<LayoutCase>
    {
    };

    // Builds the case's snapshots and source state, then places the bar. Each listed child is
    // compared with its expected x and width, and every visible child must lie inside the bar.
    TEST_P (PresetBarLayout, placesEachChildByTheBarsWidth)
    {
        const auto& c = GetParam();
        for (int i = 0; i < c.snapshots; ++i)
            snapshotWith (juce::String (i));
        if (! c.withSource)
        {
            // The source is cleared and the product stops listening. The change message then makes
            // the bar redo its layout without save and snapshot controls.
            list.setPresetSource (nullptr);
            list.removeListener (&product);
            list.sendChangeMessage();
        }
        placed (c.width, c.height);
        list.dispatchPendingMessages();   // the rows are rebuilt at the bar's height

        juce::Component* children[] = { &child ("PresetLoad"), &child ("PresetPrev"), &child ("PresetBrowser"),
                                         &child ("PresetNext"), &child ("PresetSave"), bar.getSnapshotList(),
                                         &child ("SnapShotButton") };
        for (size_t i = 0; i < 7; ++i)
        {
            const auto [x, w] = c.expected[i];
            auto* ch = children[i];
            // A hidden child passes if it is either invisible or zero wide.
            if (x < 0)
            {
                EXPECT_FALSE (ch->isVisible() && ch->getWidth() > 0) << "child " << i;
                continue;
            }
            EXPECT_TRUE (ch->isVisible()) << "child " << i;
            // Every shown child spans the bar's full height from y 0, and its width comes from the
            // case.
            EXPECT_EQ (ch->getBounds(), Bounds (x, 0, w, c.height)) << "child " << i;
        }

        // Nothing that shows sticks out of the bar.
        for (auto* ch : bar.getChildren())
        {
            const bool shows = ch->isVisible() && ch->getWidth() > 0;
            EXPECT_TRUE (! shows || bar.getLocalBounds().contains (ch->getBounds())) << ch->getComponentID() << " " << ch->getBounds().toString();
        }
    }

    // In "wide", the buttons are each as wide as the bar is high: load at 0, previous at 28, and
    // next, save and the snapshot button at 316, 344 and 372. Two snapshots take 56 pixels at 260,
    // and the name fills the 204 between 56 and 260. Widths 220 and 221 bracket where two
    // snapshots start to show: at 221 the name shrinks to 25, and at 220 the list hides and the
    // name takes 80. A bar 24 high gives 24-pixel buttons.
    INSTANTIATE_TEST_SUITE_P (Widths, PresetBarLayout, ::testing::Values (
        LayoutCase { "wide", 400, 28, true, 2,
                     {{ { 0, 28 }, { 28, 28 }, { 56, 204 }, { 316, 28 }, { 344, 28 }, { 260, 56 }, { 372, 28 } }} },
        LayoutCase { "justTooNarrowForSnapshots", 220, 28, true, 2,
                     {{ { 0, 28 }, { 28, 28 }, { 56, 80 }, { 136, 28 }, { 164, 28 }, { -1, 0 }, { 192, 28 } }} },
        LayoutCase { "justWideEnoughForSnapshots", 221, 28, true, 2,
                     {{ { 0, 28 }, { 28, 28 }, { 56, 25 }, { 137, 28 }, { 165, 28 }, { 81, 56 }, { 193, 28 } }} },
        LayoutCase { "moreSnapshotsThanFit", 260, 28, true, 6,
                     {{ { 0, 28 }, { 28, 28 }, { 56, 8 }, { 176, 28 }, { 204, 28 }, { 64, 112 }, { 232, 28 } }} },
        LayoutCase { "noSnapshots", 400, 24, true, 0,
                     {{ { 0, 24 }, { 24, 24 }, { 48, 280 }, { 328, 24 }, { 352, 24 }, { -1, 0 }, { 376, 24 } }} },
        LayoutCase { "withoutSource", 400, 28, false, 0,
                     {{ { 0, 28 }, { 28, 28 }, { 56, 316 }, { 372, 28 }, { -1, 0 }, { -1, 0 }, { -1, 0 } }} },
        LayoutCase { "narrowerThanTheButtons", 100, 28, true, 1,
                     {{ { 0, 28 }, { 28, 28 }, { -1, 0 }, { 56, 28 }, { -1, 0 }, { -1, 0 }, { -1, 0 } }} }),
        [] (const auto& info) { return std::string (info.param.name); });

    // A click aimed at ">" must land on ">" however many snapshots were taken meanwhile:
    // every button stays where it was as snapshots come, go and no longer all fit.
    struct KeptPlaces : PresetBarTest,
                        ::testing::WithParamInterface<int> {};

    // Takes snapshots 0 to 12 one at a time. After each one, the five buttons must keep the bounds
    // they had with none, and the shown snapshot list must never cover "next".
    TEST_P (KeptPlaces, everyButtonStaysPutAsSnapshotsComeAndGo)
    {
        placed (GetParam(), 28);
        std::vector<Bounds> first;
        for (int n = 0; n <= 12; ++n)
        {
            SCOPED_TRACE (n);
            // Delivers the change from the snapshot taken at the end of the previous pass, so this
            // pass checks the layout that follows it.
            list.dispatchPendingMessages();
            std::vector<Bounds> now;
            for (auto* id : { "PresetLoad", "PresetPrev", "PresetNext", "PresetSave", "SnapShotButton" })
                now.push_back (child (id).getBounds());
            if (n == 0)
                first = now;
            EXPECT_EQ (now, first);
            const auto shown = bar.getSnapshotList()->getBounds();
            EXPECT_TRUE (shown.isEmpty() || ! shown.intersects (child ("PresetNext").getBounds())) << shown.toString();
            snapshotWith (juce::String (n));
        }
        // After clearing, "next" is back where it began. Index 2 is its place in the id order
        // above.
        list.clearSnapshots();
        list.dispatchPendingMessages();
        EXPECT_EQ (child ("PresetNext").getBounds(), first[2]);
    }

    // 221 is the narrowest width at which the layout cases show snapshots.
    INSTANTIATE_TEST_SUITE_P (Widths, KeptPlaces, ::testing::Values (221, 400, 647));

    TEST_F (PresetBarTest, widensItsSnapshotsAgainAfterBeingNarrow)
    {
        // At 200 pixels one snapshot gets no room. Resizing alone, with no dispatch, must lay the
        // list and its single item out again at 28.
        snapshotWith ("1");
        placed (200, 28);
        list.dispatchPendingMessages();
        EXPECT_EQ (bar.getSnapshotList()->getWidth(), 0);

        bar.setSize (400, 28);
        EXPECT_EQ (bar.getSnapshotList()->getWidth(), 28);
        EXPECT_EQ (bar.getSnapshotList()->getItem (0)->getWidth(), 28);
    }

    TEST_F (PresetBarTest, followsTheListsPositionNameAndState)
    {
        placed();
        // At the first file there is no previous one, so "previous" is disabled and dimmed to
        // about 0.3 opacity.
        start (fileA);
        EXPECT_EQ (button ("PresetBrowser").getButtonText(), "a");
        EXPECT_FALSE (button ("PresetPrev").isEnabled());
        EXPECT_NEAR (child ("PresetPrev").getAlpha(), 0.3f, 0.01f);
        EXPECT_TRUE (button ("PresetNext").isEnabled());
        EXPECT_EQ (child ("PresetBrowser").getAlpha(), 1.0f);

        // At the last file there is no next one: no wrap-around.
        start (fileC);
        EXPECT_FALSE (button ("PresetNext").isEnabled());
        EXPECT_NEAR (child ("PresetNext").getAlpha(), 0.3f, 0.01f);
        EXPECT_TRUE (button ("PresetPrev").isEnabled());

        // A changed state dims the name.
        product.state["gain"] = "5";
        list.changeListenerCallback (nullptr);
        list.dispatchPendingMessages();
        EXPECT_NEAR (child ("PresetBrowser").getAlpha(), 0.5f, 0.01f);
    }

    //==============================================================================
    enum class Action { next, previous, menu, chooser, dropItem, dropFile, snapshotMenu };

    struct LoadCase
    {
        const char* name;
        Action action;
        const char* transaction;
        const char* gainAfter;
    };

    struct PresetBarLoads : PresetBarTest,
                            ::testing::WithParamInterface<LoadCase>
    {
        // Loads by one route. Each scoped answer lives only inside its own case braces, so the
        // replaced chooser or menu is restored before the result is checked.
        void act (Action action)
        {
            switch (action)
            {
                case Action::next:     bar.buttonClicked (&button ("PresetNext")); break;
                case Action::previous: bar.buttonClicked (&button ("PresetPrev")); break;
                case Action::menu:
                {
                    // The menu lists the user's files a, b, c: a is the first.
                    AsyncMenu::ScopedChoice choice (1);
                    bar.buttonClicked (&button ("PresetBrowser"));
                    break;
                }
                case Action::chooser:
                {
                    // The chooser answers with file c. The bar must ask exactly once, titled "open
                    // preset", starting in the user folder, with no file patterns.
                    AsyncFileChooser::ScopedAnswer answer (fileC);
                    bar.buttonClicked (&button ("PresetLoad"));
                    ASSERT_EQ (answer.requests.size(), 1u);
                    EXPECT_EQ (answer.requests[0].title, "open preset");
                    EXPECT_EQ (answer.requests[0].initial, list.getUserFolder());
                    EXPECT_TRUE (answer.requests[0].patterns.isEmpty());
                    break;
                }
                case Action::dropItem:
                    // Drops item c at (100, 10) as a drag from the editor.
                    carry ({ &itemC });
                    bar.itemDropped (describedAs ("vexodndsource", { 100, 10 }));
                    break;
                case Action::dropFile:
                    bar.filesDropped ({ fileC.getFullPathName() }, 100, 10);
                    break;
                case Action::snapshotMenu:
                {
                    // Menu id 1 names the first snapshot, the one the test below takes with gain
                    // 3.
                    MenuAnswer answer (1);
                    clickSnapshotButton (Mods::rightButtonModifier);
                    break;
                }
            }
        }

        SimpleTaggedItem itemC { fileC, "E-Tork", "c" };
    };

    // Snapshot at gain 3, then file b (gain 2) as the starting point, then "mode" set to a value
    // no preset holds. Each route must load in one named undo step. Undo must bring back the exact
    // prior state, including "clean", and redo must apply the load again.
    TEST_P (PresetBarLoads, isOneNamedUndoStepThatUndoRestores)
    {
        const auto& c = GetParam();
        placed();
        product.state["gain"] = "3";
        list.takeSnapshot();
        start (fileB);
        product.state["mode"] = "clean";   // a value the presets leave alone
        const auto before = product.state;
        // The start used no history, so nothing is undoable before the action.
        ASSERT_FALSE (window.history.canUndo());

        act (c.action);
        EXPECT_EQ (product.state["gain"], c.gainAfter);
        // Buttons, menu and chooser record "change preset", drops record "load preset" and the
        // snapshot menu records "load snapshot".
        EXPECT_EQ (window.history.getUndoDescription(), c.transaction);

        ASSERT_TRUE (window.history.undo());
        EXPECT_EQ (product.state, before);
        // Only one step was recorded: after a single undo nothing is left.
        EXPECT_FALSE (window.history.canUndo());

        ASSERT_TRUE (window.history.redo());
        EXPECT_EQ (product.state["gain"], c.gainAfter);
    }

    // From b, next gives c (gain 3) and previous gives a (gain 1). The menu picks a, while the
    // chooser and both drops give c, and the snapshot gives back gain 3.
    INSTANTIATE_TEST_SUITE_P (Actions, PresetBarLoads, ::testing::Values (
        LoadCase { "next",         Action::next,         "change preset", "3" },
        LoadCase { "previous",     Action::previous,     "change preset", "1" },
        LoadCase { "menu",         Action::menu,         "change preset", "1" },
        LoadCase { "chooser",      Action::chooser,      "change preset", "3" },
        LoadCase { "dropItem",     Action::dropItem,     "load preset",   "3" },
        LoadCase { "dropFile",     Action::dropFile,     "load preset",   "3" },
        LoadCase { "snapshotMenu", Action::snapshotMenu, "load snapshot", "3" }),
        [] (const auto& info) { return std::string (info.param.name); });

    // The bar stays outside any window, so there is no history. Each load applies at once, and the
    // product never receives a history.
    TEST_F (PresetBarTest, withoutAHistoryLoadsApplyAtOnceUnrecorded)
    {
        start (fileA);   // the bar is in no window
        bar.buttonClicked (&button ("PresetNext"));
        EXPECT_EQ (product.state["gain"], "2");

        AsyncFileChooser::ScopedAnswer answer (fileC);
        bar.buttonClicked (&button ("PresetLoad"));
        EXPECT_EQ (product.state["gain"], "3");

        // Previous from c gives b. The position follows the file the chooser loaded, not the
        // earlier a or b.
        bar.buttonClicked (&button ("PresetPrev"));
        EXPECT_EQ (product.state["gain"], "2");
        EXPECT_EQ (product.lastHistory, nullptr);
    }

    //==============================================================================
    struct RefusedFile
    {
        const char* name;
        const char* fileName;   // below the user folder
        const char* content;    // null: the name is a folder
    };

    struct PresetBarRefusal : PresetBarTest,
                              ::testing::WithParamInterface<RefusedFile>
    {
    };

    TEST_P (PresetBarRefusal, saysAChosenFileHoldsNoPresetAndChangesNothing)
    {
        const auto& c = GetParam();
        placed();
        start (fileA);
        auto file = user().getChildFile (c.fileName);
        // A null content means the name becomes a folder, not a file.
        if (c.content != nullptr)
            file = TemporaryDataFolders::write (user(), c.fileName, c.content);
        else
            file.createDirectory();

        // Collects titles and messages and answers every box with true.
        const OkCancelBox::ScopedAnswer told (true);
        AsyncFileChooser::ScopedAnswer answer (file);
        bar.buttonClicked (&button ("PresetLoad"));

        // One message, titled like the chooser, naming the file. The state, the load count (only
        // the start), the current file and the undo history stay as they were.
        ASSERT_EQ (told.messages.size(), 1);
        EXPECT_EQ (told.titles[0], "open preset");
        EXPECT_EQ (told.messages[0], "\"" + file.getFileName() + "\" holds no e-tork preset. nothing was changed.");
        EXPECT_EQ (product.state["gain"], "1");
        EXPECT_EQ (product.loads, 1);
        EXPECT_EQ (list.getCurrentPreset()->getFile(), fileA);
        EXPECT_FALSE (window.history.canUndo());
    }

    // Covers a preset typed for another product, text that is not XML, an empty file, raw bytes,
    // unrelated XML, a preset cut off mid-element, another product's export and a folder.
    INSTANTIATE_TEST_SUITE_P (Files, PresetBarRefusal, ::testing::Values (
        RefusedFile { "anotherProductsPreset", "theirs.xml",   "<preset type=\"other-product\" gain=\"9\"/>" },
        RefusedFile { "textThatIsNoXml",       "notes.xml",    "not a preset at all" },
        RefusedFile { "emptyFile",             "empty.xml",    "" },
        RefusedFile { "binary",                "noise.xml",    "\x01\x02\x03\x7f" },
        RefusedFile { "anyOtherXml",           "page.xml",     "<html><body gain=\"9\"/></html>" },
        RefusedFile { "presetCutShort",        "cut.xml",      "<preset type=\"e-tork\" gain=\"9\"><snapshots>" },
        RefusedFile { "anotherProductsExport", "theirs.xml",   "<other-product><multifxproduct gain=\"9\"/></other-product>" },
        RefusedFile { "folder",                "folder.xml",   nullptr }),
        [] (const auto& info) { return std::string (info.param.name); });

    // "open preset" starts in a folder that exists, with nothing typed in as a file name: the
    // presets folder, made where it is missing, else the nearest folder above it.
    struct OpenStart
    {
        const char* name;
        const char* blocker;      // a file put in the place of this folder below the data folder; empty: none
        const char* startsIn;     // below the data folder; empty: the presets folder
    };

    struct PresetBarOpenStart : PresetBarTest, ::testing::WithParamInterface<OpenStart> {};

    // The presets folder is deleted. An optional file then blocks its name, so the chooser must
    // start in the recreated folder, or, when that cannot be made, in the data folder itself ("."
    // names it).
    TEST_P (PresetBarOpenStart, isAnExistingFolder)
    {
        const auto& c = GetParam();
        ASSERT_TRUE (folders.user().getChildFile ("e-tork").deleteRecursively());   // a fresh home
        if (juce::String (c.blocker).isNotEmpty())
            TemporaryDataFolders::write (folders.user(), c.blocker, "in the way");

        // An empty file as the answer acts as a cancelled chooser.
        AsyncFileChooser::ScopedAnswer cancelled ({});
        bar.buttonClicked (&button ("PresetLoad"));

        ASSERT_EQ (cancelled.requests.size(), 1u);
        const auto expected = juce::String (c.startsIn).isEmpty() ? user() : folders.user().getChildFile (c.startsIn);
        EXPECT_EQ (cancelled.requests[0].initial, expected);
        EXPECT_TRUE (cancelled.requests[0].initial.isDirectory());
    }

    INSTANTIATE_TEST_SUITE_P (Files, PresetBarOpenStart, ::testing::Values (
        OpenStart { "presetsFolderMissing", "",       "" },
        OpenStart { "cannotBeMade",         "e-tork", "." }),
        [] (const auto& info) { return std::string (info.param.name); });

    // Cancelling the chooser shows no message box, keeps file a loaded and records no undo step.
    TEST_F (PresetBarTest, aCancelledChooserChangesNothingAndSaysNothing)
    {
        placed();
        start (fileA);
        const OkCancelBox::ScopedAnswer told (true);
        AsyncFileChooser::ScopedAnswer cancelled ({});
        bar.buttonClicked (&button ("PresetLoad"));

        EXPECT_TRUE (told.messages.isEmpty());
        EXPECT_EQ (product.state["gain"], "1");
        EXPECT_FALSE (window.history.canUndo());
    }

    // Menu result 0 means dismissed: file a stays loaded and no undo step is recorded.
    TEST_F (PresetBarTest, aDismissedMenuChangesNothing)
    {
        placed();
        start (fileA);
        AsyncMenu::ScopedChoice none (0);
        bar.buttonClicked (&button ("PresetBrowser"));
        EXPECT_EQ (product.state["gain"], "1");
        EXPECT_FALSE (window.history.canUndo());
    }

    //==============================================================================
    TEST_F (PresetBarTest, savingAndSnapshotsRecordNothing)
    {
        // Saving through the chooser writes the file and makes it the current preset, yet no undo
        // step is recorded.
        placed();
        const auto written = user().getChildFile ("mine.xml");
        {
            // The inner braces restore the previous chooser before the snapshot clicks.
            AsyncFileChooser::ScopedAnswer answer (written);
            bar.buttonClicked (&button ("PresetSave"));
        }
        EXPECT_TRUE (written.existsAsFile());
        EXPECT_EQ (list.getCurrentPreset()->getFile(), written);

        // A left click takes a snapshot, and left with alt takes one too, so there are two.
        clickSnapshotButton (Mods::leftButtonModifier);
        clickSnapshotButton (Mods (Mods::leftButtonModifier | Mods::altModifier));   // alt changes nothing here
        EXPECT_EQ (list.getNumSnapshots(), 2);

        {
            // Right with alt opens the delete menu, where id 1 deletes the first snapshot. Ctrl
            // with left opens the menu whose clear item empties the list. Neither records an undo
            // step.
            MenuAnswer deleteFirst (1);
            clickSnapshotButton (Mods (Mods::rightButtonModifier | Mods::altModifier));
        }
        EXPECT_EQ (list.getNumSnapshots(), 1);
        {
            MenuAnswer clear (PresetListGUI::clearItemId);
            clickSnapshotButton (Mods (Mods::leftButtonModifier | Mods::ctrlModifier));
        }
        EXPECT_EQ (list.getNumSnapshots(), 0);
        EXPECT_FALSE (window.history.canUndo());
    }

    TEST_F (PresetBarTest, theSnapshotMenuListsTheNewestFirstThenClear)
    {
        placed();
        {
            // Without snapshots, only "clear" (a menu starts with no separator).
            MenuAnswer none (0);
            // With no snapshots, the menu holds only the clear item.
            clickSnapshotButton (Mods::rightButtonModifier);
            ASSERT_EQ (none.shown.size(), 1u);
            EXPECT_EQ (none.shown[0].text, "clear");
            EXPECT_EQ (none.shown[0].id, PresetListGUI::clearItemId);
        }

        for (auto gain : { "1", "2", "3" })
            snapshotWith (gain);
        // Gain 4 matches none of the three snapshots.
        product.state["gain"] = "4";

        MenuAnswer menu (0);
        clickSnapshotButton (Mods::rightButtonModifier);
        // Three snapshots newest first, then a separator and "clear" make five entries. Each
        // snapshot entry reads "n. " followed by that snapshot's time and shows the snapshot icon.
        ASSERT_EQ (menu.shown.size(), 5u);
        const int ids[] = { 3, 2, 1 };
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ (menu.shown[(size_t) i].id, ids[i]);
            EXPECT_TRUE (menu.shown[(size_t) i].text.startsWith (juce::String (ids[i]) + ". "));
            EXPECT_TRUE (menu.shown[(size_t) i].text.endsWith (list.getSnapshot (ids[i] - 1)->getStringAttribute ("time")));
            EXPECT_EQ (menu.shown[(size_t) i].icon, "snapshot");
        }
        EXPECT_EQ (menu.shown[4].text, "clear");
        EXPECT_EQ (menu.shown[4].icon, "");

        MenuAnswer deleting (0);
        // With alt, the entries show the delete icon. Answering 0 dismisses the menu, so all three
        // snapshots remain.
        clickSnapshotButton (Mods (Mods::rightButtonModifier | Mods::altModifier));
        EXPECT_EQ (deleting.shown[0].icon, "delete");
        EXPECT_EQ (list.getNumSnapshots(), 3);   // dismissed
    }

    TEST_F (PresetBarTest, theSnapshotMenuTicksTheSnapshotEqualToTheCurrentPreset)
    {
        placed();
        snapshotWith ("1");
        snapshotWith ("2");
        snapshotWith ("3");
        // A file of the whole state of the second snapshot, under its own name.
        start (writePreset (user(), "full.xml", "full", { { "gain", "2" }, { "mode", "classic" } }));

        // Never calls the menu's callback, so nothing loads. It only collects the ids of ticked
        // items.
        struct Ticks : AsyncMenu::Chooser
        {
            Ticks() : previous (AsyncMenu::getChooser()) { AsyncMenu::setChooser (this); }
            ~Ticks() override { AsyncMenu::setChooser (previous); }
            void show (const juce::PopupMenu& menu, const juce::PopupMenu::Options&, AsyncMenu::Callback) override
            {
                for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                    if (it.getItem().isTicked)
                        ticked.push_back (it.getItem().itemID);
            }
            AsyncMenu::Chooser* previous;
            std::vector<int> ticked;
        } ticks;
        // Ctrl with no mouse button also opens the snapshot menu.
        clickSnapshotButton (Mods::ctrlModifier);
        // The second snapshot (gain 2) equals full.xml's state, so only id 2 is ticked, although
        // the file has its own name.
        EXPECT_EQ (ticks.ticked, std::vector<int> { 2 });
    }

    // A release on the name button and one on the bar itself take nothing. So does a release on
    // the snapshot button seven pixels from where the press began, which counts as a drag.
    TEST_F (PresetBarTest, onlyAPressThatBeganOnTheSnapshotButtonActsAndNoDragDoes)
    {
        placed();
        auto& name = child ("PresetBrowser");
        bar.mouseUp (mouse (name, name));
        bar.mouseUp (mouse (bar, bar));
        auto& snapshot = child ("SnapShotButton");
        bar.mouseUp (mouse (snapshot, snapshot, Mods::leftButtonModifier, { 9, 3 }, { 2, 3 }));
        EXPECT_EQ (list.getNumSnapshots(), 0);
    }

    //==============================================================================
    TEST_F (PresetBarTest, aDragOfOnePixelCarriesTheListAndTheHistory)
    {
        placed();
        // The history is cleared first, so the later check shows the bar set it.
        auto* holder = TarnwellTreeItemDragAndDropComponent::beginNewDrag();
        holder->setHistory (nullptr);

        auto& name = child ("PresetBrowser");
        // No movement since the press: nothing is carried.
        bar.mouseDrag (mouse (name, name, Mods::leftButtonModifier, { 5, 5 }, { 5, 5 }));
        EXPECT_TRUE (holder->getDraggedObjects().isEmpty());

        // One pixel is enough. The list itself is carried together with the window's history and
        // the shift key.
        bar.mouseDrag (mouse (name, name, Mods (Mods::leftButtonModifier | Mods::shiftModifier), { 6, 5 }, { 5, 5 }));
        ASSERT_EQ (holder->getDraggedObjects().size(), 1);
        EXPECT_EQ (holder->getDraggedObjects()[0], static_cast<DraggableObject*> (&list));
        EXPECT_EQ (holder->getHistory(), &window.history);
        EXPECT_TRUE (holder->getModifierKeys().isShiftDown());
        // The drag holds the size of one icon.
        EXPECT_EQ (holder->getWidth(), TarnyLook::unitSize);
    }

    //==============================================================================
    enum class Offer { item, files, description };

    struct InterestCase
    {
        const char* name;
        Offer offer;
        // Only read for Offer::description.
        const char* description;   // for Offer::description
        int what;                  // which item or files (see offered())
        // What `acceptsTreeItems` returns on the target.
        bool treeItems;
        bool interested;
    };

    /** A bar that can refuse tree items. */
    struct RefusingBar : PresetListGUI
    {
        using PresetListGUI::PresetListGUI;
        // Lets a case switch tree items off while every other check stays as in PresetListGUI.
        bool acceptsTreeItems() override { return treeItems; }
        bool treeItems = true;
    };

    struct PresetBarInterest : PresetBarTest,
                               ::testing::WithParamInterface<InterestCase>
    {
    };

    TEST_P (PresetBarInterest, takesOnlyPresetsOfThisProduct)
    {
        const auto& c = GetParam();
        // The target is never placed, so interest must not depend on a window.
        RefusingBar target (&list);
        target.treeItems = c.treeItems;

        SimpleTaggedItem ours (fileA, "e-tork", "a");
        SimpleTaggedItem oursInAnotherFile (foreign, "e-tork", "other");
        SimpleTaggedItem oursNoPreset (garbage, "e-tork", "notes");
        SimpleTaggedItem anotherTag (fileA, "noise", "a");
        // Indices 0 to 4: a true preset item, an item on another product's preset, an item on a
        // file that is not a preset, an item with another tag, and the list itself.
        DraggableObject* items[] = { &ours, &oursInAnotherFile, &oursNoPreset, &anotherTag, &list };
        // Indices 0 to 5: file a, the foreign preset, the non-preset file, the user folder, the
        // non-preset file followed by file a, and a relative path.
        const juce::StringArray files[] = { { fileA.getFullPathName() }, { foreign.getFullPathName() },
                                            { garbage.getFullPathName() }, { user().getFullPathName() },
                                            { garbage.getFullPathName(), fileA.getFullPathName() },
                                            { "relative/a.xml" } };

        switch (c.offer)
        {
            case Offer::item:
                carry ({ items[c.what] });
                EXPECT_EQ (target.isInterestedInDragSource (describedAs ("vexodndsource")), c.interested);
                break;
            case Offer::files:
                EXPECT_EQ (target.isInterestedInFileDrag (files[c.what]), c.interested);
                break;
            case Offer::description:
                carry ({ &ours });
                EXPECT_EQ (target.isInterestedInDragSource (describedAs (c.description)), c.interested);
                break;
        }
    }

    // One preset among several files is enough to accept the drag. A relative path and the list's
    // own item are refused. Descriptions other than "vexodndsource" and "tarnytreeitem" are
    // refused, and tree items only count while `acceptsTreeItems` is true.
    INSTANTIATE_TEST_SUITE_P (Offers, PresetBarInterest, ::testing::Values (
        InterestCase { "presetItem",                   Offer::item,        "", 0, true,  true },
        InterestCase { "itemOfAnotherProductsPreset",  Offer::item,        "", 1, true,  false },
        InterestCase { "itemOfANonPresetFile",         Offer::item,        "", 2, true,  false },
        InterestCase { "itemWithAnotherTag",           Offer::item,        "", 3, true,  false },
        InterestCase { "thePresetListItself",          Offer::item,        "", 4, true,  false },
        InterestCase { "presetFile",                   Offer::files,       "", 0, true,  true },
        InterestCase { "anotherProductsPresetFile",    Offer::files,       "", 1, true,  false },
        InterestCase { "nonPresetFile",                Offer::files,       "", 2, true,  false },
        InterestCase { "folder",                       Offer::files,       "", 3, true,  false },
        InterestCase { "presetAmongOtherFiles",        Offer::files,       "", 4, true,  true },
        InterestCase { "relativePath",                 Offer::files,       "", 5, true,  false },
        InterestCase { "objectDescription",            Offer::description, "vexodndobject", 0, true, false },
        InterestCase { "browserFiles",                 Offer::description, "browserfiles",  0, true, false },
        InterestCase { "treeItem",                     Offer::description, "tarnytreeitem", 0, true, true },
        InterestCase { "treeItemRefused",              Offer::description, "tarnytreeitem", 0, false, false }),
        [] (const auto& info) { return std::string (info.param.name); });

    TEST_F (PresetBarTest, aDropThatIsNoPresetOfThisProductChangesNothing)
    {
        placed();
        start (fileA);
        const auto before = product.state;

        // Drops a foreign preset, a non-preset file and a folder, then a foreign preset under this
        // product's tag together with the list, under both drag descriptions. Nothing loads: the
        // load count stays at the one start.
        bar.filesDropped ({ foreign.getFullPathName(), garbage.getFullPathName(), user().getFullPathName() }, 5, 5);
        SimpleTaggedItem disguised (foreign, "e-tork", "other");
        carry ({ &disguised, &list });
        bar.itemDropped (describedAs ("vexodndsource"));
        bar.itemDropped (describedAs ("tarnytreeitem"));

        EXPECT_EQ (product.state, before);
        EXPECT_EQ (list.getCurrentPreset()->getFile(), fileA);
        EXPECT_FALSE (window.history.canUndo());
        EXPECT_EQ (product.loads, 1);
    }

    TEST_F (PresetBarTest, ofSeveralDroppedFilesTheFirstPresetLoads)
    {
        placed();
        // The non-preset file is skipped and b loads, although c follows it.
        bar.filesDropped ({ garbage.getFullPathName(), fileB.getFullPathName(), fileC.getFullPathName() }, 5, 5);
        EXPECT_EQ (product.state["gain"], "2");
        EXPECT_EQ (list.getCurrentPreset()->getFile(), fileB);
    }

    //==============================================================================
    juce::Image paintOf (juce::Component& c) { return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f); }

    // At the probe, a wanted drag overlays the accent colour at about a third. Under the pointer
    // it rises to two thirds, and an unwanted drag overlays the shade colour. Once the drag ends
    // the pixel matches the plain paint exactly. Each comparison allows a difference of 3.
    TEST_F (PresetBarTest, aWantedDragTintsTheBarMoreUnderThePointerAnUnwantedOneVeilsIt)
    {
        placed();
        const juce::Point<int> probe (150, 14);   // on the name button
        const auto plain = paintOf (bar).getPixelAt (probe.x, probe.y);

        SimpleTaggedItem ours (fileA, "e-tork", "a");
        carry ({ &ours });
        bar.dragStarted (describedAs ("vexodndsource"));
        ASSERT_TRUE (bar.isInterestedInDrag());
        auto pixel = paintOf (bar).getPixelAt (probe.x, probe.y);
        EXPECT_TRUE (paint::near (pixel, plain.overlaidWith (TarnyLook::accentColour.withAlpha (0.333f)), 3)) << pixel.toString();

        bar.itemDragMove (describedAs ("vexodndsource", probe));
        pixel = paintOf (bar).getPixelAt (probe.x, probe.y);
        EXPECT_TRUE (paint::near (pixel, plain.overlaidWith (TarnyLook::accentColour.withAlpha (0.666f)), 3)) << pixel.toString();

        carry ({ &list });
        bar.dragStarted (describedAs ("vexodndsource"));
        pixel = paintOf (bar).getPixelAt (probe.x, probe.y);
        EXPECT_TRUE (paint::near (pixel, plain.overlaidWith (TarnyLook::shadeColour), 3)) << pixel.toString();

        bar.dragEnded();
        EXPECT_EQ (paintOf (bar).getPixelAt (probe.x, probe.y), plain);
    }

    //==============================================================================
    TEST_F (PresetBarTest, outlivesItsListAndItsHistory)
    {
        // A bar on its own list inside its own DragWindow, which serves as its history.
        auto other = std::make_unique<PresetList<Preset>> (product);
        auto history = std::make_unique<DragWindow>();
        PresetListGUI orphan (other.get());
        history->addAndMakeVisible (orphan);
        orphan.setBounds (0, 0, 400, 28);
        auto& next = *orphan.findChildWithID ("PresetNext");

        // The list and then the history are destroyed while the bar lives on. Every call that
        // follows must return without acting, and the bar must refuse file drags.
        other.reset();
        history->removeChildComponent (&orphan);
        history.reset();

        orphan.changeListenerCallback (nullptr);
        for (const auto* id : { "PresetNext", "PresetPrev", "PresetLoad", "PresetSave", "PresetBrowser" })
            orphan.buttonClicked (dynamic_cast<juce::Button*> (orphan.findChildWithID (id)));
        auto& snapshot = *orphan.findChildWithID ("SnapShotButton");
        orphan.mouseUp (mouse (snapshot, snapshot));
        orphan.mouseDrag (mouse (next, next, Mods::leftButtonModifier, { 9, 9 }, { 1, 1 }));
        orphan.filesDropped ({ fileA.getFullPathName() }, 1, 1);
        EXPECT_FALSE (orphan.isInterestedInFileDrag ({ fileA.getFullPathName() }));

        // Placed under another history, it follows that one.
        window.addAndMakeVisible (orphan);
        // Gain is unchanged at "0", so none of the clicks or the dropped file a loaded anything,
        // even once the bar sits under a live history.
        EXPECT_EQ (product.state["gain"], "0");
    }
}
