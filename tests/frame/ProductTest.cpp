/*
 * Tests for the product layer of the frame. Each test attaches a TestProduct to a VEXOFrame inside
 * temporary data folders, then checks how a config.xml in the common folder decides OpenGL and the
 * global settings rows. It also covers help texts and the help delay, how presets are written and
 * applied, and the default-state file in the user folder. Products are made with new and handed to
 * the frame. Saving over an existing default asks through AsyncMenu, and the tests decide the
 * answer with AsyncMenu::ScopedChoice or with a chooser of their own.
 */
#include "FrameTestSupport.h"
#include "TemporaryDataFolders.h"

#include "model/AsyncMenu.h"
#include "model/Preset.h"
#include "model/PresetList.h"
#include "model/SimpleParameter.h"
#include "model/Translate.h"
#include "views/FrameToolbar.h"
#include "views/ParameterSourceGUI.h"
#include "views/StatusBar.h"

#include <gtest/gtest.h>

namespace
{
    // The rows handed back are put into an OwnedArray, so they are deleted when this returns; only
    // their ids, copied into the result first, outlive them.
    juce::StringArray rowIds (juce::Array<juce::PropertyComponent*> rows)
    {
        juce::OwnedArray<juce::PropertyComponent> owned;
        juce::StringArray result;
        for (auto* row : rows)
        {
            owned.add (row);
            result.add (row->getComponentID());
        }
        return result;
    }

    //==============================================================================
    struct ConfigCase
    {
        // Names the instantiated test.
        const char* label;
        const char* configText;   // null: no config.xml
        // True when the product ends up with a non-null configuration.
        bool parsed;
        // Whether the OpenGL setting is on once the product is built.
        bool openGLOn;
        // Whether "OpenGL" is appended after the six fixed rows.
        bool openGLRowShown;
    };

    struct ConfigFile : ::testing::TestWithParam<ConfigCase> {};

    // The config file is written before the product exists, because the product reads it while it
    // is being constructed.
    TEST_P (ConfigFile, decidesTheStartOfOpenGLAndWhetherItIsOffered)
    {
        TemporaryDataFolders folders;
        const auto& c = GetParam();
        // A null text writes no file at all, which differs from the "empty" case: that case writes
        // a zero-length file that fails to parse.
        if (c.configText != nullptr)
            TemporaryDataFolders::write (folders.common(), "config.xml", c.configText);

        VEXOFrame frame;
        auto* product = new TestProduct (frame);

        EXPECT_EQ (product->getOpenGL().isOn(), c.openGLOn);
        EXPECT_EQ (product->getConfiguration() != nullptr, c.parsed);

        // The six rows are always present and in this order; OpenGL can only come last.
        juce::StringArray expected { "Power", "SaveDefault", "ResetState", "ExportState", "ShowHelp", "HelpDelay" };
        if (c.openGLRowShown)
            expected.add ("OpenGL");
        EXPECT_EQ (rowIds (product->getGlobalSettingsComponents()), expected);
    }

    // Only an explicit openGL="0" hides the row. A missing file, a missing attribute, non-XML text
    // or an empty file all leave OpenGL off but still offered. Both "1" and "true" switch it on.
    INSTANTIATE_TEST_SUITE_P (Product, ConfigFile, ::testing::Values (
        ConfigCase { "noFile", nullptr, false, false, true },
        ConfigCase { "switchedOn", R"(<config openGL="1"/>)", true, true, true },
        ConfigCase { "switchedOnAsText", R"(<config openGL="true"/>)", true, true, true },
        ConfigCase { "switchedOffAndHidden", R"(<config openGL="0"/>)", true, false, false },
        ConfigCase { "withoutTheAttribute", R"(<config other="1"/>)", true, false, true },
        ConfigCase { "notXml", "openGL=1", false, false, true },
        ConfigCase { "empty", "", false, false, true }),
        [] (const auto& info) { return std::string (info.param.label); });

    // A directory named config.xml is not parsed, so the product has no configuration and OpenGL
    // stays off.
    TEST (ProductConfig, aConfigPathThatIsNoRegularFileIsNotRead)
    {
        TemporaryDataFolders folders;
        folders.common().getChildFile ("config.xml").createDirectory();
        VEXOFrame frame;
        auto* product = new TestProduct (frame);
        EXPECT_EQ (product->getConfiguration(), nullptr);
        EXPECT_FALSE (product->getOpenGL().isOn());
    }

    //==============================================================================
    struct ProductTest : ::testing::Test
    {
        // Members are built in declaration order, so the folders exist before the frame and
        // product resolve their paths. They are also destroyed after the frame.
        TemporaryDataFolders folders;
        VEXOFrame frame;
        TestProduct* product = new TestProduct (frame);   // owned by the frame
    };

    TEST_F (ProductTest, isNamedAttachedAndHoldsItsGlobalSettings)
    {
        EXPECT_EQ (product->getName(), "e-tork");
        EXPECT_EQ (frame.getProduct(), product);
        EXPECT_EQ (product->getFrame(), &frame);
        EXPECT_FLOAT_EQ (product->getVersion(), 1.9f);

        auto& delay = product->getHelpDelay();
        EXPECT_EQ (delay.getName(), "helpDelay");
        EXPECT_EQ (delay.getLabel(), "help delay");
        EXPECT_DOUBLE_EQ (delay.getMinimum(), 0.0);
        EXPECT_DOUBLE_EQ (delay.getMaximum(), 2.0);
        // The delay is held in seconds, so 0.2 reads back as 200 ms just below.
        EXPECT_DOUBLE_EQ (delay.getValue(), 0.2);
        EXPECT_EQ (product->getHelpDelayMs(), 200);
        EXPECT_EQ (product->getOpenGL().getLabel(), "openGL");

        EXPECT_EQ (product->getUIState().getTagName(), "uistate");
        EXPECT_EQ (product->getUIState().getNumAttributes() + product->getUIState().getNumChildElements(), 0);

        EXPECT_EQ (product->getProductDataFolder(), folders.common().getChildFile ("e-tork"));
        // Building the product computes its data folder under the common folder but does not
        // create it.
        EXPECT_FALSE (product->getProductDataFolder().exists());
        // A plain product has no preset list; ProductWithPresets below overrides this.
        EXPECT_EQ (product->getPresetList(), nullptr);
        EXPECT_EQ (product->getNumParameters(), 0);
        EXPECT_EQ (product->getParameter (0), nullptr);
        EXPECT_FALSE (product->hasSkin());
        EXPECT_TRUE (product->getEditorSize().isEmpty());
        EXPECT_EQ (product->getGlobalSettingsName(), "global settings");
        EXPECT_EQ (product->getPropertySectionTitle(), "global settings");
    }

    TEST_F (ProductTest, helpTextsComeFromTheProductsTextTableOrShowMarkers)
    {
        // Without a text table, the help text is a marker built from the section and the key.
        EXPECT_EQ (product->getHelpDelay().getHelpText(), "!! shared.helpDelay !!");

        // The table lives in the product's data folder. A second product is built after writing
        // it, since texts are looked up when a product is constructed.
        TemporaryDataFolders::write (folders.common(), "e-tork/" + juce::String (Translate::fileName),
                                     R"({ "shared": { "helpDelay": "wait before help", "openGL": "draw with OpenGL" } })");
        VEXOFrame other;
        auto* withTable = new TestProduct (other);
        EXPECT_EQ (withTable->getHelpDelay().getHelpText(), "wait before help");
        EXPECT_EQ (withTable->getOpenGL().getHelpText(), "draw with OpenGL");
        // Translate is a single shared instance, so its table is cleared to keep these texts from
        // reaching later tests.
        Translate::getInstance()->setTable ({});
    }

    struct DelayCase
    {
        const char* label;
        const char* stored;
        int milliseconds;
    };

    struct HelpDelay : ::testing::TestWithParam<DelayCase> {};

    // Each stored value is clamped to the range of 0 to 2 seconds, and fractions of a millisecond
    // are cut. For example, 0.2519 gives 251.9 and then 251, 5000000000 is clamped to 2 and gives
    // 2000, and -3 is clamped to 0.
    TEST_P (HelpDelay, isTheSettingInWholeMillisecondsWithinItsRange)
    {
        TemporaryDataFolders folders;
        VEXOFrame frame;
        auto* product = new TestProduct (frame);
        juce::XmlElement state ("state");
        // readFromXml finds the setting as a "parameter" child whose name attribute matches the
        // setting's name.
        auto* e = state.createNewChildElement ("parameter");
        e->setAttribute ("name", "helpDelay");
        e->setAttribute ("value", GetParam().stored);
        product->getHelpDelay().readFromXml (state, 0, nullptr, {});
        EXPECT_EQ (product->getHelpDelayMs(), GetParam().milliseconds);
    }

    INSTANTIATE_TEST_SUITE_P (Product, HelpDelay, ::testing::Values (
        DelayCase { "fractionsAreCut", "0.2519", 251 },
        DelayCase { "top", "2", 2000 },
        DelayCase { "storedAboveTheRange", "5000000000", 2000 },
        DelayCase { "storedBelowTheRange", "-3", 0 }),
        [] (const auto& info) { return std::string (info.param.label); });

    // The bar comes back one row high (24) with no width yet. It passes clicks on itself through
    // while still letting its children take clicks.
    TEST_F (ProductTest, makesAStatusBarARowHighThatLetsItsChildrenTakeClicks)
    {
        auto bar = product->createStatusBar();
        ASSERT_NE (bar, nullptr);
        EXPECT_EQ (bar->getComponentID(), "InlineHelpBar");
        EXPECT_EQ (bar->getWidth(), 0);
        EXPECT_EQ (bar->getHeight(), 24);
        bool self = true, children = false;
        bar->getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self);
        EXPECT_TRUE (children);
    }

    TEST_F (ProductTest, makesTheDefaultViewAndToolbar)
    {
        // The default editor is a ParameterSourceGUI bound to the product; it has no controls
        // because the product has no parameters.
        auto view = product->createEditorComponent();
        auto* list = dynamic_cast<ParameterSourceGUI*> (view.get());
        ASSERT_NE (list, nullptr);
        EXPECT_EQ (list->getProduct(), product);
        EXPECT_EQ (list->getNumControls(), 0);

        auto toolbar = product->createToolbar();
        auto* bar = dynamic_cast<FrameToolbar*> (toolbar.get());
        ASSERT_NE (bar, nullptr);
        EXPECT_EQ (bar->getFrame(), &frame);
    }

    //==============================================================================
    /** A product whose host parameter is one of its own. */
    struct ProductWithParameter : ProductTest
    {
        // Registers gain with the frame before each test body. The member is already initialised
        // when SetUp runs.
        void SetUp() override { frame.addPluginParameter (&gain); }
        SimpleParameter gain { "gain", 0.0, 10.0, 5.0 };
    };

    TEST_F (ProductWithParameter, aPresetHoldsTheHostParametersOpenGLAndTheUIStateLast)
    {
        product->getUIState().setAttribute ("tab", 2);
        product->testValue = 99;   // the plain product writes none of its own contents

        // The preset carries the product's name as its type and its version of 1.9. Its children
        // come in a fixed order: the host parameters, then OpenGL, then the UI state last.
        auto preset = product->createPreset (nullptr, 1);
        ASSERT_NE (preset, nullptr);
        EXPECT_EQ (preset->getTagName(), "preset");
        EXPECT_EQ (preset->getStringAttribute ("type"), "e-tork");
        EXPECT_EQ (preset->getStringAttribute ("version"), "1.9");
        EXPECT_FALSE (preset->hasAttribute ("testvalue"));

        ASSERT_EQ (preset->getNumChildElements(), 3);
        auto* parameters = preset->getChildElement (0);
        EXPECT_EQ (parameters->getTagName(), "parameters");
        EXPECT_EQ (parameters->getStringAttribute ("name"), "pluginParameters");
        EXPECT_EQ (parameters->getChildElement (0)->getStringAttribute ("name"), "gain");
        EXPECT_EQ (preset->getChildElement (1)->getStringAttribute ("name"), "openGL");
        EXPECT_EQ (preset->getChildElement (2)->getTagName(), "uistate");
        EXPECT_EQ (preset->getChildElement (2)->getIntAttribute ("tab"), 2);
    }

    TEST_F (ProductWithParameter, applyingAPresetRestoresParametersOpenGLUIStateAndItsOwnContents)
    {
        product->getUIState().setAttribute ("tab", 2);
        gain.setValue (nullptr, {}, true, 7.0);
        product->getOpenGL().setValue (nullptr, {}, true, 1.0);
        // The preset is taken with gain at 7, OpenGL on and tab 2. Everything is then changed, so
        // the load has to restore each of them.
        auto preset = product->createPreset (nullptr, 1);
        preset->setAttribute ("testvalue", 12);

        gain.setValue (nullptr, {}, true, 1.0);
        product->getOpenGL().setValue (nullptr, {}, true, 0.0);
        product->getUIState().setAttribute ("tab", 5);

        // Passing the frame's history makes the parameter changes undoable. The final argument is
        // the read mode, which readModes records.
        product->loadPreset (nullptr, preset.get(), frame.getHistory(), 1);
        EXPECT_DOUBLE_EQ (gain.getValue(), 7.0);
        EXPECT_TRUE (product->getOpenGL().isOn());
        EXPECT_EQ (product->getUIState().getIntAttribute ("tab"), 2);
        EXPECT_EQ (product->testValue, 12);
        EXPECT_EQ (product->readModes, juce::Array<int> { 1 });

        // With a history the changes are undoable.
        EXPECT_TRUE (frame.getHistory()->undo());
        // Undo brings gain back to 1.0, the value it had just before the load.
        EXPECT_DOUBLE_EQ (gain.getValue(), 1.0);
    }

    TEST_F (ProductWithParameter, aPresetWithoutUIStateKeepsTheUIState)
    {
        product->getUIState().setAttribute ("tab", 4);
        juce::XmlElement bare ("preset");
        // Both a preset without children and a null preset leave the UI state and the parameters
        // untouched.
        product->loadPreset (nullptr, &bare, nullptr, 1);
        product->loadPreset (nullptr, nullptr, nullptr, 1);
        EXPECT_EQ (product->getUIState().getIntAttribute ("tab"), 4);
        EXPECT_DOUBLE_EQ (gain.getValue(), 5.0);
    }

    //==============================================================================
    TEST_F (ProductWithParameter, theDefaultStateIsWrittenWithoutAskingAndAppliedInFullStateMode)
    {
        // The answer is prepared in case a menu appears. None does, because no default file exists
        // yet.
        AsyncMenu::ScopedChoice answer (Product::overwriteItemId);
        gain.setValue (nullptr, {}, true, 8.0);
        product->getOpenGL().setValue (nullptr, {}, true, 1.0);
        product->getUIState().setAttribute ("tab", 3);
        product->testValue = 21;

        // The default goes to the user folder, not to the common folder that config.xml uses.
        const auto file = folders.user().getChildFile ("e-tork/default.xml");
        ASSERT_FALSE (file.exists());
        product->saveDefaultState();
        EXPECT_TRUE (answer.menus.empty());
        ASSERT_TRUE (file.existsAsFile());

        // The preset's contents on the root, the product's own element as the last child.
        auto root = juce::parseXML (file);
        ASSERT_NE (root, nullptr);
        EXPECT_EQ (root->getTagName(), "preset");
        // The product's own element is written as the last child of the root.
        auto* last = root->getChildElement (root->getNumChildElements() - 1);
        EXPECT_EQ (last->getTagName(), "testproduct");
        EXPECT_EQ (last->getStringAttribute ("type"), "testproduct");
        EXPECT_EQ (last->getIntAttribute ("testvalue"), 21);

        // A new instance applies it.
        VEXOFrame other;
        auto* next = new TestProduct (other);
        SimpleParameter otherGain ("gain", 0.0, 10.0, 5.0);
        // The parameter is registered after the product is built but before the default is loaded,
        // and it still receives the stored value.
        other.addPluginParameter (&otherGain);
        next->loadDefaultState();

        EXPECT_DOUBLE_EQ (otherGain.getValue(), 8.0);
        EXPECT_TRUE (next->getOpenGL().isOn());
        EXPECT_EQ (next->getUIState().getIntAttribute ("tab"), 3);
        // The default is read in mode 0 with no history, so nothing is left to undo.
        EXPECT_EQ (next->readModes, juce::Array<int> { 0 });
        EXPECT_FALSE (other.getHistory()->canUndo());
    }

    TEST_F (ProductWithParameter, anExistingDefaultIsReplacedOnlyWhenTheUserAgrees)
    {
        const auto file = folders.user().getChildFile ("e-tork/default.xml");
        TemporaryDataFolders::write (folders.user(), "e-tork/default.xml", "<preset keep=\"1\"/>");
        const auto before = file.loadFileAsString();

        // The one expected item has the text shown, id 1 and is enabled.
        const std::vector<AsyncMenu::Item> question { { "overwrite current settings?", 1, true } };
        {
            // An answer of 0, as when the menu is dismissed, leaves the existing file as it was.
            AsyncMenu::ScopedChoice dismissed (0);
            product->saveDefaultState();
            ASSERT_EQ (dismissed.menus.size(), 1u);
            EXPECT_EQ (dismissed.menus[0], question);
        }
        EXPECT_EQ (file.loadFileAsString(), before);

        {
            // Answering with item id 1 replaces the file with a fresh preset.
            AsyncMenu::ScopedChoice chosen (1);
            product->saveDefaultState();
            ASSERT_EQ (chosen.menus.size(), 1u);
            EXPECT_EQ (chosen.menus[0], question);
        }
        auto root = juce::parseXML (file);
        ASSERT_NE (root, nullptr);
        EXPECT_FALSE (root->hasAttribute ("keep"));
        EXPECT_EQ (root->getStringAttribute ("type"), "e-tork");
    }

    /** Only the overwrite item itself replaces the file, not any other result a menu gives. */
    struct OtherMenuResult : ProductWithParameter, ::testing::WithParamInterface<int> {};

    // Any answer other than the overwrite item keeps the existing file byte for byte.
    TEST_P (OtherMenuResult, keepsTheExistingDefault)
    {
        const auto file = TemporaryDataFolders::write (folders.user(), "e-tork/default.xml", "<preset keep=\"1\"/>");
        AsyncMenu::ScopedChoice answer (GetParam());
        product->saveDefaultState();
        EXPECT_EQ (answer.menus.size(), 1u);
        EXPECT_EQ (file.loadFileAsString(), "<preset keep=\"1\"/>");
    }

    // Test names may only hold letters, digits and underscores, so -1 is named "negative" and 2
    // becomes "id2".
    INSTANTIATE_TEST_SUITE_P (Product, OtherMenuResult, ::testing::Values (2, -1),
                              [] (const ::testing::TestParamInfo<int>& info)
                              { return info.param < 0 ? "negative" : "id" + std::to_string (info.param); });

    /** Holds the menu open until the test answers it, as the real popup menu does. */
    struct LateAnswer : AsyncMenu::Chooser
    {
        // Installing itself in the constructor and removing itself in the destructor limits the
        // chooser to this object's lifetime.
        LateAnswer() { AsyncMenu::setChooser (this); }
        ~LateAnswer() override { AsyncMenu::setChooser (nullptr); }
        // The callback is stored and never called here, so the answer can come later.
        void show (const juce::PopupMenu&, const juce::PopupMenu::Options&,
                   AsyncMenu::Callback callback) override { pending = std::move (callback); }
        AsyncMenu::Callback pending;
    };

    TEST (ProductDefaultState, anAnswerArrivingAfterTheProductIsGoneWritesNothing)
    {
        TemporaryDataFolders folders;
        const auto file = TemporaryDataFolders::write (folders.user(), "e-tork/default.xml", "<preset keep=\"1\"/>");
        LateAnswer answerer;
        {
            VEXOFrame frame;
            // The frame, and the product with it, is destroyed at the end of this scope while the
            // question is still open.
            auto* product = new TestProduct (frame);
            product->saveDefaultState();
        }
        // A menu was shown because a default already existed.
        ASSERT_TRUE (answerer.pending != nullptr);
        // Answering overwrite after the product is gone must leave the file unchanged.
        answerer.pending (Product::overwriteItemId);
        EXPECT_EQ (file.loadFileAsString(), "<preset keep=\"1\"/>");
    }

    // Three attempts are made: no file, malformed XML, and a directory in the file's place. None
    // of them applies anything, so gain stays at 3 and no read mode is recorded.
    TEST_F (ProductWithParameter, aMissingOrUnreadableDefaultChangesNothing)
    {
        gain.setValue (nullptr, {}, true, 3.0);
        product->loadDefaultState();
        TemporaryDataFolders::write (folders.user(), "e-tork/default.xml", "<preset><parameters");
        product->loadDefaultState();
        folders.user().getChildFile ("e-tork/default.xml").deleteFile();
        folders.user().getChildFile ("e-tork/default.xml").createDirectory();
        product->loadDefaultState();

        EXPECT_DOUBLE_EQ (gain.getValue(), 3.0);
        EXPECT_TRUE (product->readModes.isEmpty());
    }

    TEST_F (ProductTest, theSaveButtonSavesTheDefaultAndDoesNothingOnceTheProductIsGone)
    {
        const auto file = folders.user().getChildFile ("e-tork/default.xml");
        // The button is bound to the product. Its id, name and caption are checked first.
        Product::SafeDefaultButton button (*product);
        EXPECT_EQ (button.getComponentID(), "SaveDefault");
        EXPECT_EQ (button.getName(), "save current state as default");
        EXPECT_EQ (button.getButtonText(), "save");

        button.buttonClicked();
        EXPECT_TRUE (file.existsAsFile());

        // The file is deleted so that a second click has a visible effect if it writes.
        file.deleteFile();
        // After the frame drops its product, a click must not write the default.
        frame.setProduct (nullptr);
        button.buttonClicked();
        EXPECT_FALSE (file.exists());
    }

    TEST_F (ProductTest, aDefaultThatCannotBeWrittenReportsIt)
    {
        // A file where the product's user folder should be.
        TemporaryDataFolders::write (folders.user(), "e-tork", "not a folder");
        // A plain file stands where the product's user folder would be, so writing the default
        // reports failure.
        EXPECT_FALSE (product->writeDefaultState());
    }

    //==============================================================================
    /** A product with a preset list of its own, as the concrete products have. */
    struct ProductWithPresets : TestProduct
    {
        using TestProduct::TestProduct;
        // Overriding this gives the product a list of its own in place of the null of the base.
        PresetListBase* getPresetList() override { return &presets; }
        // The list is built from the product, and takes its type and its user presets folder from
        // it.
        PresetList<Preset> presets { *this };
    };

    TEST (ProductPresets, presetFilesOfTheProductRoundTripThroughItsListWithUndo)
    {
        TemporaryDataFolders folders;
        VEXOFrame frame;
        SimpleParameter gain ("gain", 0.0, 10.0, 5.0);
        frame.addPluginParameter (&gain);
        auto* product = new ProductWithPresets (frame);
        auto& list = product->presets;
        EXPECT_EQ (list.getType(), "e-tork");
        EXPECT_EQ (list.getUserFolder(), folders.user().getChildFile ("e-tork/presets"));

        gain.setValue (nullptr, {}, true, 9.0);
        // writePreset is given "bright" without an extension, and the file is later read back as
        // bright.xml.
        auto* written = list.writePreset (list.getUserFolder().getChildFile ("bright"));
        ASSERT_NE (written, nullptr);
        EXPECT_EQ (written->getStringAttribute ("type"), "e-tork");

        gain.setValue (nullptr, {}, true, 2.0);
        auto* history = frame.getHistory();
        // Opening a transaction before applying the preset gives undo a step that can restore the
        // gain of 2.
        history->beginNewTransaction ("change preset");
        ASSERT_NE (list.applyPreset (list.createPresetFromFile (list.getUserFolder().getChildFile ("bright.xml")),
                                     history, XmlAble::preset), nullptr);
        EXPECT_DOUBLE_EQ (gain.getValue(), 9.0);
        // applyPreset passes XmlAble::preset through to the product's read, which readModes
        // records last.
        EXPECT_EQ (product->readModes.getLast(), XmlAble::preset);

        EXPECT_TRUE (history->undo());
        EXPECT_DOUBLE_EQ (gain.getValue(), 2.0);
    }
}
