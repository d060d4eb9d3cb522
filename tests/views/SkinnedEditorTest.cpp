// The editor of an instance that shows a skin: e-tork's own default skin as a new user
// gets it, and skins that give the editor nothing to size by.
#include "../MessagePump.h"
#include "../frame/PluginFixture.h"
#include "../toolkit/SliderTestSupport.h"

#include "frame/VEXOSkin.h"
#include "toolkit/VEXOSkinCompParameterSlider.h"
#include "views/SkinGUI.h"
#include "views/StatusBar.h"
#include "views/VEXOFrameGUI.h"

#include <gtest/gtest.h>

namespace
{
    std::unique_ptr<VEXOFrameGUI> openEditor (PluginInstance& plugin)
    {
        auto* editor = dynamic_cast<VEXOFrameGUI*> (plugin.processor->createEditorIfNeeded());
        EXPECT_NE (editor, nullptr);
        MessagePump::run (50);
        return std::unique_ptr<VEXOFrameGUI> (editor);
    }

    void closeEditor (PluginInstance& plugin, std::unique_ptr<VEXOFrameGUI>& editor)
    {
        plugin.processor->editorBeingDeleted (editor.get());
        editor.reset();
    }

    /** A new instance that finds the default skin only where the plug-in bundle carries it. */
    struct DefaultSkinEditor : ::testing::Test
    {
        DefaultSkinEditor()
        {
            EXPECT_TRUE (juce::File (ETORK_DEFAULT_SKIN_DIR).copyDirectoryTo (shippedFolder.getChildFile ("e-tork/skins/default")));
        }

        ~DefaultSkinEditor() override
        {
            if (editor != nullptr)
                closeEditor (*plugin, editor);
        }

        /** Makes the instance, waits for the skin's images and opens the editor. */
        SkinGUI& open()
        {
            plugin = std::make_unique<PluginInstance> (false);
            auto& skin = plugin->product().getSkin();
            EXPECT_TRUE (MessagePump::runUntil ([&] { return skin.getLoaderProgress() == 1.0; }, 20000));
            editor = openEditor (*plugin);
            auto* page = dynamic_cast<SkinGUI*> (editor->getProductView());
            EXPECT_NE (page, nullptr) << "the editor shows no skin page";
            return *page;
        }

        TemporaryDataFolders folders;
        juce::File shippedFolder = folders.root().getChildFile ("shipped");
        ScopedShippedDataFolder shipped { shippedFolder };
        std::unique_ptr<PluginInstance> plugin;
        std::unique_ptr<VEXOFrameGUI> editor;
    };

    TEST_F (DefaultSkinEditor, opensAtTheSkinsSizeWithBarsAndEveryControlInside)
    {
        auto& page = open();
        auto& skin = plugin->product().getSkin();

        EXPECT_EQ (page.getWidth(), (int) (skin.getWidth() * skin.getScale()));
        EXPECT_EQ (page.getHeight(), (int) (skin.getHeight() * skin.getScale()));
        EXPECT_EQ (editor->getWidth(), page.getWidth());
        ASSERT_NE (editor->getToolbar(), nullptr);
        ASSERT_NE (editor->getStatusBar(), nullptr);
        EXPECT_EQ (editor->getToolbar()->getBottom(), page.getY());
        EXPECT_EQ (page.getBottom(), editor->getStatusBar()->getY());
        EXPECT_EQ (editor->getStatusBar()->getBottom(), editor->getHeight());

        ASSERT_EQ (page.getCompControls().size(), skin.getCompList().size());
        for (auto* holder : page.getCompControls())
        {
            EXPECT_TRUE (page.getLocalBounds().contains (holder->getBounds())) << holder->getBounds().toString();
            if (auto* control = holder->getControl(); control != nullptr && control->isVisible())
            {
                EXPECT_FALSE (control->getBounds().isEmpty());
            }
        }
        for (auto* child : editor->getChildren())
            if (child->isVisible())
            {
                EXPECT_TRUE (editor->getLocalBounds().contains (child->getBounds())) << child->getBounds().toString();
            }
    }

    TEST_F (DefaultSkinEditor, aDragOnAKnobChangesItsParameterAndThePicture)
    {
        auto& page = open();
        auto* comp = dynamic_cast<VEXOSkinComp*> (plugin->product().getSkin().findComp ("threshold"));
        ASSERT_NE (comp, nullptr);
        SkinCompControll* holder = nullptr;
        for (auto* h : page.getCompControls())
            if (auto* s = dynamic_cast<ParameterSlider*> (h->getControl()); s != nullptr && s->getParameter() == comp->getParameter())
                holder = h;
        ASSERT_NE (holder, nullptr);
        auto& slider = dynamic_cast<VEXOSkinCompParameterSlider&> (*holder->getControl());

        const auto area = holder->getBounds();
        const auto before = page.createComponentSnapshot (area);
        const double value = comp->getValue();

        slidertest::SliderDriver (slider).drag ({ 20, 10 }, { { 20, 40 }, { 20, 90 } }, 0);
        MessagePump::run (50);

        EXPECT_LT (comp->getValue(), value);
        const auto after = page.createComponentSnapshot (area);
        int changed = 0;
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
                changed += before.getPixelAt (x, y) != after.getPixelAt (x, y) ? 1 : 0;
        EXPECT_GT (changed, 20) << "the knob's picture did not follow";
    }

    TEST_F (DefaultSkinEditor, aSkinInstalledInTheDataFolderWinsOverTheBundles)
    {
        const auto installed = folders.common().getChildFile ("e-tork/skins/default");
        ASSERT_TRUE (juce::File (ETORK_DEFAULT_SKIN_DIR).copyDirectoryTo (installed));
        // The installed copy is laid out at half the size.
        auto text = installed.getChildFile ("skin.vexoskin").loadFileAsString();
        installed.getChildFile ("skin.vexoskin").replaceWithText (text.replace ("bounds=\"0,0,1800,720\"", "bounds=\"0,0,900,360\""));

        auto& page = open();
        EXPECT_EQ (plugin->product().getSkin().getFile(), installed.getChildFile ("skin.vexoskin"));
        EXPECT_EQ (plugin->product().getSkin().getWidth(), 900);
        EXPECT_EQ (page.getWidth(), (int) (900 * plugin->product().getSkin().getScale()));
    }

    TEST (SkinWithoutASize, opensTheEditorAtItsUsualSizeWithThePageInside)
    {
        TemporaryDataFolders folders;
        TemporaryDataFolders::write (folders.common(), "e-tork/skins/default/skin.vexoskin", "<skin name='flat'/>");
        const ScopedShippedDataFolder none ({});
        PluginInstance plugin (false);
        ASSERT_TRUE (plugin.product().hasSkin());

        auto editor = openEditor (plugin);
        EXPECT_GE (editor->getWidth(), VEXOFrameGUI::minimumWidth);
        EXPECT_GE (editor->getHeight(), VEXOFrameGUI::minimumHeight);
        auto* page = dynamic_cast<SkinGUI*> (editor->getProductView());
        ASSERT_NE (page, nullptr);
        EXPECT_TRUE (page->getFileChooser().isVisible());
        EXPECT_TRUE (editor->getLocalBounds().contains (page->getBounds()));
        EXPECT_EQ (page->getWidth(), editor->getWidth());
        closeEditor (plugin, editor);
    }
}
