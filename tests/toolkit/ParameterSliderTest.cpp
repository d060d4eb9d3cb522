// The parameter control's gestures, undo steps and menu, driven without a display.
#include "../model/ParameterTestSupport.h"

#include "model/OnOffParameter.h"
#include "model/SimpleParameter.h"
#include "toolkit/ParameterPropertyComp.h"
#include "toolkit/ParameterSlider.h"

#include <gtest/gtest.h>

namespace
{
    using juce::ModifierKeys;
    using Pt = juce::Point<float>;

    constexpr int left = ModifierKeys::leftButtonModifier;
    constexpr int shift = ModifierKeys::shiftModifier;

    /** A slider inside a component that provides an undo history, like the editor. */
    struct SliderFixture
    {
        explicit SliderFixture (Parameter& p) : slider (&p, {}, false)
        {
            host.setSize (200, 100);
            slider.setBounds (0, 0, 100, 20);
            host.addAndMakeVisible (slider);
        }

        juce::MouseEvent event (Pt pos, Pt down, int mods, int clicks = 1)
        {
            const auto now = juce::Time::getCurrentTime();
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, ModifierKeys (mods),
                                     1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &slider, &slider, now, down, now, clicks,
                                     pos != down);
        }

        /** Press at `from`, drag to `to`, release there. */
        void drag (Pt from, Pt to, int mods)
        {
            slider.mouseDown (event (from, from, mods | left));
            slider.mouseDrag (event (to, from, mods | left));
            slider.mouseUp (event (to, from, mods));
        }

        void wheel (float deltaY)
        {
            juce::MouseWheelDetails w {};
            w.deltaY = deltaY;
            slider.mouseWheelMove (event ({ 10, 10 }, { 10, 10 }, 0), w);
        }

        VEXOHistory& history() { return host.history; }

        paramtest::HistoryHost host;
        ParameterSlider slider;
    };

    TEST (ParameterSlider, aDragIsOneUndoStepNamedAfterTheControl)
    {
        SimpleParameter knee ("knee", 0.0, 10.0, 0.0);
        SliderFixture f (knee);

        f.drag ({ 50, 10 }, { 50, -240 }, 0);   // 250 pixels up: half the range
        EXPECT_DOUBLE_EQ (knee.getValue(), 5.0);
        EXPECT_EQ (f.history().getUndoDescription(), juce::String ("knee"));

        ASSERT_TRUE (f.history().undo());
        EXPECT_EQ (knee.getValue(), 0.0);
        EXPECT_FALSE (f.history().canUndo());
    }

    TEST (ParameterSlider, aDragWithShiftIsTenTimesFiner)
    {
        SimpleParameter knee ("knee", 0.0, 10.0, 0.0);
        SliderFixture f (knee);
        f.drag ({ 50, 10 }, { 50, -240 }, shift);
        EXPECT_DOUBLE_EQ (knee.getValue(), 0.5);
    }

    TEST (ParameterSlider, aSidewaysDragChangesAndRecordsNothing)
    {
        SimpleParameter knee ("knee", 0.0, 10.0, 3.0);
        SliderFixture f (knee);
        f.drag ({ 10, 10 }, { 90, 10 }, 0);
        EXPECT_EQ (knee.getValue(), 3.0);
        EXPECT_FALSE (f.history().canUndo());
    }

    TEST (ParameterSlider, aClickTogglesATwoStateChoice)
    {
        OnOffParameter mono ("mono", false);
        SliderFixture f (mono);
        f.drag ({ 10, 10 }, { 10, 10 }, 0);
        EXPECT_TRUE (mono.isOn());
        EXPECT_EQ (f.history().getUndoDescription(), juce::String ("mono"));
        ASSERT_TRUE (f.history().undo());
        EXPECT_FALSE (mono.isOn());
    }

    TEST (ParameterSlider, aReleaseWithCommandResetsToTheDefault)
    {
        SimpleParameter knee ("knee", 0.0, 10.0, 4.0);
        SliderFixture f (knee);
        f.drag ({ 50, 10 }, { 50, -90 }, 0);
        EXPECT_DOUBLE_EQ (knee.getValue(), 6.0);
        f.drag ({ 50, 10 }, { 50, -90 }, ModifierKeys::commandModifier);
        EXPECT_EQ (knee.getValue(), 4.0);
    }

    TEST (ParameterSlider, wheelNotchesInQuickSuccessionAreOneStep)
    {
        SimpleParameter knee ("knee", 0.0, 10.0, 0.0);
        SliderFixture f (knee);

        for (int i = 0; i < 3; ++i)
            f.wheel (0.1f);
        EXPECT_DOUBLE_EQ (knee.getValue(), 3.0);
        EXPECT_EQ (f.history().getUndoDescription(), juce::String ("change \"knee\""));
        EXPECT_TRUE (f.slider.isWheelGestureOpen());

        f.slider.timerCallback();   // half a second without a notch ends the gesture
        f.wheel (-0.1f);
        EXPECT_DOUBLE_EQ (knee.getValue(), 2.0);

        ASSERT_TRUE (f.history().undo());
        EXPECT_DOUBLE_EQ (knee.getValue(), 3.0);
        ASSERT_TRUE (f.history().undo());
        EXPECT_DOUBLE_EQ (knee.getValue(), 0.0);
    }

    TEST (ParameterSlider, outsideAnEditorValuesChangeWithoutUndo)
    {
        SimpleParameter knee ("knee", 0.0, 10.0, 0.0);
        ParameterSlider loose (&knee, {}, false);
        loose.setValueOfAll (7.0);
        EXPECT_EQ (knee.getValue(), 7.0);
    }

    TEST (ParameterSlider, followsItsParameterAndLetsClicksThroughWhenReadOnly)
    {
        SimpleParameter meter ("reduction", -48.0, 0.0, 0.0);
        SliderFixture f (meter);
        meter.setValue (nullptr, {}, true, -12.0);
        meter.setReadOnly (true);
        meter.dispatchPendingMessages();
        EXPECT_EQ (f.slider.getText(), juce::String ("-12.00"));
        bool self = true, children = true;
        f.slider.getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self);
        EXPECT_FALSE (children);
        EXPECT_TRUE (f.slider.isShowingRecentChange());
    }

    TEST (ParameterSlider, survivesItsParameter)
    {
        auto knee = std::make_unique<SimpleParameter> ("knee", 0.0, 10.0, 0.0);
        SliderFixture f (*knee);
        knee.reset();
        EXPECT_EQ (f.slider.getParameter(), nullptr);
        f.drag ({ 50, 10 }, { 50, -40 }, 0);
        f.wheel (1.0f);
        EXPECT_FALSE (f.history().canUndo());
    }

    //==============================================================================
    std::unique_ptr<SimpleParameter> makeType()
    {
        auto type = std::make_unique<SimpleParameter> ("type", 0.0, 2.0, 1.0);
        for (auto name : { "classic", "noisy", "clean" })
            type->addOption (new ParameterOption (name, nullptr, 0, type->getNumOptions()));
        return type;
    }

    TEST (ParameterMenu, listsTheOptionsWithTheCurrentOneTicked)
    {
        auto type = makeType();
        SliderFixture f (*type);
        auto menu = type->createParameterMenu (f.slider);

        juce::StringArray names;
        juce::Array<int> ids, ticked;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            EXPECT_FALSE (item.isSectionHeader);   // one parameter: no header
            if (item.isSeparator)
                continue;
            names.add (item.text);
            ids.add (item.itemID);
            if (item.isTicked)
                ticked.add (item.itemID);
        }
        EXPECT_EQ (names, juce::StringArray ({ "classic", "noisy", "clean" }));
        EXPECT_EQ (ids, juce::Array<int> ({ 1, 2, 3 }));
        EXPECT_EQ (ticked, juce::Array<int> ({ 2 }));
    }

    TEST (ParameterMenu, optionsWithAnIconShowIt)
    {
        auto type = makeType();
        type->getOptions()[2]->setIconName ("glassy");
        SliderFixture f (*type);
        auto menu = type->createParameterMenu (f.slider);
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.itemID == 3)
            {
                ASSERT_NE (item.image, nullptr);
                EXPECT_EQ (item.image->getName(), juce::String ("glassy"));
            }
            else
            {
                EXPECT_EQ (item.image, nullptr);
            }
        }
    }

    TEST (ParameterMenu, aChosenOptionIsOneUndoStep)
    {
        auto type = makeType();
        SliderFixture f (*type);
        f.history().beginNewTransaction ("type");

        type->handleParameterMenuResult (3, f.slider);
        EXPECT_EQ (type->getValue(), 2.0);
        EXPECT_EQ (f.history().getNumActionsInCurrentTransaction(), 1);

        type->handleParameterMenuResult (0, f.slider);   // dismissed
        type->handleParameterMenuResult (4, f.slider);   // past the options
        EXPECT_EQ (type->getValue(), 2.0);

        ASSERT_TRUE (f.history().undo());
        EXPECT_EQ (type->getValue(), 1.0);
    }

    //==============================================================================
    TEST (ParameterPropertyComp, isARowTitledWithTheNameAndKeyedForHelp)
    {
        SimpleParameter sync ("sync", 0.0, 1.0, 1.0);
        sync.setLabel ("same as: realtime oversampling");
        ParameterPropertyComp row (sync);
        EXPECT_EQ (row.getName(), juce::String ("same as: realtime oversampling"));
        EXPECT_EQ (row.getPreferredHeight(), 20);
        EXPECT_EQ (row.getComponentID(), juce::String ("Sync"));
        ASSERT_EQ (row.getNumChildComponents(), 1);
        EXPECT_EQ (row.getSlider().getParameter(), &sync);
    }
}
