#include "dsp/SSE2Meter.h"
#include "AllocationCounter.h"
#include "MessagePump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace
{
    TEST (SSE2Meter, StartsWithReadOnlyGaugesAtTheBottomAndItsTimerStopped)
    {
        SSE2Meter meter;
        for (auto* gauge : { &meter.gain1, &meter.gain2 })
        {
            EXPECT_TRUE (gauge->isReadOnly());
            EXPECT_EQ (gauge->getIconName(), "gauge");
            EXPECT_EQ (gauge->getValue(), -128.0); // -266.4 dB limited to the range
        }
        EXPECT_EQ (meter.gain1.getName(), "gain1");
        EXPECT_EQ (meter.gain2.getName(), "gain2");
        EXPECT_FALSE (meter.isTimerRunning()); // nobody looks yet
        EXPECT_NEAR (meter.getLevels().getHeld (0), -266.4, 1e-9);
    }

    TEST (SSE2Meter, GaugesFollowTheirOwnLanesAndShowValuesAboveTheRangeAsTheMaximum)
    {
        SSE2Meter meter;
        meter.stopTimer(); // ticks by hand
        for (auto* gauge : { &meter.gain1, &meter.gain2 })
        {
            gauge->setMinimum (0.0);
            gauge->setMaximum (24.0);
        }
        for (int i = 0; i < 80; ++i)
        {
            meter.raise (100.0, 2.0); // 40 dB and 6.02 dB
            meter.timerCallback();
        }
        EXPECT_EQ (meter.gain1.getValue(), 24.0);
        EXPECT_NEAR (meter.gain2.getValue(), 20.0 * std::log10 (2.0), 1e-6);
        EXPECT_NEAR (meter.getLevels().getHeld (0), 40.0, 1e-6);
    }

    TEST (SSE2Meter, WhileShownTheTimerTicksEveryTwentyMillisecondsOnTheMessageThread)
    {
        SSE2Meter meter;
        for (auto* gauge : { &meter.gain1, &meter.gain2 })
            gauge->setMinimum (-300.0);
        const double start = meter.gain1.getValue();
        meter.raise (1.0);

        meter.setShown (true);
        EXPECT_TRUE (meter.isTimerRunning());
        EXPECT_EQ (meter.getTimerInterval(), 20);
        EXPECT_TRUE (MessagePump::runUntil ([&] { return meter.gain1.getValue() > start; })); // rising toward 0 dB

        meter.setShown (false);
        EXPECT_FALSE (meter.isTimerRunning());
        const double hidden = meter.gain1.getValue();
        meter.raise (2.0);
        MessagePump::run (60);
        EXPECT_EQ (meter.gain1.getValue(), hidden);
    }

    // The clipper's gauges (0 … 24 dB) fed ratios of exactly 1, as a host playing silence
    // feeds them: once they have settled the timer stops, and the raise that ends the rest
    // (on another thread, as the audio thread makes it) neither allocates nor waits, and
    // gets the timer going again through the message loop.
    TEST (SSE2Meter, ShownWithSilenceComingInItStopsUntilALouderPeakStartsItAgain)
    {
        SSE2Meter meter;
        for (auto* gauge : { &meter.gain1, &meter.gain2 })
        {
            gauge->setMinimum (0.0);
            gauge->setMaximum (24.0);
        }
        meter.setShown (true);
        ASSERT_TRUE (MessagePump::runUntil ([&]
        {
            meter.raise (1.0);
            return ! meter.isTimerRunning();
        })) << "the timer still runs with the gauges settled at 0 dB";

        // Silence goes on: nothing is posted, so everything pending is soon dispatched.
        for (int block = 0; block < 100; ++block)
            meter.raise (1.0);
        while (MessagePump::dispatchNext()) {}
        EXPECT_FALSE (meter.isTimerRunning());
        EXPECT_EQ (meter.gain1.getValue(), 0.0);

        long allocations = -1;
        std::thread audio ([&]
        {
            AllocationCounter counter;
            meter.raise (4.0); // a ratio of 4: 12 dB of reduction
            allocations = counter.count();
        });
        audio.join();
        EXPECT_EQ (allocations, 0);
        EXPECT_TRUE (MessagePump::runUntil ([&] { return meter.isTimerRunning() && meter.gain1.getValue() > 0.0; }));

        // Hidden, it does not rest: it starts from the loudest peak since once shown again.
        meter.setShown (false);
        EXPECT_FALSE (meter.isTimerRunning());
    }
}
