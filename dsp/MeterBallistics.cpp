#include "MeterBallistics.h"

#include <algorithm>
#include <cmath>

void MeterBallistics::tick() noexcept
{
    for (int lane = 0; lane < 2; ++lane)
    {
        auto& p = peak[lane];
        const double seen = p.load (std::memory_order_relaxed);
        // Never -inf, and never above the ceiling: a peak from absurd input (a ratio of 1e30,
        // or infinity) would otherwise hold the display up for seconds, or for good.
        const double level = std::min (20.0 * std::log10 (seen > 1e-200 ? seen : 1e-200), highestLevel);

        auto& h = held[lane];
        const double a = level < h ? 0.0666 : 0.333;
        h = (1.0 - a) * h + a * level;

        // While the display still lags a rising level, keep the peak; else let it fall
        // by 10 dB so that the next interval is measured afresh.
        const double lowered = level < h + 0.5 ? std::pow (10.0, (level - 10.0) / 20.0)
                                                : std::pow (10.0, level / 20.0);
        auto expected = seen;
        p.compare_exchange_strong (expected, lowered, std::memory_order_relaxed);
    }
}
