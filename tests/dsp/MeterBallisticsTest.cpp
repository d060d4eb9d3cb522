#include "dsp/MeterBallistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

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

    // A rest must not freeze a display that would still have moved, and the peak that ends
    // it must be taken up as after ticking all along. Each case ticks two meters with the
    // same feed: one rests whenever it may and misses its ticks, the other ticks through.
    // While the one rests, the other's display stays within the rest's margin of it; the
    // louder peak that ends the rest then moves both alike, to the last bit.
    struct RestCase
    {
        const char* name;
        double clip;      // dB raised before each tick of the first 30 (0 and below: none)
        double feed;      // raised before every later tick (0: nothing, as when bypassed)
        double floor;     // dB, the gauges' bottom
        int restsWithin;  // ticks after the clip
        int missed;       // ticks the rest lasts
        double lane1;     // what the peak that ends it raises in lane 1 (lane 0: 40 dB)
    };

    void PrintTo (const RestCase& c, std::ostream* os) { *os << c.name; }

    class MeterBallisticsRest : public ::testing::TestWithParam<RestCase> {};

    TEST_P (MeterBallisticsRest, FreezesNothingThatWouldMoveAndTakesUpTheNextPeakAsIfItHadTicked)
    {
        const auto& c = GetParam();
        MeterBallistics ticking, resting;
        const auto both = [&] (double value)
        {
            ticking.raise (value);
            resting.raise (value);
        };
        const auto display = [&] (const MeterBallistics& m, int lane) { return std::max (m.getHeld (lane), c.floor); };

        // As an editor opens: the construction's tick, then a clip, then the feed.
        ticking.tick();
        resting.tick();
        for (int t = 0; t < 30 && c.clip > 0.0; ++t)
        {
            both (std::pow (10.0, c.clip / 20.0));
            ticking.tick();
            resting.tick();
        }
        int ticks = 0;
        for (; ticks <= c.restsWithin && ! resting.isResting(); ++ticks)
        {
            if (c.feed > 0.0)
                both (c.feed);
            ticking.tick();
            resting.tick();
            resting.rest (c.floor, c.floor);
        }
        ASSERT_TRUE (resting.isResting()) << "not at rest " << ticks << " ticks after the clip";

        for (int t = 0; t < c.missed; ++t)
        {
            if (c.feed > 0.0)
            {
                EXPECT_FALSE (resting.raise (c.feed)) << "the feed ended the rest";
                ticking.raise (c.feed);
            }
            ticking.tick();
            for (int lane = 0; lane < 2; ++lane)
                ASSERT_NEAR (display (ticking, lane), display (resting, lane), MeterBallistics::restMargin) << "tick " << t;
        }

        ticking.raise (100.0, c.lane1);
        EXPECT_TRUE (resting.raise (100.0, c.lane1));
        EXPECT_FALSE (resting.raise (100.0, c.lane1)); // once is enough
        resting.wake (c.missed);
        EXPECT_FALSE (resting.isResting());
        for (int t = 0; t < 60; ++t)
        {
            const double value = t < 10 ? 100.0 : c.feed;
            ticking.tick();
            resting.tick();
            for (int lane = 0; lane < 2; ++lane)
                ASSERT_EQ (ticking.getHeld (lane), resting.getHeld (lane)) << "lane " << lane << ", tick " << t;
            if (value > 0.0)
                both (value);
        }
    }

    INSTANTIATE_TEST_SUITE_P (Cases, MeterBallisticsRest, ::testing::Values (
        // A host playing silence: the clipper feeds ratios of exactly 1, its gauges show 0 … 24 dB.
        RestCase { "silence as the editor opens", 0.0, 1.0, 0.0, 1, 500, 100.0 },
        RestCase { "silence after a clip", 12.0, 1.0, 0.0, 200, 3000, 100.0 },
        RestCase { "silence for an hour after a clip", 12.0, 1.0, 0.0, 200, 180000, 100.0 },
        // Bypassed, or a host that stopped running the plug-in: nothing at all comes in.
        RestCase { "nothing after a clip", 12.0, 0.0, 0.0, 500, 300, 100.0 },
        RestCase { "nothing as the editor opens", 0.0, 0.0, 0.0, 1, 2000, 100.0 },
        // Gauges of the meter's own range, fed below its bottom; one lane woken alone.
        RestCase { "a feed below a floor of -128 dB", 0.0, 1.0e-7, -128.0, 60, 1000, 1.0e-7 },
        RestCase { "one lane woken", 12.0, 1.0, 0.0, 200, 700, 1.0 },
        // A display whose floor is above the clip: the feed hides under the accumulator
        // while it falls from the clip, and must be waited for.
        RestCase { "a feed hidden under a falling peak", 12.0, 0.1, 20.0, 60, 500, 100.0 }),
        [] (const auto& info)
        {
            auto name = std::string (info.param.name);
            std::replace_if (name.begin(), name.end(), [] (char ch) { return ! std::isalnum ((unsigned char) ch); }, '_');
            return name;
        });
}
