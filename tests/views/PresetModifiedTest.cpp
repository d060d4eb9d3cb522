// The preset bar of a real instance tells whether the state still equals the preset loaded:
// the name dims as soon as anything a preset holds changes, by the editor or the host, and
// comes back when the state matches again.
#include "../MessagePump.h"
#include "../frame/PluginFixture.h"

#include "model/PresetListBase.h"
#include "model/VEXOHistory.h"
#include "views/VEXOFrameGUI.h"
#include "FindComponent.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    struct ChangeCase
    {
        const char* label;
        /** Changes something a preset holds; returns how to put it back as the user would. */
        std::function<std::function<void()> (PluginInstance&, VEXOHistory&)> change;
    };

    void PrintTo (const ChangeCase& c, std::ostream* os) { *os << c.label; }

    Parameter& parameterNamed (PluginInstance& plugin, const juce::String& name)
    {
        for (auto* p : plugin.element().getParameters())
            if (p->getName() == name)
                return *p;
        throw std::runtime_error ("no parameter " + name.toStdString());
    }

    /** An edit in the editor: one named undo step, taken back by undo. */
    std::function<void()> edit (Parameter& p, double value, VEXOHistory& history)
    {
        history.beginNewTransaction ("change " + p.getName());
        p.setValue (&history, p.getName(), true, value);
        return [&history] { history.undo(); };
    }

    struct PresetModified : ::testing::TestWithParam<ChangeCase>
    {
        PresetModified()
        {
            editor.reset (dynamic_cast<VEXOFrameGUI*> (plugin.processor->createEditorIfNeeded()));
            MessagePump::run (20);
        }

        ~PresetModified() override
        {
            plugin.processor->editorBeingDeleted (editor.get());
            editor.reset();
        }

        PresetListBase& list() { return *plugin.product().getPresetList(); }
        VEXOHistory& history() { return *plugin.frame().getHistory(); }

        /** Loads the factory preset as its menu item does. */
        void load (const juce::String& name)
        {
            auto files = list().getPresetFiles();
            const int index = files.indexOf (list().getFactoryFolder().getChildFile (name + ".xml").getFullPathName());
            ASSERT_GE (index, 0) << name;
            ASSERT_NE (list().presetChosenFromMenu (index + 1, files, &history()), nullptr);
            MessagePump::run (20);
        }

        /** The preset bar's name, once the messages have been delivered. */
        juce::Button& name()
        {
            MessagePump::run (20);
            auto* button = dynamic_cast<juce::Button*> (findComponentWithID (*editor, "PresetBrowser"));
            if (button == nullptr)
                throw std::runtime_error ("the editor shows no preset bar");
            return *button;
        }


        bool showsUnmodified()
        {
            const bool dimmed = name().getAlpha() < 1.0f;
            EXPECT_EQ (list().isPresetUnmodified(), ! dimmed) << "the bar and the menu's mark disagree";
            return ! dimmed;
        }

        TemporaryDataFolders folders;
        ScopedShippedDataFolder shipped { juce::File (ETORK_SHIPPED_DATA_DIR) };
        PluginInstance plugin { false };
        std::unique_ptr<VEXOFrameGUI> editor;
    };

    TEST_P (PresetModified, dimsTheNameOnAChangeAndComesBackWhenTheStateMatchesAgain)
    {
        load ("drum bus");
        EXPECT_EQ (name().getButtonText(), "drum bus");
        EXPECT_TRUE (showsUnmodified());

        const auto putBack = GetParam().change (plugin, history());
        EXPECT_FALSE (showsUnmodified());

        putBack();
        EXPECT_TRUE (showsUnmodified());

        // Changed again, a preset load makes the state that preset's.
        GetParam().change (plugin, history());
        EXPECT_FALSE (showsUnmodified());
        load ("loud master");
        EXPECT_EQ (name().getButtonText(), "loud master");
        EXPECT_TRUE (showsUnmodified());

        // Undoing the load brings back the changed state, which is no preset's.
        history().undo();
        EXPECT_EQ (name().getButtonText(), "drum bus");
        EXPECT_FALSE (showsUnmodified());
    }

    INSTANTIATE_TEST_SUITE_P (Changes, PresetModified, ::testing::Values (
        ChangeCase { "anEditOfAKnob", [] (PluginInstance& plugin, VEXOHistory& history)
            {
                auto& threshold = parameterNamed (plugin, "threshold");
                return edit (threshold, threshold.getValue() - 3.0, history);
            } },
        ChangeCase { "anEditOfTheMix", [] (PluginInstance& plugin, VEXOHistory& history)
            {
                return edit (plugin.element().getWetParameter(), 0.37, history);
            } },
        ChangeCase { "aCurveChosen", [] (PluginInstance& plugin, VEXOHistory& history)
            {
                auto& type = parameterNamed (plugin, "type");
                return edit (type, type.getValue() == 0.0 ? 4.0 : 0.0, history);
            } },
        ChangeCase { "hostAutomation", [] (PluginInstance& plugin, VEXOHistory&)
            {
                auto& knee = parameterNamed (plugin, "knee");
                const double before = knee.getValue();
                plugin.setHostParameter ("knee", knee.getNormalisedValue() > 0.5f ? 0.1f : 0.9f);
                return std::function<void()> ([&knee, before] { knee.setValue (nullptr, {}, true, before); });
            } }),
        [] (const auto& info) { return std::string (info.param.label); });
}
