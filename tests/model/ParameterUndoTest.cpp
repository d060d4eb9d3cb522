// Undo steps of parameter changes.
#include "ParameterTestSupport.h"

#include "model/DBParameter.h"
#include "model/ParameterList.h"
#include "model/SimpleParameter.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
    // One named setValue with a history opens its own transaction. The description puts the name
    // in quotes after "change", and a single undo returns the value to the default with nothing
    // left to undo.
    TEST (ParameterUndo, aNamedChangeIsOneStepInItsOwnTransaction)
    {
        VEXOHistory history;
        DBParameter threshold ("threshold", -24.0, 0.0, -6.0);

        threshold.setValue (&history, "threshold", true, -12.0);

        EXPECT_EQ (history.getNumActionsInCurrentTransaction(), 1);
        EXPECT_EQ (history.getUndoDescription(), juce::String ("change \"threshold\""));
        EXPECT_EQ (threshold.getValue(), -12.0);

        ASSERT_TRUE (history.undo());
        EXPECT_EQ (threshold.getValue(), -6.0);
        // The gain follows the value on undo: the default of -6 dB gives 10^(-6/20) = 10^-0.3,
        // about 0.501.
        EXPECT_NEAR (threshold.getGain(), std::pow (10.0, -0.3), 1e-15);
        EXPECT_FALSE (history.canUndo());

        ASSERT_TRUE (history.redo());
        EXPECT_EQ (threshold.getValue(), -12.0);
    }

    TEST (ParameterUndo, aGestureIsOneStepFromItsStartToItsEnd)
    {
        VEXOHistory history;
        SimpleParameter knee ("knee", 0.0, 10.0, 2.0);

        // The test opens the transaction itself, and recordParameterUndo gets an empty name, so
        // "knee" becomes the undo description.
        history.beginNewTransaction ("knee");
        knee.storeStartValue();
        for (double v : { 3.0, 4.0, 7.0 })
            knee.setValue (nullptr, {}, true, v);
        knee.recordParameterUndo (&history, {});

        EXPECT_EQ (history.getNumActionsInCurrentTransaction(), 1);
        EXPECT_EQ (history.getUndoDescription(), juce::String ("knee"));
        ASSERT_TRUE (history.undo());
        EXPECT_EQ (knee.getValue(), 2.0);
        ASSERT_TRUE (history.redo());
        EXPECT_EQ (knee.getValue(), 7.0);
    }

    TEST (ParameterUndo, nothingIsRecordedWhenTheGestureEndsWhereItBegan)
    {
        VEXOHistory history;
        SimpleParameter knee ("knee", 0.0, 10.0, 2.0);
        // Start 2, a move to 5, and back to 2: start and end are equal, so recordParameterUndo
        // adds no action.
        knee.storeStartValue();
        knee.setValue (nullptr, {}, true, 5.0);
        knee.setValue (nullptr, {}, true, 2.0);
        knee.recordParameterUndo (&history, "knee");
        EXPECT_FALSE (history.canUndo());
    }

    TEST (ParameterUndo, aParameterThatIsNotUndoableRecordsNothing)
    {
        VEXOHistory history;
        SimpleParameter knee ("knee", 0.0, 10.0, 2.0);
        // The value still changes with a history passed in; only the undo step is left out.
        knee.setUndoable (false);
        knee.setValue (&history, "knee", true, 5.0);
        EXPECT_EQ (knee.getValue(), 5.0);
        EXPECT_FALSE (history.canUndo());
    }

    TEST (ParameterUndo, aStepOfADeletedParameterFails)
    {
        VEXOHistory history;
        auto knee = std::make_unique<SimpleParameter> ("knee", 0.0, 10.0, 2.0);
        knee->setValue (&history, "knee", true, 5.0);
        // The recorded step outlives the parameter it changes, so the following undo has nothing
        // to apply it to.
        knee.reset();
        history.undo();
        // UndoManager drops the whole history when a step fails.
        EXPECT_FALSE (history.canUndo());
        EXPECT_FALSE (history.canRedo());
    }

    TEST (ParameterUndo, aListReadWithAHistoryIsUndoneInOneTransaction)
    {
        VEXOHistory history;
        ParameterList list;
        list.setName ("parameters");
        auto* threshold = new DBParameter ("threshold", -24.0, 0.0, -6.0);
        auto* knee = new SimpleParameter ("knee", 0.0, 1.0, 0.5);
        list.addParameter (threshold);
        list.addParameter (knee);

        auto xml = juce::parseXML ("<preset><parameters name=\"parameters\">"
                                   "<parameter name=\"knee\" value=\"0.25\"/><parameter name=\"threshold\" value=\"-30\"/>"
                                   "</parameters></preset>");
        // readFromXml with a history adds its changes to the transaction opened here, so one undo
        // brings back both parameters. The XML lists knee before threshold, unlike the list, so
        // values are matched by name.
        history.beginNewTransaction ("change preset");
        list.readFromXml (*xml, 1, &history);

        EXPECT_EQ (threshold->getValue(), -30.0);   // kept out of range, as stored
        EXPECT_EQ (knee->getValue(), 0.25);
        EXPECT_EQ (history.getUndoDescription(), juce::String ("change preset"));

        ASSERT_TRUE (history.undo());
        EXPECT_EQ (threshold->getValue(), -6.0);
        EXPECT_EQ (knee->getValue(), 0.5);
        EXPECT_FALSE (history.canUndo());
    }

    /** An action whose undo and redo load stored values with the history, as a preset
        change does when it re-applies a preset. */
    struct LoadingAction : juce::UndoableAction
    {
        // persistentForm picks the persistent-object loader over the compact "parameter" element
        // reader, so one action exercises both readers.
        LoadingAction (Parameter& p, VEXOHistory& h, bool persistentForm)
            : parameter (p), history (h), persistent (persistentForm) {}

        bool perform() override
        {
            // Only the very first perform passes no history, so that load adds no step of its own
            // and the transaction holds just this action. Later performs are redos and pass the
            // history.
            const bool first = std::exchange (firstPerform, false);
            return load ("0.75", first ? nullptr : &history);
        }
        // Undo always loads with the history while juce's UndoManager is in the middle of an undo,
        // where UndoManager::perform does not take new actions. The test checks that the value is
        // set anyway.
        bool undo() override { return load ("0.25", &history); }

        bool load (const char* value, VEXOHistory* h)
        {
            // The element carries the parameter's own name so the reader accepts it; both forms
            // are read in mode 1.
            juce::XmlElement e ("parameter");
            e.setAttribute ("name", parameter.getName());
            e.setAttribute ("value", value);
            if (persistent)
                parameter.loadParameterXml (e, 1, h);
            else
                parameter.readFromXml (e, 1, h, {});
            return true;
        }

        Parameter& parameter;
        VEXOHistory& history;
        bool persistent;
        bool firstPerform = true;
    };

    class LoadDuringUndo : public ::testing::TestWithParam<bool> {};

    TEST_P (LoadDuringUndo, setsTheValueInsteadOfDroppingIt)
    {
        VEXOHistory history;
        SimpleParameter knee ("knee", 0.0, 1.0, 0.5);

        history.beginNewTransaction ("load");
        // Each undo and redo below runs a load with the history from inside the UndoManager; the
        // alternating 0.25 and 0.75 show that every such load lands.
        history.perform (new LoadingAction (knee, history, GetParam()));
        EXPECT_EQ (knee.getValue(), 0.75);
        EXPECT_EQ (history.getNumActionsInCurrentTransaction(), 1);

        ASSERT_TRUE (history.undo());
        EXPECT_EQ (knee.getValue(), 0.25);
        ASSERT_TRUE (history.redo());
        EXPECT_EQ (knee.getValue(), 0.75);
        ASSERT_TRUE (history.undo());
        EXPECT_EQ (knee.getValue(), 0.25);
        EXPECT_FALSE (history.canUndo());
    }

    INSTANTIATE_TEST_SUITE_P (Forms, LoadDuringUndo, ::testing::Bool(),
                              [] (const auto& info) { return info.param ? "persistentElement" : "compactElement"; });
}
