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

#include <stdexcept>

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

    /** A new instance with empty data folders and the data the build puts into the plug-in
        bundles, as a user who installed only the bundle has it. */
    struct DefaultSkinEditor : ::testing::Test
    {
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
            if (page == nullptr)
                throw std::runtime_error ("the editor shows no skin page");
            return *page;
        }

        TemporaryDataFolders folders;
        const juce::File shippedFolder { ETORK_SHIPPED_DATA_DIR };
        ScopedShippedDataFolder shipped { shippedFolder };
        std::unique_ptr<PluginInstance> plugin;
        std::unique_ptr<VEXOFrameGUI> editor;
    };

    TEST_F (DefaultSkinEditor, opensAtTheSkinsSizeWithBarsAndEveryControlInside)
    {
        auto& page = open();
        auto& skin = plugin->product().getSkin();
        EXPECT_EQ (skin.getFile(), shippedFolder.getChildFile ("e-tork/skins/default/skin.vexoskin"));

        EXPECT_EQ (page.getWidth(), (int) (skin.getWidth() * skin.getScale()));
        EXPECT_EQ (page.getHeight(), (int) (skin.getHeight() * skin.getScale()));
        EXPECT_EQ (editor->getWidth(), page.getWidth());
        ASSERT_NE (editor->getToolbar(), nullptr);
        ASSERT_NE (editor->getStatusBar(), nullptr);
        // Where the bars are drawn (a wide editor scales them): a scaled bar may reach a
        // pixel under the page.
        auto drawn = [&] (juce::Component* bar) { return editor->getLocalArea (bar, bar->getLocalBounds().toFloat()); };
        EXPECT_EQ (drawn (editor->getToolbar()).getY(), 0.0f);
        EXPECT_NEAR (drawn (editor->getToolbar()).getBottom(), (float) page.getY(), 1.0f);
        EXPECT_EQ (drawn (editor->getStatusBar()).getY(), (float) page.getBottom());
        EXPECT_NEAR (drawn (editor->getStatusBar()).getBottom(), (float) editor->getHeight(), 1.0f);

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

    enum class Gesture { dragUp, dragDown, click };

    struct ControlCase
    {
        const char* id;
        Gesture gesture;
    };

    struct SkinControl : DefaultSkinEditor, ::testing::WithParamInterface<ControlCase> {};

    TEST_P (SkinControl, changesItsParameterAndItsPicture)
    {
        auto& page = open();
        auto* comp = dynamic_cast<VEXOSkinComp*> (plugin->product().getSkin().findComp (GetParam().id));
        ASSERT_NE (comp, nullptr);
        SkinCompControll* holder = nullptr;
        for (auto* h : page.getCompControls())
            if (auto* s = dynamic_cast<ParameterSlider*> (h->getControl()); s != nullptr && s->getParameter() == comp->getParameter())
                holder = h;
        ASSERT_NE (holder, nullptr);
        auto& slider = dynamic_cast<VEXOSkinCompParameterSlider&> (*holder->getControl());
        ASSERT_TRUE (slider.isVisible());

        const auto area = holder->getBounds();
        const auto before = page.createComponentSnapshot (area);
        const double value = comp->getValue();

        slidertest::SliderDriver driver (slider);
        switch (GetParam().gesture)
        {
            case Gesture::dragUp:   driver.drag ({ 20, 90 }, { { 20, 60 }, { 20, 10 } }, 0); break;
            case Gesture::dragDown: driver.drag ({ 20, 10 }, { { 20, 40 }, { 20, 90 } }, 0); break;
            case Gesture::click:    driver.click(); break;
        }
        MessagePump::run (50);

        if (GetParam().gesture == Gesture::dragUp)
            EXPECT_GT (comp->getValue(), value);
        else if (GetParam().gesture == Gesture::dragDown)
            EXPECT_LT (comp->getValue(), value);
        else
            EXPECT_DOUBLE_EQ (comp->getValue(), 1.0 - value) << "a switch toggles";

        const auto after = page.createComponentSnapshot (area);
        int changed = 0;
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
                changed += before.getPixelAt (x, y) != after.getPixelAt (x, y) ? 1 : 0;
        EXPECT_GT (changed, 20) << "the picture did not follow";
    }

    INSTANTIATE_TEST_SUITE_P (DefaultSkin, SkinControl,
        ::testing::Values (ControlCase { "threshold", Gesture::dragDown },
                           ControlCase { "knee", Gesture::dragUp },
                           ControlCase { "makeup", Gesture::dragUp },
                           ControlCase { "ceiling", Gesture::dragDown },
                           ControlCase { "autoGain", Gesture::click },
                           ControlCase { "monitor", Gesture::click },
                           ControlCase { "bypass", Gesture::click }),
        [] (const auto& info) { return std::string (info.param.id); });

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
