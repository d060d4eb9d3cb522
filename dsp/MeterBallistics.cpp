#include "MeterBallistics.h"

#include <algorithm>
#include <cmath>

double MeterBallistics::step (double& held, double seen) noexcept
{
    // Never -inf, and never above the ceiling: a peak from absurd input (a ratio of 1e30,
    // or infinity) would otherwise hold the display up for seconds, or for good.
    const double level = std::min (20.0 * std::log10 (seen > lowestPeak ? seen : lowestPeak), highestLevel);

    const double a = level < held ? 0.0666 : 0.333;
    held = (1.0 - a) * held + a * level;

    // While the display still lags a rising level, keep the peak; else let it fall
    // by 10 dB so that the next interval is measured afresh.
    return level < held + 0.5 ? std::pow (10.0, (level - 10.0) / 20.0)
                              : std::pow (10.0, level / 20.0);
}

void MeterBallistics::tick() noexcept
{
    wake (0);

    for (int i = 0; i < 2; ++i)
    {
        auto& lane = lanes[i];
        auto& p = peak[i];
        lane.seen = p.load (std::memory_order_relaxed);
        lane.fed = lane.seen != lane.left ? lane.seen : 0.0;

        const double lowered = step (lane.held, lane.seen);
        auto expected = lane.seen;
        lane.left = p.compare_exchange_strong (expected, lowered, std::memory_order_relaxed) ? lowered : -1.0;
    }
}

bool MeterBallistics::rest (double floor0, double floor1) noexcept
{
    if (resting)
        return true;

    const double floors[2] { floor0, floor1 };
    double wakeAbove[2];
    for (int i = 0; i < 2; ++i)
    {
        const auto& lane = lanes[i];
        const double top = floors[i] + restMargin;
        wakeAbove[i] = std::pow (10.0, top / 20.0);
        if (! (lane.held <= top && lane.seen <= wakeAbove[i] && (lane.fed > 0.0 || lane.seen <= lowestPeak)))
            return false;
    }

    for (int i = 0; i < 2; ++i)
    {
        // A feed that came since the tick is one more of those the rest goes on with; a
        // louder value ends the rest before it begins.
        auto& p = peak[i];
        auto seen = p.load (std::memory_order_relaxed);
        while (seen <= wakeAbove[i] && ! p.compare_exchange_weak (seen, -wakeAbove[i], std::memory_order_relaxed))
        {
        }
        if (seen > wakeAbove[i])
        {
            for (int marked = 0; marked < i; ++marked)
                endRestOf (marked, lanes[marked].restFrom);
            return false;
        }
        lanes[i].restFrom = seen;
    }

    resting = true;
    return true;
}

void MeterBallistics::wake (int missedTicks) noexcept
{
    if (! resting)
        return;
    resting = false;

    const int ticks = std::min (missedTicks, longestCatchUp);
    for (int i = 0; i < 2; ++i)
    {
        auto& lane = lanes[i];
        double accumulator = lane.restFrom;
        for (int t = 0; t < ticks; ++t)
        {
            const double before = lane.held;
            const double lowered = step (lane.held, std::max (accumulator, lane.fed));
            if (lane.held == before && lowered == accumulator)
                break; // every further tick would be the same
            accumulator = lowered;
        }
        // The next tick reads the feed on top of what the ticks missed left, or the raise
        // that ended the rest.
        lane.left = accumulator;
        endRestOf (i, std::max (accumulator, lane.fed));
    }
}

void MeterBallistics::endRestOf (int lane, double value) noexcept
{
    auto& p = peak[lane];
    auto seen = p.load (std::memory_order_relaxed);
    while (std::signbit (seen) && ! p.compare_exchange_weak (seen, value, std::memory_order_relaxed))
    {
    }
}
