// The parameter control's gestures, undo steps and menu, driven without a display.
#include "../model/ParameterTestSupport.h"

#include "LockCheck.h"
#include "MessagePump.h"
#include "SliderTestSupport.h"
#include "model/AsyncMenu.h"
#include "model/HelpRenderer.h"
#include "model/LockSource.h"
#include "model/OnOffParameter.h"
#include "model/SimpleParameter.h"
#include "toolkit/ParameterPropertyComp.h"
#include "toolkit/ParameterSlider.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    using namespace slidertest;

    /** Told of every value change; notes the changes made while the lock was free. */
    struct LockProbe : ParameterListener
    {
        // The probe keeps a reference to the lock, so the lock must outlive it.
        explicit LockProbe (juce::CriticalSection& l) : lock (l) {}

        // Counts every change, and separately the ones made while the processing lock was free. A
        // gesture test expects that second count to stay 0.
        void parameterChanged (Parameter*, VEXOHistory*) override
        {
            ++changes;
            if (LockCheck::isFree (lock))
                ++unlocked;
        }

        juce::CriticalSection& lock;
        int changes = 0, unlocked = 0;
    };

    //==============================================================================
    std::unique_ptr<Parameter> knee (double value = 0.0)
    {
        // The default is 4 while the start value is the argument, so a reset to the default is
        // visible as a change.
        auto p = std::make_unique<SimpleParameter> ("knee", 0.0, 10.0, 4.0);
        p->setValue (nullptr, {}, true, value);
        return p;
    }

    // The label differs from the name "knee", so the undo step's name shows which of the two was
    // used.
    std::unique_ptr<Parameter> labelledKnee()
    {
        auto p = knee();
        p->setLabel ("knee width");
        return p;
    }

    // Each option is given the option count at the moment it is added, so the indices are 0, 1 and
    // 2. The menu numbers them 1 to 3, so menu result 3 means value 2.
    std::unique_ptr<SimpleParameter> makeType()
    {
        auto type = std::make_unique<SimpleParameter> ("type", 0.0, 2.0, 1.0);
        for (auto name : { "classic", "noisy", "clean" })
            type->addOption (new ParameterOption (name, nullptr, 0, type->getNumOptions()));
        return type;
    }

    /** The three-option choice at its second option, chosen again from its menu. */
    std::unique_ptr<Parameter> type (double value = 1.0)
    {
        auto p = makeType();
        p->setValue (nullptr, {}, true, value);
        return p;
    }

    // A two-state choice, starting off (value 0).
    std::unique_ptr<Parameter> mono() { return std::make_unique<OnOffParameter> ("mono", false); }

    // A range of only 0 to 1, where one wheel notch moves by 0.01.
    std::unique_ptr<Parameter> fraction() { return std::make_unique<SimpleParameter> ("mix", 0.0, 1.0, 0.0); }

    /** One gesture on a fresh parameter in a fresh editor: the value it leaves and the undo
        steps it records (each undone in turn must lead back to the value before it). */
    struct GestureCase
    {
        const char* name;
        // A factory, so each run of the test gets a fresh parameter.
        std::function<std::unique_ptr<Parameter>()> make;
        // Passed to the fixture. When not empty, it names the press step in place of the
        // parameter's display name.
        const char* label;
        std::function<void (SliderFixture&)> gesture;
        double expected;
        int steps;              // undo transactions the gesture leaves
        const char* undoName;   // the last one's name
        int holds;              // times the host hears the parameter taken hold of and let go
    };

    class SliderGesture : public ::testing::TestWithParam<GestureCase> {};

    TEST_P (SliderGesture, setsTheValueUnderTheLockAndRecordsItsSteps)
    {
        const auto& c = GetParam();
        auto parameter = c.make();
        const double before = parameter->getValue();
        SliderFixture f (*parameter, c.label);

        LockProbe probe (f.host.lock);
        // Records the host's begin, value and end notifications. holds is checked against the
        // begin and end counts.
        paramtest::GestureLog log { parameter.get() };
        parameter->addParameterListener (&probe);
        c.gesture (f);
        // A wheel gesture stays open until its timer fires, so it is closed here before its hold
        // and its undo step are counted.
        if (f.slider.isWheelGestureOpen())
            f.slider.timerCallback();   // half a second after the last notch
        parameter->removeParameterListener (&probe);

        EXPECT_EQ (log.count ("begin"), c.holds);
        EXPECT_EQ (log.count ("end"), c.holds);
        EXPECT_EQ (log.unheldValues, 0) << "values the host heard while the control was not held";

        EXPECT_NEAR (parameter->getValue(), c.expected, 1e-12);
        EXPECT_EQ (probe.unlocked, 0) << "changes made without the processing lock";
        // Only a gesture that moved the value must have reached the listener.
        if (c.expected != before)
        {
            EXPECT_GT (probe.changes, 0);
        }
        if (c.steps > 0)
        {
            EXPECT_EQ (f.history().getUndoDescription(), juce::String (c.undoName));
        }
        // Undoing exactly steps transactions must empty the history and return the start value, so
        // no step may be left over or missing.
        for (int i = 0; i < c.steps; ++i)
            ASSERT_TRUE (f.history().undo()) << "step " << i;
        EXPECT_FALSE (f.history().canUndo());
        EXPECT_EQ (parameter->getValue(), before);
    }

    // The press point for most drags. Drag targets are in the slider's coordinates, so y values
    // above it go negative.
    const Pt press { 50, 10 };

    // Traces from the press at y 10: 500 pixels up (to -490) covers the 0 to 10 range, 250 pixels
    // down from 10 gives 5, and shift makes 500 pixels worth 1. A wheel notch moves one fixed step
    // by its sign, whatever the delta: in the label case -0.5 at 0 is held at the minimum, then
    // two notches give 2. Ctrl resets to the default: 4 for the knee, 1 for the choice.
    INSTANTIATE_TEST_SUITE_P (Table, SliderGesture, ::testing::Values (
        GestureCase { "DragOf500PixelsUpCoversTheRange", [] { return knee(); }, "",
                      [] (auto& f) { f.drag (press, { { 50, 0 }, { 50, -490 } }, 0); }, 10.0, 1, "knee", 1 },
        GestureCase { "DragOf250PixelsDownFromTheTopHalvesIt", [] { return knee (10.0); }, "",
                      [] (auto& f) { f.drag (press, { { 50, 260 } }, 0); }, 5.0, 1, "knee", 1 },
        GestureCase { "ShiftDragIsTenTimesFiner", [] { return knee(); }, "",
                      [] (auto& f) { f.drag (press, { { 50, -490 } }, shift); }, 1.0, 1, "knee", 1 },
        GestureCase { "ReleasingShiftMidDragRescalesTheWholeDistance", [] { return knee(); }, "",
                      [] (auto& f)
                      {
                          f.slider.mouseDown (f.event (press, press, shift | left));
                          // 250 pixels with shift held: a twentieth of the range, so the value is
                          // 0.5 at this point.
                          f.slider.mouseDrag (f.event ({ 50, -240 }, press, shift | left));
                          // Shift is released without moving, and the whole 250 pixels is rescaled
                          // to normal speed, giving 5.
                          f.slider.mouseDrag (f.event ({ 50, -240 }, press, left));
                          f.slider.mouseUp (f.event ({ 50, -240 }, press, left));
                      }, 5.0, 1, "knee", 1 },
        GestureCase { "SidewaysDragChangesNothing", [] { return knee (3.0); }, "",
                      [] (auto& f) { f.drag ({ 10, 10 }, { { 60, 10 }, { 90, 10 } }, 0); }, 3.0, 0, "", 1 },
        GestureCase { "DragBackToThePressRecordsNothing", [] { return knee (3.0); }, "",
                      [] (auto& f) { f.drag (press, { { 50, 9 }, { 50, -90 }, { 50, 11 }, press }, 0); }, 3.0, 0, "", 1 },
        GestureCase { "CtrlClickResetsToTheDefault", [] { return knee (9.0); }, "",
                      [] (auto& f) { f.click (command); }, 4.0, 1, "knee", 1 },
        GestureCase { "CtrlDragResetsAndItsUndoReturnsToThePress", [] { return knee (9.0); }, "",
                      [] (auto& f) { f.drag (press, { { 50, -90 } }, command); }, 4.0, 1, "knee", 1 },
        GestureCase { "ClickTogglesATwoOptionChoice", mono, "",
                      [] (auto& f) { f.click(); }, 1.0, 1, "mono", 1 },
        GestureCase { "DragTogglesATwoOptionChoiceOnce", mono, "",
                      [] (auto& f) { f.drag (press, { { 50, -200 } }, 0); }, 1.0, 1, "mono", 1 },
        GestureCase { "DoubleClickTogglesTwiceInTwoSteps", mono, "",
                      [] (auto& f)
                      {
                          // Each click of the double-click toggles the two-state choice (0 to 1
                          // and back to 0), giving two steps, and no text editor opens.
                          f.doubleClick();
                          EXPECT_FALSE (f.slider.isBeingEdited());
                      }, 0.0, 2, "mono", 2 },
        GestureCase { "TheLabelNamesThePressStep", [] { return knee(); }, "Knee depth",
                      [] (auto& f) { f.drag (press, { { 50, -90 } }, 0); }, 2.0, 1, "Knee depth", 1 },
        GestureCase { "TheDisplayNameNamesItWithoutALabel", labelledKnee, "",
                      [] (auto& f) { f.drag (press, { { 50, -90 } }, 0); }, 2.0, 1, "knee width", 1 },
        GestureCase { "WheelNotchesJoinIntoOneStep", [] { return knee(); }, "",
                      [] (auto& f) { for (int i = 0; i < 3; ++i) f.wheel (0.1f); }, 3.0, 1, "change \"knee\"", 1 },
        GestureCase { "WheelStepNamesItAfterTheLabel", [] { return knee(); }, "Knee depth",
                      [] (auto& f) { f.wheel (-0.5f); f.wheel (2.0f); f.wheel (0.01f); }, 2.0, 1, "change \"Knee depth\"", 1 },
        GestureCase { "NotchAfterAPauseIsANewStep", [] { return knee(); }, "",
                      [] (auto& f)
                      {
                          f.wheel (0.1f);
                          f.slider.timerCallback();   // half a second without a change
                          f.wheel (0.1f);
                      }, 2.0, 2, "change \"knee\"", 2 },
        GestureCase { "WheelOnASmallRangeMovesAHundredth", fraction, "",
                      [] (auto& f) { f.wheel (1.0f); }, 0.01, 1, "change \"mix\"", 1 },
        GestureCase { "WheelWithShiftIsTenTimesFiner", [] { return knee(); }, "",
                      [] (auto& f) { f.wheel (1.0f, shift); }, 0.1, 1, "change \"knee\"", 1 },
        GestureCase { "HorizontalWheelDoesNothing", [] { return knee(); }, "",
                      [] (auto& f) { f.wheel (0.0f, 0, 1.0f); f.wheel (1.0f, 0, 1.0f); }, 0.0, 0, "", 0 },
        GestureCase { "WheelIgnoresAVisibleChoice", mono, "",
                      [] (auto& f) { f.wheel (1.0f); }, 0.0, 0, "", 0 },
        GestureCase { "ClickOnAChoiceOpensItsMenuAndTheChoiceIsOneStep", [] { return type(); }, "",
                      [] (auto& f)
                      {
                          // Item 3 is the third option, value 2. Two holds are expected for this
                          // press-and-menu gesture.
                          AsyncMenu::ScopedChoice choose (3);
                          f.click();
                          EXPECT_EQ (choose.menus.size(), 1u);
                      }, 2.0, 1, "type", 2 },
        GestureCase { "DragBackToThePressOnAChoiceOpensItsMenu", [] { return type(); }, "",
                      [] (auto& f)
                      {
                          // Dragging away and back to the press counts as a click. Item 1 picks
                          // the first option, value 0.
                          AsyncMenu::ScopedChoice choose (1);
                          f.drag (press, { { 50, -40 }, press }, 0);
                          EXPECT_EQ (choose.menus.size(), 1u);
                      }, 0.0, 1, "type", 2 },
        GestureCase { "DismissedMenuChangesNothing", [] { return type(); }, "",
                      [] (auto& f)
                      {
                          // The dismissed menu leaves the value at 1 and records no step, though
                          // the press still takes and releases the hold.
                          AsyncMenu::ScopedChoice dismiss (0);
                          f.click();
                          EXPECT_EQ (dismiss.menus.size(), 1u);
                      }, 1.0, 0, "", 1 },
        GestureCase { "RightClickOpensTheMenuOfAPlainParameter", [] { return knee(); }, "",
                      [] (auto& f)
                      {
                          // A right-click opens the menu of a plain parameter. The left click
                          // after it takes hold a second time, so two holds are expected, but
                          // opens no second menu.
                          AsyncMenu::ScopedChoice dismiss (0);
                          f.click (0, right);
                          f.click();   // a left click on it opens nothing
                          EXPECT_EQ (dismiss.menus.size(), 1u);
                      }, 0.0, 0, "", 2 },
        GestureCase { "CtrlClickOnAChoiceResetsInsteadOfOpeningTheMenu", [] { return type (2.0); }, "",
                      [] (auto& f)
                      {
                          // With ctrl held, the value resets from 2 to the default of 1 and the
                          // menu never opens.
                          AsyncMenu::ScopedChoice choose (3);
                          f.click (command);
                          EXPECT_TRUE (choose.menus.empty());
                      }, 1.0, 1, "type", 1 },
        GestureCase { "TypedValueIsOneStep", [] { return knee(); }, "",
                      [] (auto& f) { f.type ("7.5"); }, 7.5, 1, "knee", 3 },
        GestureCase { "TypedValueIsClamped", [] { return knee(); }, "",
                      [] (auto& f) { f.type ("25"); }, 10.0, 1, "knee", 3 }),
        [] (const auto& info) { return std::string (info.param.name); });

    //==============================================================================
    TEST (ParameterSlider, holdsItsParameterFromThePressToTheRelease)
    {
        auto p = knee();
        SliderFixture f (*p);
        paramtest::GestureLog log { p.get() };

        // The press alone takes hold of the parameter; the value notifications follow only with
        // the drags.
        f.slider.mouseDown (f.event (press, press, left));
        EXPECT_EQ (log.events, (std::vector<std::string> { "begin knee" }));
        f.slider.mouseDrag (f.event ({ 50, -40 }, press, left));
        f.slider.mouseDrag (f.event ({ 50, -90 }, press, left));
        EXPECT_EQ (log.count ("end"), 0);
        f.slider.mouseUp (f.event ({ 50, -90 }, press, left));
        EXPECT_EQ (log.events, (std::vector<std::string> { "begin knee", "value knee", "value knee", "end knee" }));
    }

    // The slider is destroyed while the drag is still open. Its destruction must end the hold and
    // keep the step: 100 pixels of drag (from 10 to -90) is a fifth of the range, so the value is
    // 2.
    TEST (ParameterSlider, aSliderDeletedMidDragLetsGoAndKeepsItsStep)
    {
        auto p = knee();
        paramtest::GestureLog log { p.get() };
        EditorStandIn host;
        host.setSize (200, 100);
        {
            ParameterSlider slider (p.get(), {}, false);
            slider.setBounds (0, 0, 100, 20);
            host.addAndMakeVisible (slider);
            SliderDriver driver (slider);
            slider.mouseDown (driver.event (press, press, left));
            slider.mouseDrag (driver.event ({ 50, -90 }, press, left));
        }
        EXPECT_EQ (p->getValue(), 2.0);
        EXPECT_EQ (log.count ("end"), 1);
        EXPECT_EQ (host.history.getUndoDescription(), "knee");
        ASSERT_TRUE (host.history.undo());
        EXPECT_EQ (p->getValue(), 0.0);
    }

    TEST (ParameterSlider, wheelEventsFromAChildAreIgnored)
    {
        auto p = knee();
        SliderFixture f (*p);
        juce::Component child;
        f.slider.addAndMakeVisible (child);
        juce::MouseWheelDetails w {};
        w.deltaY = 1.0f;
        const auto now = juce::Time::getCurrentTime();
        // The event is delivered to the slider, but the child is the component it came from, which
        // is why it must be ignored.
        const juce::MouseEvent fromChild (juce::Desktop::getInstance().getMainMouseSource(), { 10, 10 }, {}, 1.0f, 0.0f,
                                          0.0f, 0.0f, 0.0f, &f.slider, &child, now, { 10, 10 }, now, 1, false);
        f.slider.mouseWheelMove (fromChild, w);
        EXPECT_EQ (p->getValue(), 0.0);
    }

    TEST (ParameterSlider, outsideAnEditorValuesChangeWithoutUndo)
    {
        // With no editor among its ancestors there is no history, yet setting the value still
        // works.
        SimpleParameter k ("knee", 0.0, 10.0, 0.0);
        juce::Component plain;
        ParameterSlider loose (&k, {}, false);
        plain.addAndMakeVisible (loose);
        loose.setBounds (0, 0, 100, 20);
        loose.setValueOfAll (7.0);
        EXPECT_EQ (k.getValue(), 7.0);
    }

    TEST (ParameterSlider, aReadOnlyParameterLetsClicksThroughToWhatLiesBelow)
    {
        SimpleParameter meter ("reduction", -48.0, 0.0, 0.0);
        SliderFixture f (meter);
        f.host.setVisible (true);
        EXPECT_EQ (f.host.getComponentAt (10, 10), &f.slider);

        meter.setValue (nullptr, {}, true, -12.0);
        meter.setReadOnly (true);
        // Change notifications are queued, so they are dispatched before checking what the slider
        // shows and where clicks land.
        meter.dispatchPendingMessages();
        EXPECT_EQ (f.slider.getText(), juce::String ("-12.00"));
        // While read-only, hit testing passes the point through to the host.
        EXPECT_EQ (f.host.getComponentAt (10, 10), &f.host);
        EXPECT_TRUE (f.slider.isShowingRecentChange());

        meter.setReadOnly (false);
        meter.dispatchPendingMessages();
        EXPECT_EQ (f.host.getComponentAt (10, 10), &f.slider);
    }

    TEST (ParameterSlider, aChangeMessageClosesTheTextEditorAndDropsTheTypedText)
    {
        auto p = knee (1.0);
        SliderFixture f (*p);
        f.doubleClick();
        ASSERT_TRUE (f.slider.isBeingEdited());
        f.slider.getCurrentTextEditor()->setText ("9", false);

        // An outside change, once dispatched, closes the text editor without applying the typed 9,
        // so the value is exactly the one set here.
        p->setValue (nullptr, {}, true, 2.0);
        p->dispatchPendingMessages();
        EXPECT_FALSE (f.slider.isBeingEdited());
        EXPECT_EQ (p->getValue(), 2.0);
    }

    TEST (ParameterSlider, anUprightSliderAsksTheHelpAreaToEditTheValue)
    {
        struct HelpArea : EditorStandIn, HelpRenderer
        {
            void editHelpValue() override { ++edits; }
            int edits = 0;
        };

        auto p = knee();
        HelpArea area;
        ParameterSlider upright (p.get(), {}, false);
        area.addAndMakeVisible (upright);
        // Taller than wide, so a double-click asks the HelpRenderer ancestor to edit the value
        // instead of opening the slider's own text editor.
        upright.setBounds (0, 0, 20, 80);

        const juce::Point<float> at { 5, 5 };
        const auto now = juce::Time::getCurrentTime();
        upright.mouseDoubleClick (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, ModifierKeys (left),
                                                    1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &upright, &upright, now, at, now, 2, false));
        EXPECT_FALSE (upright.isBeingEdited());
        EXPECT_EQ (area.edits, 1);
    }

    TEST (ParameterSlider, aNewSliderShowsItsValueForHalfASecond)
    {
        auto p = knee();
        ParameterSlider fresh (p.get(), {}, false);
        EXPECT_TRUE (fresh.isShowingRecentChange());
        // The message loop is pumped until the half second of showing the value runs out.
        EXPECT_TRUE (MessagePump::runUntil ([&] { return ! fresh.isShowingRecentChange(); }));
    }

    /** Every gesture, the paint and the help on a slider whose parameter is gone. */
    TEST (ParameterSlider, doesNothingOnceItsParameterIsGone)
    {
        auto p = knee (2.0);
        SliderFixture f (*p);
        // A named transaction opened beforehand. If it is still current and nothing can be undone
        // at the end, then none of the calls below opened or recorded a step.
        f.history().beginNewTransaction ("before");
        p.reset();
        ASSERT_EQ (f.slider.getParameter(), nullptr);

        f.slider.mouseEnter (f.event (press, press, 0));
        f.click();
        f.click (command);
        f.click (0, right);
        f.drag (press, { { 50, -90 } }, 0);
        f.doubleClick();
        f.wheel (1.0f);
        f.slider.changeListenerCallback (nullptr);
        f.slider.timerCallback();
        f.slider.sliderDragEnded (nullptr);
        f.slider.setValueOfAll (1.0);
        f.slider.storeStartValues();
        f.slider.recordUndoForAll ({});
        f.slider.mouseExit (f.event (press, press, 0));
        EXPECT_FALSE (f.slider.isBeingEdited());
        // Even without a parameter, a help component is still created.
        EXPECT_NE (f.slider.createHelpComponent(), nullptr);

        juce::Image canvas (juce::Image::ARGB, 100, 20, true);
        juce::Graphics g (canvas);
        f.slider.paint (g);

        EXPECT_FALSE (f.history().canUndo());
        EXPECT_EQ (f.history().getCurrentTransactionName(), juce::String ("before"));
    }

    //==============================================================================
    TEST (ParameterMenu, listsTheOptionsWithTheCurrentOneTicked)
    {
        auto type = makeType();
        SliderFixture f (*type);
        auto menu = type->createParameterMenu (f.slider);

        juce::StringArray names;
        juce::Array<int> ids, ticked;
        // Separators are skipped; every other item is checked.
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
        // The type parameter is at value 1, so the second option, id 2, carries the tick.
        EXPECT_EQ (ticked, juce::Array<int> ({ 2 }));
    }

    TEST (ParameterMenu, optionsWithAnIconShowIt)
    {
        auto type = makeType();
        // Option index 2 appears in the menu as item id 3.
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

        // Result 3 selects option index 2 and adds a single action to the open transaction.
        type->handleParameterMenuResult (3, f.slider);
        EXPECT_EQ (type->getValue(), 2.0);
        EXPECT_EQ (f.history().getNumActionsInCurrentTransaction(), 1);

        // Neither 0 nor a result past the last option changes the value.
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
        // The row's name comes from the parameter's label, and it holds a single child: its slider
        // for that parameter.
        ParameterPropertyComp row (sync);
        EXPECT_EQ (row.getName(), juce::String ("same as: realtime oversampling"));
        EXPECT_EQ (row.getPreferredHeight(), 20);
        EXPECT_EQ (row.getComponentID(), juce::String ("Sync"));
        ASSERT_EQ (row.getNumChildComponents(), 1);
        EXPECT_EQ (row.getSlider().getParameter(), &sync);
    }
}
