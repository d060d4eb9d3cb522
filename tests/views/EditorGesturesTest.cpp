// The editor's edits as the host hears them, on e-tork's own default skin: every user
// action holds the parameters it changes from its start to its end (a change gesture)
// around the values the host hears, and is one undo step.
#include "../MessagePump.h"
#include "../frame/HostEar.h"
#include "../frame/PluginFixture.h"
#include "../toolkit/SliderTestSupport.h"

#include "frame/HostParameter.h"
#include "frame/VEXOSkin.h"
#include "model/AsyncMenu.h"
#include "model/PresetListBase.h"
#include "toolkit/VEXOSkinCompParameterSlider.h"
#include "views/FrameToolbar.h"
#include "views/PresetListGUI.h"
#include "views/SkinGUI.h"
#include "views/SnapshotListGUI.h"
#include "views/VEXOFrameGUI.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace
{
    /** A new instance with the data the bundles carry, its editor open on the default skin,
        and an ear on the host's side of it. */
    struct EditorGestures : ::testing::Test
    {
        EditorGestures()
        {
            // Made here rather than as a plain member so that it comes after the data folders set
            // up above it.
            plugin = std::make_unique<PluginInstance> (false);
            editor.reset (dynamic_cast<VEXOFrameGUI*> (plugin->processor->createEditorIfNeeded()));
            // Throwing from the constructor fails each test before its body when the editor shows
            // no skin page.
            if (editor == nullptr || dynamic_cast<SkinGUI*> (editor->getProductView()) == nullptr)
                throw std::runtime_error ("the editor shows no skin page");
            // The skin's pictures are decoded for the open editor.
            auto& skin = plugin->product().getSkin();
            // The test waits for the skin's loader to reach 1.0 so the controls and pictures exist
            // before any test drives them.
            EXPECT_TRUE (MessagePump::runUntil ([&] { return skin.getLoaderProgress() == 1.0; }, 20000));
            // The ear is attached last, so nothing sent while the editor and skin were being set
            // up is in its record.
            plugin->processor->addListener (&ear);
        }

        ~EditorGestures() override
        {
            plugin->processor->removeListener (&ear);
            // The processor is told before the editor it made is destroyed, because the fixture,
            // not the processor, owns the editor.
            plugin->processor->editorBeingDeleted (editor.get());
            editor.reset();
        }

        VEXOSkinCompParameterSlider& control (const char* id)
        {
            // The comp found by id gives the parameter; the skin's slider with that parameter is
            // the control returned, and the test fails by throwing if there is none.
            auto* comp = dynamic_cast<VEXOSkinComp*> (plugin->product().getSkin().findComp (id));
            for (auto* holder : dynamic_cast<SkinGUI&> (*editor->getProductView()).getCompControls())
                if (auto* s = dynamic_cast<VEXOSkinCompParameterSlider*> (holder->getControl()))
                    if (comp != nullptr && s->getParameter() == comp->getParameter())
                        return *s;
            throw std::runtime_error (std::string ("no control ") + id);
        }

        /** The host's index of the parameter; -1 for one the host does not see. */
        int hostIndex (const Parameter* p) const
        {
            // The host list holds HostParameter wrappers; the index is where one wraps this
            // parameter.
            const auto& all = plugin->processor->getParameters();
            for (int i = 0; i < all.size(); ++i)
                if (auto* h = dynamic_cast<HostParameter*> (all[i]); h != nullptr && h->getParameter() == p)
                    return i;
            return -1;
        }

        PresetListGUI& presetBar()
        {
            auto* toolbar = dynamic_cast<FrameToolbar*> (editor->getToolbar());
            auto* bar = toolbar != nullptr ? dynamic_cast<PresetListGUI*> (toolbar->getPresetBar()) : nullptr;
            if (bar == nullptr)
                throw std::runtime_error ("no preset bar");
            return *bar;
        }

        VEXOHistory& history() { return *plugin->frame().getHistory(); }

        /** Every parameter the host heard of was held once, around all its values. */
        void expectEachHeldOnceAroundItsValues()
        {
            // The ear checks that every value came between a begin and an end, and each index has
            // at most one begin, matched by an end.
            EXPECT_TRUE (ear.valuesOnlyWhileHeld()) << ::testing::PrintToString (ear.heard);
            for (int i = 0; i < plugin->processor->getParameters().size(); ++i)
            {
                const auto n = std::to_string (i);
                EXPECT_LE (ear.count ("begin " + n), 1) << "parameter " << i;
                EXPECT_EQ (ear.count ("begin " + n), ear.count ("end " + n)) << "parameter " << i;
            }
        }

        TemporaryDataFolders folders;
        // Points the instance at the data shipped with the build.
        ScopedShippedDataFolder shipped { juce::File (ETORK_SHIPPED_DATA_DIR) };
        std::unique_ptr<PluginInstance> plugin;
        std::unique_ptr<VEXOFrameGUI> editor;
        HostEar ear;
    };

    //==============================================================================
    struct ActionCase
    {
        const char* name;
        const char* id;
        // Drives the slider the way a user would.
        std::function<void (VEXOSkinCompParameterSlider&)> act;
    };

    struct ControlAction : EditorGestures, ::testing::WithParamInterface<ActionCase> {};

    TEST_P (ControlAction, holdsItsParameterOnceAroundTheValuesTheHostHears)
    {
        auto& slider = control (GetParam().id);
        const int index = hostIndex (slider.getParameter());
        ASSERT_GE (index, 0);
        const auto n = std::to_string (index);

        GetParam().act (slider);
        // Nothing but the timer closes a run of wheel notches, so without this call the end would
        // never be heard.
        if (slider.isWheelGestureOpen())
            slider.timerCallback();   // half a second after the last notch

        EXPECT_EQ (ear.count ("begin " + n), 1) << ::testing::PrintToString (ear.heard);
        EXPECT_EQ (ear.count ("end " + n), 1);
        EXPECT_GE (ear.count ("value " + n), 1);
        // The action's first and last events are the begin and end of its own parameter.
        EXPECT_EQ (ear.heard.front(), "begin " + n);
        EXPECT_EQ (ear.heard.back(), "end " + n);
        expectEachHeldOnceAroundItsValues();
        EXPECT_TRUE (history().canUndo());
    }

    INSTANTIATE_TEST_SUITE_P (DefaultSkin, ControlAction, ::testing::Values (
        ActionCase { "DragOfAKnob", "threshold",
                     [] (auto& s) { slidertest::SliderDriver (s).drag ({ 20, 10 }, { { 20, 40 }, { 20, 90 } }, 0); } },
        ActionCase { "RunOfWheelNotches", "knee",
                     [] (auto& s) { for (int i = 0; i < 3; ++i) slidertest::SliderDriver (s).wheel (0.1f); } },
        ActionCase { "ClickOnASwitch", "monitor", [] (auto& s) { slidertest::SliderDriver (s).click(); } },
        ActionCase { "ClickOnACurvesRow", "type",
                     [] (auto& s)
                     {
                         // Rows are each a fifth of the height with centres at 0.1 + 0.2 * row, so
                         // 0.3 is the centre of row 1.
                         const slidertest::Pt row { 20.0f, (float) s.getHeight() * 0.3f };
                         slidertest::SliderDriver (s).drag (row, {}, 0);
                     } }),
        [] (const auto& info) { return std::string (info.param.name); });

    //==============================================================================
    TEST_F (EditorGestures, aClickOnACurvesRowChoosesThatCurveAsOneStepWithoutAMenu)
    {
        auto& type = control ("type");
        auto& p = *type.getParameter();
        ASSERT_EQ (p.getNumOptions(), 5);
        const double before = p.getValue();
        // The value must not already be the last curve, so clicking the last row really changes
        // it.
        ASSERT_NE (before, 4.0);

        // Answers any menu with 0 and records every menu that is opened.
        AsyncMenu::ScopedChoice menus (0);
        for (int row = 0; row < 5; ++row)
        {
            // Row 0 is clicked at 10% of the height and row 4 at 90%.
            const slidertest::Pt at { 20.0f, (float) type.getHeight() * (0.1f + 0.2f * (float) row) };
            slidertest::SliderDriver (type).drag (at, {}, 0);
            EXPECT_EQ (p.getTextForValue(), p.getOptions()[row]->getName()) << "row " << row;
        }
        EXPECT_TRUE (menus.menus.empty());
        EXPECT_EQ (p.getOptions()[4]->getName(), "glassy");

        // Each choice is one step.
        for (int row = 4; row > 0; --row)
        {
            ASSERT_TRUE (history().undo());
            // Undoing row 4's step gives 3, and so on down to row 1's, which gives 0.
            EXPECT_EQ (p.getValue(), row - 1.0);
        }

        // The menu is still there for a right click.
        slidertest::SliderDriver (type).click (0, slidertest::right);
        EXPECT_EQ (menus.menus.size(), 1u);
    }

    TEST_F (EditorGestures, aPresetLoadFromThePresetBarHoldsEveryParameterItChanges)
    {
        auto& bar = presetBar();
        auto* next = dynamic_cast<juce::Button*> (bar.findChildWithID ("PresetNext"));
        ASSERT_NE (next, nullptr);
        // There must be a next preset so that the click loads one.
        ASSERT_TRUE (bar.getPresetList()->hasNextPreset());

        bar.buttonClicked (next);

        int changed = 0;
        // Every begin the ear heard counts as one parameter the preset changed.
        for (auto& e : ear.heard)
            changed += e.rfind ("begin ", 0) == 0 ? 1 : 0;
        EXPECT_GT (changed, 0) << "the preset changed no parameter the host sees";
        expectEachHeldOnceAroundItsValues();
        EXPECT_EQ (history().getUndoDescription(), "change preset");
    }

    TEST_F (EditorGestures, aSnapshotLoadHoldsEveryParameterItChanges)
    {
        auto& list = *presetBar().getPresetList();
        // The snapshot row appears later, so the messages are pumped until the list shows it.
        list.takeSnapshot();
        auto* snapshots = presetBar().getSnapshotList();
        ASSERT_TRUE (MessagePump::runUntil ([&] { return snapshots->getNumItems() == 1; }));

        // The host moves both values away from the snapshot, then the record is cleared so that
        // only the load is heard.
        plugin->setHostParameter ("threshold", 0.2f);
        plugin->setHostParameter ("knee", 0.9f);
        ear.heard.clear();

        auto& row = *snapshots->getItem (0);
        const juce::Point<float> at { 5.0f, 5.0f };
        const auto now = juce::Time::getCurrentTime();
        // A left-button release on the first row at (5, 5) is passed straight to the list and
        // loads that snapshot.
        snapshots->mouseUp (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                                              juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                              &row, &row, now, at, now, 1, false));

        // Threshold and knee, both changed by the load, are each begun exactly once.
        EXPECT_EQ (ear.count ("begin " + std::to_string (hostIndex (control ("threshold").getParameter()))), 1);
        EXPECT_EQ (ear.count ("begin " + std::to_string (hostIndex (control ("knee").getParameter()))), 1);
        expectEachHeldOnceAroundItsValues();
        EXPECT_EQ (history().getUndoDescription(), "load snapshot");
    }
}
