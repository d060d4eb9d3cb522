/*
 * Tests the settings panel of a real instance at 48 kHz. The panel is shown in the editor's
 * product slot and its rows are driven the way a user drives them: by typing, clicking, dragging,
 * the wheel and menus. The tests then check the sections, the row text, which rows are enabled,
 * the parameter values, the factor the renderer uses and the latency reported to the host.
 * OpenSettingsPanel holds the instance, its editor and the panel for every test, and the audio
 * helpers push an impulse through the instance so that the renderer takes the edits up. The last
 * test uses the instance's design counters to check where the filters are designed relative to the
 * processing lock.
 */
#include "../MessagePump.h"
#include "../frame/ObservedInstance.h"
#include "../toolkit/SliderTestSupport.h"

#include "dsp/MultiFXChainElement.h"
#include "model/AsyncMenu.h"
#include "model/VEXOHistory.h"
#include "toolkit/ParameterPropertyComp.h"
#include "toolkit/ParameterSlider.h"
#include "views/VEXOFrameGUI.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
    /** The settings panel of a real instance, shown over the product view of its editor as
        the toolbar's gear shows it, with the rows edited by typing as a user does. */
    struct OpenSettingsPanel
    {
        // If showInSlot accepts the panel, the editor owns it and the unique_ptr lets go.
        // Otherwise `kept` owns it. Either way `panel` stays valid for the fixture's life, and
        // members are destroyed in reverse order, so `kept` and `editor` go before the plugin they
        // show.
        OpenSettingsPanel()
        {
            editor.reset (dynamic_cast<VEXOFrameGUI*> (plugin.processor->createEditor()));
            auto made = plugin.product().createSettingsPanel();
            panel = made.get();
            if (editor->showInSlot (panel, &plugin.product(), VEXOFrameGUI::productSlot, { 10, 10, 10, 10 }))
                made.release();
            else
                kept = std::move (made);
        }

        // Searches the panel's component tree depth first and returns the slider of the first
        // ParameterPropertyComp whose slider points at `p` by address. It returns nullptr when no
        // row edits `p`, which the tests use to check that a row is absent. The std::function lets
        // the lambda call itself.
        ParameterSlider* rowFor (Parameter& p) const
        {
            std::function<ParameterSlider* (juce::Component&)> find = [&] (juce::Component& c) -> ParameterSlider*
            {
                if (auto* row = dynamic_cast<ParameterPropertyComp*> (&c))
                    if (row->getSlider().getParameter() == &p)
                        return &row->getSlider();
                for (auto* child : c.getChildren())
                    if (auto* found = find (*child))
                        return found;
                return nullptr;
            };
            return find (*panel);
        }

        /** Opens the row's text editor, types the text and presses Return. */
        void type (Parameter& p, const juce::String& text)
        {
            // An ASSERT here returns from this helper only, so the calling test carries on after a
            // failed assertion and reports its own expectations as well.
            auto* slider = rowFor (p);
            ASSERT_NE (slider, nullptr) << p.getName() << " has no row";
            ASSERT_TRUE (slider->isEnabled()) << p.getName() << " takes no typing now";
            // The text is set without a change notification, so only the Return key press commits
            // it, as when a user types.
            slider->showEditor();
            auto* field = slider->getCurrentTextEditor();
            ASSERT_NE (field, nullptr);
            field->setText (text, false);
            field->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            // The commit can finish after messages are delivered, so this pumps messages until the
            // slider has left editing instead of checking at once.
            EXPECT_TRUE (MessagePump::runUntil ([slider] { return ! slider->isBeingEdited(); }));
        }

        /** Index of the loudest output sample of an impulse at `at` on both channels. */
        int impulseResponsePeak (int at)
        {
            // The buffer is 2048 samples, with a 0.5 impulse at `at` on both channels, run with
            // the block list {512}.
            juce::AudioBuffer<float> impulse (2, 2048);
            impulse.clear();
            impulse.setSample (0, at, 0.5f);
            impulse.setSample (1, at, 0.5f);
            const auto out = plugin.run (impulse, { 512 });
            // Only channel 0 is searched, and the strict comparison keeps the earliest index on a
            // tie. For example, with 48 samples of latency an impulse at 100 peaks at 148.
            int peak = 0;
            for (int i = 0; i < out.getNumSamples(); ++i)
                if (std::abs (out.getSample (0, i)) > std::abs (out.getSample (0, peak)))
                    peak = i;
            return peak;
        }

        // The 48000 Hz rate is the one the table's factor and oversampled-rate checks assume: x8
        // gives 384000.
        ObservedInstance plugin { 48000.0, 512 };
        std::unique_ptr<VEXOFrameGUI> editor;
        juce::PropertyPanel* panel = nullptr;
        std::unique_ptr<juce::PropertyPanel> kept;
    };

    TEST (SettingsPanelContent, holdsTheGlobalSkinAndBothOversamplingSections)
    {
        OpenSettingsPanel s;
        EXPECT_EQ (s.panel->getComponentID(), "AdvancedSettings");
        const auto sections = s.panel->getSectionNames();
        EXPECT_TRUE (sections.contains ("global settings"));
        EXPECT_TRUE (sections.contains ("realtime oversampling"));
        EXPECT_TRUE (sections.contains ("offline oversampling"));
        // The real-time section must come before the offline one, not just both be present.
        EXPECT_LT (sections.indexOf ("realtime oversampling"), sections.indexOf ("offline oversampling"));

        auto& element = s.plugin.element();
        // Both oversamplers must offer ratio, type and minimum-rate rows.
        for (auto* setting : { &element.getRealtimeOversampler(), &element.getOfflineOversampler() })
        {
            EXPECT_NE (s.rowFor (setting->getRatioParameter()), nullptr);
            EXPECT_NE (s.rowFor (setting->getTypeParameter()), nullptr);
            EXPECT_NE (s.rowFor (setting->getMinRateParameter()), nullptr);
        }
        // "same as" is offered only where there is something to follow.
        EXPECT_EQ (s.rowFor (element.getRealtimeOversampler().getSyncParameter()), nullptr);
        auto* sameAs = s.rowFor (element.getOfflineOversampler().getSyncParameter());
        ASSERT_NE (sameAs, nullptr);
        EXPECT_EQ (sameAs->getSliderName(), "same as: realtime oversampling");
    }

    // The panel covers the product view, so every pixel it paints must be fully opaque.
    TEST (SettingsPanelContent, hasABackgroundOfItsOwnOverTheProductView)
    {
        OpenSettingsPanel s;
        ASSERT_FALSE (s.panel->getLocalBounds().isEmpty());
        EXPECT_TRUE (s.panel->isOpaque());

        // The image starts cleared to transparent, so any pixel with alpha below 255 is one the
        // panel left uncovered or drew see-through.
        juce::Image picture (juce::Image::ARGB, s.panel->getWidth(), s.panel->getHeight(), true);
        {
            juce::Graphics g (picture);
            s.panel->paintEntireComponent (g, true);
        }
        int seeThrough = 0;
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                seeThrough += picture.getPixelAt (x, y).getAlpha() < 255 ? 1 : 0;
        EXPECT_EQ (seeThrough, 0) << "of " << picture.getWidth() * picture.getHeight() << " pixels";
    }

    TEST (SettingsPanelContent, theOfflineRowsShowTheValuesInEffectWhileSameAsIsOn)
    {
        OpenSettingsPanel s;
        auto& element = s.plugin.element();
        auto* offlineRatio = s.rowFor (element.getOfflineOversampler().getRatioParameter());
        ASSERT_NE (offlineRatio, nullptr);

        // While "same as" is on, the offline ratio row shows the real-time x8. Once it is off, the
        // row shows the offline setting's own x1.
        s.type (element.getRealtimeOversampler().getRatioParameter(), "x8");
        EXPECT_TRUE (MessagePump::runUntil ([&] { return offlineRatio->getText() == "x8"; })) << offlineRatio->getText();
        s.type (element.getOfflineOversampler().getSyncParameter(), "off");
        EXPECT_TRUE (MessagePump::runUntil ([&] { return offlineRatio->getText() == "x1"; })) << offlineRatio->getText();
    }

    // While "same as" is on, the offline rows show the real-time values they use, shaded,
    // and take no edit: a value chosen there would change nothing that is heard.
    struct RowGesture
    {
        const char* label;
        std::function<void (slidertest::SliderDriver&)> act;
    };

    // Takes each gesture from the table below and tries it on every offline row while the rows
    // follow the real-time setting.
    struct FollowingOfflineRow : ::testing::TestWithParam<RowGesture> {};

    TEST_P (FollowingOfflineRow, showsTheRealtimeValueAndTakesNoEdit)
    {
        OpenSettingsPanel s;
        auto& element = s.plugin.element();
        auto& realtime = element.getRealtimeOversampler();
        auto& offline = element.getOfflineOversampler();
        s.type (realtime.getRatioParameter(), "x8");
        s.type (realtime.getTypeParameter(), "polyphase");
        // The menu choice stays in force for the whole loop. menus records every menu shown, and
        // it must still be empty at the end.
        const AsyncMenu::ScopedChoice menu (3);   // "x4" in the ratio's menu, were one shown

        for (auto* p : { &offline.getRatioParameter(), &offline.getTypeParameter(), &offline.getMinRateParameter() })
        {
            auto* row = s.rowFor (*p);
            ASSERT_NE (row, nullptr);
            EXPECT_FALSE (row->isEnabled()) << p->getName();
            const auto value = p->getValue();
            const auto shown = row->getText();

            // After each gesture, the value, the shown text and the editing state must be what
            // they were before it.
            slidertest::SliderDriver driver (*row);
            GetParam().act (driver);
            EXPECT_EQ (p->getValue(), value) << p->getName();
            EXPECT_EQ (row->getText(), shown) << p->getName();
            EXPECT_FALSE (row->isBeingEdited()) << p->getName();
        }
        EXPECT_EQ (s.rowFor (offline.getRatioParameter())->getText(), "x8");
        EXPECT_TRUE (menu.menus.empty()) << "a menu was shown";
    }

    INSTANTIATE_TEST_SUITE_P (SettingsPanel, FollowingOfflineRow, ::testing::Values (
        RowGesture { "click", [] (slidertest::SliderDriver& d) { d.click(); } },
        RowGesture { "rightClick", [] (slidertest::SliderDriver& d) { d.click (0, slidertest::right); } },
        RowGesture { "resetClick", [] (slidertest::SliderDriver& d) { d.click (slidertest::command); } },
        RowGesture { "dragUp", [] (slidertest::SliderDriver& d) { d.drag ({ 10, 10 }, { { 10, -40 } }, 0); } },
        RowGesture { "wheel", [] (slidertest::SliderDriver& d) { d.wheel (1.0f); } },
        RowGesture { "doubleClick", [] (slidertest::SliderDriver& d) { d.doubleClick(); } }),
        [] (const auto& info) { return std::string (info.param.label); });

    TEST (SettingsPanelContent, onceSameAsIsOffTheOfflineRowsEditTheirOwnValuesAndTheMenuTicksWhatTheyShow)
    {
        OpenSettingsPanel s;
        auto& element = s.plugin.element();
        auto& offline = element.getOfflineOversampler();
        auto& ratio = offline.getRatioParameter();
        auto* row = s.rowFor (ratio);
        ASSERT_NE (row, nullptr);
        // Builds the ratio's menu for the row and returns the text of the last ticked item, or an
        // empty string if nothing is ticked.
        const auto ticked = [&]
        {
            juce::String text;
            const auto menu = ratio.createParameterMenu (*row);
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                if (it.getItem().isTicked)
                    text = it.getItem().text;
            return text;
        };

        s.type (element.getRealtimeOversampler().getRatioParameter(), "x8");
        s.type (offline.getSyncParameter(), "off");
        ASSERT_TRUE (MessagePump::runUntil ([&] { return row->isEnabled() && row->getText() == "x1"; })) << row->getText();
        EXPECT_EQ (ticked(), "x1");

        {
            const AsyncMenu::ScopedChoice menu (3);   // "x4"
            slidertest::SliderDriver (*row).click();
            ASSERT_EQ (menu.menus.size(), 1u);
        }
        EXPECT_EQ (ratio.getTextForValue(), "x4");
        ASSERT_TRUE (MessagePump::runUntil ([&] { return row->getText() == "x4"; })) << row->getText();
        EXPECT_EQ (ticked(), "x4");
        // In non-real-time mode the offline setting renders, so its own x4 is the factor in use.
        s.plugin.processor->setNonRealtime (true);
        EXPECT_EQ (element.getRenderer (0)->getRenderedFactor(), 4);

        // Following again: shaded, showing the real-time value once more.
        s.type (offline.getSyncParameter(), "on");
        EXPECT_TRUE (MessagePump::runUntil ([&] { return ! row->isEnabled() && row->getText() == "x8"; })) << row->getText();
    }

    using ParameterOf = Parameter& (*) (MultiOverSampler&);
    // Getters as plain function pointers, so a table row can name a parameter whatever oversampler
    // Typed::offlineSetting picks for it.
    Parameter& ratioOf (MultiOverSampler& m)   { return m.getRatioParameter(); }
    Parameter& typeOf (MultiOverSampler& m)    { return m.getTypeParameter(); }
    Parameter& minRateOf (MultiOverSampler& m) { return m.getMinRateParameter(); }
    Parameter& sameAsOf (MultiOverSampler& m)  { return m.getSyncParameter(); }

    struct Typed
    {
        // True edits the offline oversampler, false the real-time one.
        bool offlineSetting;
        ParameterOf row;
        const char* text;
    };

    struct OversamplingCase
    {
        const char* name;
        std::vector<Typed> edits;
        bool renderOffline;
        int factor;    // rendered by the setting in use, at 48 kHz
        int latency;   // host samples reported
    };

    struct SettingsPanelRows : ::testing::TestWithParam<OversamplingCase> {};

    TEST_P (SettingsPanelRows, changeTheRenderedFactorAndTheReportedLatency)
    {
        const auto& c = GetParam();
        OpenSettingsPanel s;
        auto& element = s.plugin.element();
        s.plugin.processor->setNonRealtime (c.renderOffline);
        // Runs audio once before the edits, with the result thrown away, so that the edits land on
        // an instance that has already processed, as in a running host.
        s.impulseResponsePeak (100);

        for (const auto& e : c.edits)
            s.type (e.row (e.offlineSetting ? element.getOfflineOversampler() : element.getRealtimeOversampler()), e.text);

        // Audio goes through after the edits, as in a running host.
        const int peak = s.impulseResponsePeak (100);
        auto* renderer = element.getRenderer (0);
        ASSERT_NE (renderer, nullptr);
        EXPECT_EQ (renderer->getRenderedFactor(), c.factor);
        EXPECT_EQ (element.getOversampledRate(), 48000.0 * c.factor);
        EXPECT_EQ (s.plugin.processor->getLatencySamples(), c.latency);
        // Zero latency here is the polyphase path or x1, where the peak must only land within 8
        // samples of the impulse.
        if (c.latency > 0)   // the linear-phase path delays the impulse by exactly what it reports
            EXPECT_EQ (peak, 100 + c.latency);
        else
            EXPECT_LT (peak, 100 + 8);
    }

    // A fresh setting renders x1 with the linear-phase filter chosen (no latency at x1).
    INSTANTIATE_TEST_SUITE_P (Table, SettingsPanelRows, ::testing::Values (
        OversamplingCase { "untouched", {}, false, 1, 0 },
        OversamplingCase { "realtimeRatio", { { false, ratioOf, "x8" } }, false, 8, 48 },
        OversamplingCase { "realtimePolyphase", { { false, ratioOf, "x4" }, { false, typeOf, "polyphase" } }, false, 4, 0 },
        OversamplingCase { "minimumRateRaisesTheFactor", { { false, minRateOf, "176400" } }, false, 4, 48 },
        OversamplingCase { "offlineFollowsRealtimeWhileSameAs", { { false, ratioOf, "x2" }, { false, typeOf, "polyphase" } }, true, 2, 0 },
        OversamplingCase { "offlineOwnSettingOnceSameAsIsOff", { { true, sameAsOf, "off" }, { true, ratioOf, "x16" } }, true, 16, 48 },
        OversamplingCase { "offlineSettingLeavesRealtimeRendering",
                           { { true, sameAsOf, "off" }, { true, ratioOf, "x16" } }, false, 1, 0 }),
        [] (const auto& info) { return std::string (info.param.name); });

    // Rows take the processing lock for their edits, and so do the editor's undo and redo;
    // the filters an edit needs are designed once the lock is free again, so that an audio
    // block never waits for a design, and are in place when the edit returns.
    TEST (SettingsPanelEdits, designTheNewFiltersOffTheProcessingLock)
    {
        OpenSettingsPanel s;
        auto& element = s.plugin.element();
        auto& realtime = element.getRealtimeOversampler();
        auto& offline = element.getOfflineOversampler();
        // Starts the counters that the loop reads: the total designs, the designs made under the
        // lock, and the latency reports made under the lock.
        s.plugin.countDesigns();
        using Invocation = juce::ApplicationCommandTarget::InvocationInfo;

        const std::vector<std::pair<juce::String, std::function<void()>>> steps {
            { "realtime x8", [&] { s.type (realtime.getRatioParameter(), "x8"); } },
            { "realtime polyphase", [&] { s.type (realtime.getTypeParameter(), "polyphase"); } },
            { "offline not the same", [&] { s.type (offline.getSyncParameter(), "off"); } },
            { "offline x16", [&] { s.type (offline.getRatioParameter(), "x16"); } },
            { "undo", [&] { EXPECT_TRUE (s.editor->perform (Invocation (VEXOCommandIds::undo))); } },
            { "redo", [&] { EXPECT_TRUE (s.editor->perform (Invocation (VEXOCommandIds::redo))); } },
        };
        for (const auto& [name, step] : steps)
        {
            // Each step, undo and redo included, must cause at least one new design, with no
            // design and no latency report while the lock is held.
            const int before = s.plugin.designs;
            step();
            EXPECT_GT (s.plugin.designs, before) << name;
            EXPECT_EQ (s.plugin.designsUnderLock, 0) << name;
            EXPECT_EQ (s.plugin.latencyReportsUnderLock, 0) << name;
        }

        // After undo and redo the offline x16 is back. Real-time renders x8 polyphase with no
        // latency, and offline renders x16 on the linear-phase filter, which reports 48 samples.
        EXPECT_EQ (element.getRenderer (0)->getRenderedFactor(), 8);
        EXPECT_EQ (s.plugin.processor->getLatencySamples(), 0);
        s.plugin.processor->setNonRealtime (true);
        EXPECT_EQ (element.getRenderer (0)->getRenderedFactor(), 16);
        EXPECT_EQ (s.plugin.processor->getLatencySamples(), 48);
    }
}
