// Reset from the editor: after asking, the instance is in its default state (the user's
// saved default, else a new instance's), whichever way the user asked for it.
#include "../MessagePump.h"
#include "../frame/PluginFixture.h"

#include "frame/Skin.h"
#include "frame/VEXOSkin.h"
#include "model/OkCancelBox.h"
#include "model/PresetListBase.h"
#include "model/VEXOHistory.h"
#include "views/VEXOFrameGUI.h"

#include <gtest/gtest.h>

namespace
{
    using Invocation = juce::ApplicationCommandTarget::InvocationInfo;

    enum class Route { newCommand, quitCommand, settingsRow };

    struct ResetCase
    {
        const char* label;
        bool userDefault;   // a default state saved by the user
        Route route;
    };

    void PrintTo (const ResetCase& c, std::ostream* os) { *os << c.label; }

    void removeIds (juce::XmlElement& e)
    {
        e.removeAttribute ("id");
        for (auto* child : e.getChildIterator())
            removeIds (*child);
    }

    /** The product's whole state, as the host's project keeps it, without the ids that
        tell one instance from another, and without the skin's scale: a new instance's
        skin has none until an editor shows it (then it takes the default scale, checked
        on its own). */
    std::unique_ptr<juce::XmlElement> stateOf (PluginInstance& plugin)
    {
        auto state = plugin.product().createXml();
        plugin.product().writeXml (*state, XmlAble::fullState);
        removeIds (*state);
        state->removeAttribute ("uiscale");
        return state;
    }

    Parameter& parameterNamed (PluginInstance& plugin, const juce::String& name)
    {
        for (auto* p : plugin.element().getParameters())
            if (p->getName() == name)
                return *p;
        throw std::runtime_error ("no parameter " + name.toStdString());
    }

    /** Changes what a user changes in the first minutes, each as an edit in the editor. */
    void changeEverything (PluginInstance& plugin, double threshold)
    {
        auto& history = *plugin.frame().getHistory();
        const auto set = [&history] (Parameter& p, double value)
        {
            history.beginNewTransaction ("change " + p.getName());
            p.setValue (&history, p.getName(), true, value);
        };
        set (parameterNamed (plugin, "threshold"), threshold);
        set (parameterNamed (plugin, "knee"), 0.9);
        set (parameterNamed (plugin, "type"), 4.0);
        set (plugin.element().getWetParameter(), 0.4);
        set (plugin.element().getDryParameter(), 0.3);
        set (plugin.element().getRealtimeOversampler().getRatioParameter(), 3.0);
        plugin.product().getSkin().setScale (0.9, true);
    }

    struct ResetToDefault : ::testing::TestWithParam<ResetCase>
    {
        /** Asks for the reset the way the case says, the user answering `ok`. */
        void askForReset (VEXOFrameGUI& editor, bool ok)
        {
            OkCancelBox::ScopedAnswer answer (ok);
            switch (GetParam().route)
            {
                case Route::newCommand:  EXPECT_TRUE (editor.perform (Invocation (7))); break;
                case Route::quitCommand: EXPECT_TRUE (editor.perform (Invocation (12))); break;
                case Route::settingsRow:
                {
                    juce::OwnedArray<juce::PropertyComponent> rows;
                    rows.addArray (plugin->product().getGlobalSettingsComponents());
                    juce::ButtonPropertyComponent* reset = nullptr;
                    for (auto* row : rows)
                        if (row->getComponentID() == "ResetState")
                            reset = dynamic_cast<juce::ButtonPropertyComponent*> (row);
                    ASSERT_NE (reset, nullptr);
                    EXPECT_EQ (reset->getName(), "reset to default state");
                    reset->buttonClicked();
                    break;
                }
            }
            ASSERT_EQ (answer.messages.size(), 1);
            EXPECT_EQ (answer.titles[0], "reset");
            EXPECT_EQ (answer.messages[0], VEXOFrame::resetQuestion);
        }

        TemporaryDataFolders folders;
        ScopedShippedDataFolder shipped { juce::File (ETORK_SHIPPED_DATA_DIR) };
        std::unique_ptr<PluginInstance> plugin;
    };

    TEST_P (ResetToDefault, fromAChangedStateIsTheDefaultStateOnceTheUserAgrees)
    {
        if (GetParam().userDefault)
        {
            PluginInstance saver (false);
            changeEverything (saver, -15.0);
            ASSERT_TRUE (saver.product().writeDefaultState());
        }
        std::unique_ptr<juce::XmlElement> expected;
        {
            PluginInstance fresh (false);
            expected = stateOf (fresh);
        }

        plugin = std::make_unique<PluginInstance> (false);
        std::unique_ptr<VEXOFrameGUI> editor (dynamic_cast<VEXOFrameGUI*> (plugin->processor->createEditorIfNeeded()));
        auto& list = *plugin->product().getPresetList();
        auto files = list.getPresetFiles();
        ASSERT_FALSE (files.isEmpty());
        list.presetChosenFromMenu (1, files, plugin->frame().getHistory());
        changeEverything (*plugin, -21.0);
        const auto changed = stateOf (*plugin);
        ASSERT_FALSE (changed->isEquivalentTo (expected.get(), false));

        askForReset (*editor, false);
        EXPECT_TRUE (stateOf (*plugin)->isEquivalentTo (changed.get(), false)) << "a cancelled reset changes nothing";
        EXPECT_TRUE (plugin->frame().getHistory()->canUndo());

        const auto& skin = plugin->product().getSkin();
        ASSERT_DOUBLE_EQ (skin.getScale(), 0.9);
        askForReset (*editor, true);
        // The user's default names the scale it was saved with; a new instance's names none,
        // and its editor opens at the default scale.
        EXPECT_DOUBLE_EQ (skin.getScale(), GetParam().userDefault ? 0.9 : skin.getDefaultScale());
        const auto reset = stateOf (*plugin);
        EXPECT_TRUE (reset->isEquivalentTo (expected.get(), false))
            << reset->toString().toStdString() << "\n" << expected->toString().toStdString();
        EXPECT_FALSE (plugin->frame().getHistory()->canUndo());
        EXPECT_EQ (list.getCurrentPreset(), nullptr);
        EXPECT_FALSE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());

        plugin->processor->editorBeingDeleted (editor.get());
        editor.reset();
    }

    INSTANTIATE_TEST_SUITE_P (Routes, ResetToDefault, ::testing::Values (
        ResetCase { "newInstancesStateByTheNewCommand", false, Route::newCommand },
        ResetCase { "newInstancesStateByTheQuitCommand", false, Route::quitCommand },
        ResetCase { "newInstancesStateByTheSettingsRow", false, Route::settingsRow },
        ResetCase { "savedDefaultByTheSettingsRow", true, Route::settingsRow },
        ResetCase { "savedDefaultByTheNewCommand", true, Route::newCommand }),
        [] (const auto& info) { return std::string (info.param.label); });
}
