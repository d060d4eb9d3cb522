// One user edit as the host and the undo history see it: the parameters it holds, the
// ones that join it while it runs, its one undo step.
#include "ParameterTestSupport.h"

#include "model/ParameterGesture.h"
#include "model/SimpleParameter.h"

#include <gtest/gtest.h>

namespace
{
    using paramtest::GestureLog;
    using Strings = std::vector<std::string>;

    // Three parameters ranging 0 to 10 and starting at 0 share one history, so every undo can be
    // checked against 0.
    struct Knobs
    {
        SimpleParameter gain { "gain", 0.0, 10.0, 0.0 };
        SimpleParameter knee { "knee", 0.0, 10.0, 0.0 };
        SimpleParameter mix { "mix", 0.0, 10.0, 0.0 };
        VEXOHistory history;
    };

    TEST (ParameterGesture, holdsItsParametersFromStartToEndAndRecordsOneStep)
    {
        Knobs k;
        // The log watches gain and knee before any gesture starts, so it hears the begin events.
        GestureLog log { &k.gain, &k.knee };
        {
            // Constructing begins a gesture on each listed parameter in list order; leaving the
            // scope ends them in the same order, as the expected events show.
            ParameterGesture edit (&k.history, "gain and knee", { &k.gain, &k.knee });
            EXPECT_TRUE (k.gain.isInGesture());
            k.gain.setFromDrag (3.0, 0.1);
            k.gain.setFromDrag (5.0, 0.1);
        }

        EXPECT_EQ (log.events, (Strings { "begin gain", "begin knee", "value gain", "value gain", "end gain", "end knee" }));
        EXPECT_FALSE (k.gain.isInGesture());
        EXPECT_EQ (k.history.getUndoDescription(), "gain and knee");
        ASSERT_TRUE (k.history.undo());
        EXPECT_EQ (k.gain.getValue(), 0.0);
        // One undo empties the history: knee never moved and recorded nothing, and both gain moves
        // fall in one step.
        EXPECT_FALSE (k.history.canUndo()) << "the unmoved knee recorded a step";
    }

    TEST (ParameterGesture, recordAddsAnEntryPerMoveToTheSameTransaction)
    {
        Knobs k;
        ParameterGesture edit (&k.history, "notches", { &k.gain });
        for (int notch = 1; notch <= 3; ++notch)
        {
            // Each notch stores the start values, moves, then records, which adds one action per
            // notch to the one transaction; three calls with 1.0 end at 3.0, so each call here
            // moves the value by its first argument.
            edit.storeStartValues();
            k.gain.setFromDrag (1.0, 0.1);
            edit.record();
        }
        edit.end();

        EXPECT_DOUBLE_EQ (k.gain.getValue(), 3.0);
        // Three notches give three actions, yet a single undo takes gain from 3.0 back to 0.
        EXPECT_EQ (k.history.getNumActionsInCurrentTransaction(), 3);
        ASSERT_TRUE (k.history.undo());
        EXPECT_EQ (k.gain.getValue(), 0.0);
        EXPECT_FALSE (k.history.canUndo());
    }

    TEST (ParameterGesture, twoEditsHoldingOneParameterHoldItOnce)
    {
        Knobs k;
        GestureLog log { &k.gain };
        // The wheel holds gain for the whole test; the nested press holds it too but sends no
        // second begin or end, so only the last release ends the gesture.
        auto wheel = std::make_unique<ParameterGesture> (&k.history, "wheel", ParameterGesture::Parameters { &k.gain });
        {
            ParameterGesture press (&k.history, "press", { &k.gain });
            k.gain.setValue (nullptr, {}, true, 4.0);
        }
        EXPECT_TRUE (k.gain.isInGesture());
        wheel.reset();

        EXPECT_EQ (log.events, (Strings { "begin gain", "value gain", "end gain" }));
        // A further endGesture with no hold left sends no second end, as the count of 1 shows.
        k.gain.endGesture();   // a release without a hold changes nothing
        EXPECT_EQ (log.count ("end"), 1);
    }

    TEST (ParameterGesture, parametersThatChangeWhileItRunsJoinBeforeTheirValueIsHeard)
    {
        Knobs k;
        GestureLog log { &k.gain, &k.knee, &k.mix };
        {
            // A gesture with no listed parameters; a parameter that changes inside run joins it,
            // and its begin arrives before its first value.
            ParameterGesture load (&k.history, "change preset");
            load.run ([&]
            {
                k.knee.setValue (load.getHistory(), {}, true, 2.0);
                k.gain.setValue (load.getHistory(), {}, true, 5.0);
                k.knee.setValue (load.getHistory(), {}, true, 3.0);
                // The value is unchanged, so mix gets neither a begin nor a value event.
                k.mix.setValue (load.getHistory(), {}, true, 0.0);   // unchanged: not held
            });
            // After run returns, this change arrives as a value with no begin; it is the log's one
            // unheld value, and mix is not ended with the others.
            k.mix.setValue (nullptr, {}, true, 1.0);   // after the load: not part of it
        }

        EXPECT_EQ (log.events, (Strings { "begin knee", "value knee", "begin gain", "value gain", "value knee",
                                          "value mix", "end knee", "end gain" }));
        EXPECT_EQ (log.unheldValues, 1);
        // The parameters recorded their own steps, in the load's transaction.
        EXPECT_EQ (k.history.getUndoDescription(), "change preset");
        // One undo restores both parameters that joined, and nothing else is left to undo.
        ASSERT_TRUE (k.history.undo());
        EXPECT_EQ (k.gain.getValue(), 0.0);
        EXPECT_EQ (k.knee.getValue(), 0.0);
        EXPECT_FALSE (k.history.canUndo());
    }

    TEST (ParameterGesture, changesOnAnotherThreadNeverJoin)
    {
        Knobs k;
        GestureLog log { &k.gain };
        ParameterGesture load (&k.history, "change preset");
        juce::WaitableEvent changed;
        load.run ([&]
        {
            // The change is made on a worker thread while run is active on the message thread; the
            // value is stored, but no begin is reported.
            juce::Thread::launch ([&] { k.gain.setValue (nullptr, {}, true, 7.0); changed.signal(); });
            ASSERT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
            // Waits up to ten seconds, so the worker's change happens before run returns.
            ASSERT_TRUE (changed.wait (10000));
        });
        load.end();
        EXPECT_EQ (k.gain.getValue(), 7.0);
        EXPECT_EQ (log.count ("begin"), 0);
    }

    TEST (ParameterGesture, outlivesItsParametersAndItsHistory)
    {
        auto gain = std::make_unique<SimpleParameter> ("gain", 0.0, 10.0, 0.0);
        auto history = std::make_unique<VEXOHistory>();
        // The gesture is made to outlive both objects: afterwards it reports no history, and end
        // must still be callable.
        ParameterGesture edit (history.get(), "gain", { gain.get() });
        gain->setFromDrag (2.0, 0.1);
        gain.reset();
        history.reset();
        EXPECT_EQ (edit.getHistory(), nullptr);
        edit.end();
    }

    TEST (ParameterGesture, withoutAHistoryItStillHoldsAndRecordsNothing)
    {
        Knobs k;
        GestureLog log { &k.gain };
        {
            // Without a history the hold still reaches listeners as begin, value and end; only the
            // undo step is left out.
            ParameterGesture edit (nullptr, "gain", { &k.gain });
            k.gain.setFromDrag (2.0, 0.1);
        }
        EXPECT_EQ (log.events, (Strings { "begin gain", "value gain", "end gain" }));
    }

    TEST (ParameterGesture, listenersAreAddedOnceAndCountedByIndex)
    {
        Knobs k;
        GestureLog log;
        k.gain.addGestureListener (&log);
        // A second add of the same listener and an add of nullptr are both ignored, leaving a
        // count of 1; indexes outside 0 to count-1 give nullptr.
        k.gain.addGestureListener (&log);
        k.gain.addGestureListener (nullptr);
        EXPECT_EQ (k.gain.getNumGestureListeners(), 1);
        EXPECT_EQ (k.gain.getGestureListener (0), &log);
        EXPECT_EQ (k.gain.getGestureListener (-1), nullptr);
        EXPECT_EQ (k.gain.getGestureListener (1), nullptr);
        k.gain.removeGestureListener (&log);
        EXPECT_EQ (k.gain.getNumGestureListeners(), 0);
    }
}
