#pragma once

#include <atomic>

/** The level arithmetic of the peak meter, apart from its timer and gauges.

    The audio thread raises a two-lane peak accumulator (linear values) sample by sample
    or block by block; the meter's timer calls `tick` every 20 ms, which turns the peaks
    into decibels, smooths them (a third of the way per tick when rising, 0.0666 of the
    way when falling), and lowers the accumulator by 10 dB unless the level is still
    rising faster than the display follows. Lane 0 is the pair's second channel.

    The accumulator is the only thing both threads touch; it is a pair of relaxed atomics,
    and the tick lowers it only if no higher peak arrived since it read it. */
class MeterBallistics
{
public:
    MeterBallistics() noexcept = default;

    /** Audio thread: each lane's accumulator becomes the larger of itself and the value. */
    void raise (double lane0, double lane1) noexcept
    {
        raiseLane (0, lane0);
        raiseLane (1, lane1);
    }

    /** Audio thread: both lanes raised to the same value. */
    void raise (double both) noexcept { raise (both, both); }

    /** Timer: one 20 ms step; afterwards getHeld gives the smoothed levels. */
    void tick() noexcept;

    /** The smoothed level of a lane in dB (0 or 1). */
    double getHeld (int lane) const noexcept { return held[lane]; }
    /** The accumulator of a lane (linear). */
    double getPeak (int lane) const noexcept { return peak[lane].load (std::memory_order_relaxed); }

    /** The highest level (dB) a tick reads from the accumulator: far above any gauge (the
        default range ends at 128 dB), so that no real reading is limited by it, and low
        enough that the display comes back from it in about two and a half seconds. */
    static constexpr double highestLevel = 200.0;

    /** Sets both lanes' smoothed levels, e.g. to start a test from a known display. */
    void setHeld (double dB) noexcept { held[0] = held[1] = dB; }

private:
    void raiseLane (int lane, double value) noexcept
    {
        auto& p = peak[lane];
        if (value > p.load (std::memory_order_relaxed))
            p.store (value, std::memory_order_relaxed);
    }

    std::atomic<double> peak[2] { { 0.0 }, { 0.0 } }; // linear; written by the audio thread, lowered by the tick
    double held[2] { 0.0, 0.0 };                      // dB; the tick's thread only
};
