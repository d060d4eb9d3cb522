#include "dsp/MeterBallistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    TEST (MeterBallistics, AnEmptyAccumulatorReadsAsAFloorNotMinusInfinity)
    {
        MeterBallistics meter;
        meter.tick();
        EXPECT_NEAR (meter.getHeld (0), -266.4, 1e-9);
        EXPECT_NEAR (meter.getHeld (1), -266.4, 1e-9);
        EXPECT_NEAR (std::log10 (meter.getPeak (0)), -200.5, 1e-9);
    }

    TEST (MeterBallistics, ARisingLevelClosesAThirdOfTheDistancePerTick)
    {
        MeterBallistics meter;
        const double expected[] = { 2.0, 3.3, 4.2, 4.8, 5.2, 5.5 };
        for (double e : expected)
        {
            meter.raise (2.0); // a ratio of 2 fed every block
            meter.tick();
            EXPECT_NEAR (meter.getHeld (0), e, 0.05);
        }
        for (int i = 0; i < 60; ++i)
        {
            meter.raise (2.0);
            meter.tick();
        }
        EXPECT_NEAR (meter.getHeld (0), 20.0 * std::log10 (2.0), 1e-6);
        EXPECT_NEAR (meter.getHeld (1), 20.0 * std::log10 (2.0), 1e-6);
    }

    TEST (MeterBallistics, FromTheConstructionFloorASteadyFeedSettlesInTwentyTicks)
    {
        MeterBallistics meter;
        meter.tick();
        int ticks = 0;
        while (std::abs (meter.getHeld (0) - 6.0206) >= 0.1 && ticks < 100)
        {
            meter.raise (2.0);
            meter.tick();
            ++ticks;
        }
        // The distance of 272.4 dB shrinks by 0.667 per tick: 272.4 · 0.667^n < 0.1 first at n = 20.
        EXPECT_EQ (ticks, 20);
    }

    TEST (MeterBallistics, AfterTheFeedStopsTheDisplayFallsSmoothly)
    {
        MeterBallistics meter;
        meter.setHeld (24.0);
        meter.raise (std::pow (10.0, 24.0 / 20.0));
        const double expected[] = { 24.0, 23.3, 22.0, 20.2, 17.8, 14.9, 11.5, 7.6, 3.4 };
        for (double e : expected)
        {
            meter.tick();
            EXPECT_NEAR (meter.getHeld (0), e, 0.05);
        }
        meter.tick();
        EXPECT_LT (meter.getHeld (0), 0.0); // the tenth tick, about 200 ms
    }

    TEST (MeterBallistics, LanesAreIndependent)
    {
        MeterBallistics meter;
        for (int i = 0; i < 80; ++i)
        {
            meter.raise (4.0, 1.0);
            meter.tick();
        }
        EXPECT_NEAR (meter.getHeld (0), 20.0 * std::log10 (4.0), 1e-6);
        EXPECT_NEAR (meter.getHeld (1), 0.0, 1e-6);
    }

    TEST (MeterBallistics, RaisingNeverLowersAndIgnoresNaN)
    {
        MeterBallistics meter;
        meter.raise (3.0);
        meter.raise (1.0);
        meter.raise (std::nan (""));
        EXPECT_EQ (meter.getPeak (0), 3.0);
        EXPECT_EQ (meter.getPeak (1), 3.0);
    }

    // A peak from absurd input (an infinite or astronomically large ratio) must not hold
    // the display up: it reads as the meter's highest level, from which a steady feed
    // brings the display back within three seconds (150 ticks; 131 from the highest level).
    class MeterBallisticsAfterABurst : public ::testing::TestWithParam<double> {};

    TEST_P (MeterBallisticsAfterABurst, ComesBackToASteadyFeedWithinThreeSeconds)
    {
        MeterBallistics meter;
        for (int i = 0; i < 5; ++i)
        {
            meter.raise (GetParam());
            meter.tick();
            ASSERT_LE (meter.getHeld (0), MeterBallistics::highestLevel);
        }
        int ticks = 0;
        while (! (std::abs (meter.getHeld (0) - 20.0 * std::log10 (2.0)) < 0.1) && ticks < 1000)
        {
            meter.raise (2.0);
            meter.tick();
            ++ticks;
        }
        EXPECT_LE (ticks, 150);
        EXPECT_TRUE (std::isfinite (std::log10 (meter.getPeak (0))));
    }

    INSTANTIATE_TEST_SUITE_P (Peaks, MeterBallisticsAfterABurst,
                              ::testing::Values (std::numeric_limits<double>::infinity(), 1.0e300, 1.0e30));
}
