#pragma once

#include <atomic>
#include <cmath>

/** The level arithmetic of the peak meter, apart from its timer and gauges.

    The audio thread raises a two-lane peak accumulator (linear values) sample by sample
    or block by block; the meter's timer calls `tick` every 20 ms, which turns the peaks
    into decibels, smooths them (a third of the way per tick when rising, 0.0666 of the
    way when falling), and lowers the accumulator by 10 dB unless the level is still
    rising faster than the display follows. Lane 0 is the pair's second channel.

    A display that shows nothing below a floor stops moving once both levels have settled
    at or under it: the timer may then `rest`, and tick no more until a value above the
    floor is raised, which `raise` reports. `wake` then moves the levels on as the ticks
    missed would have, each fed as the last one before the rest was, so that the display
    takes up a new peak exactly as it would have after ticking all along.

    The accumulator is the only thing both threads touch: a pair of relaxed atomics,
    changed only by compare-and-swap. The tick lowers it only if no higher peak arrived
    since it read it; a resting lane holds minus the value that ends the rest, so that the
    one raise that stores past it is the one that reports it. */
class MeterBallistics
{
public:
    MeterBallistics() noexcept = default;

    /** Audio thread: each lane's accumulator becomes the larger of itself and the value.
        True when this ended a rest: the side that ticks must be woken. */
    bool raise (double lane0, double lane1) noexcept
    {
        const bool woke0 = raiseLane (0, lane0);
        const bool woke1 = raiseLane (1, lane1);
        return woke0 || woke1;
    }

    /** Audio thread: both lanes raised to the same value. */
    bool raise (double both) noexcept { return raise (both, both); }

    /** Timer: one 20 ms step; afterwards getHeld gives the smoothed levels. */
    void tick() noexcept;

    /** Timer, after a tick: rests when, in both lanes, the smoothed level and the level
        just read are at most `restMargin` above the lane's floor (dB), and the level read
        was either fed since the tick before or at the bottom of the accumulator (so that
        no feed hides under an accumulator still falling). True when it rests. */
    bool rest (double floor0, double floor1) noexcept;

    /** Timer: ends a rest as `missedTicks` ticks would have left the levels (at most
        `longestCatchUp`, by when every level has settled); the next tick reads what was
        raised above the floor meanwhile. Nothing when not resting. */
    void wake (int missedTicks) noexcept;

    bool isResting() const noexcept { return resting; }

    /** The smoothed level of a lane in dB (0 or 1). */
    double getHeld (int lane) const noexcept { return lanes[lane].held; }
    /** The accumulator of a lane (linear); while the lane rests, the value that ends it. */
    double getPeak (int lane) const noexcept { return std::abs (peak[lane].load (std::memory_order_relaxed)); }

    /** The highest level (dB) a tick reads from the accumulator: far above any gauge (the
        default range ends at 128 dB), so that no real reading is limited by it, and low
        enough that the display comes back from it in about two and a half seconds. */
    static constexpr double highestLevel = 200.0;
    /** The lowest accumulator value a tick reads (-4000 dB): never minus infinity. */
    static constexpr double lowestPeak = 1e-200;
    /** How far (dB) above its floor a resting level may be: a hundredth of the last digit
        of a gauge's text, and far less than a pixel of its bar. */
    static constexpr double restMargin = 1.0e-4;
    /** The most ticks a wake computes: from anywhere in the meter's range a fed level has
        settled to the last bit by then, and one falling past its floor to below 1e-120 dB. */
    static constexpr int longestCatchUp = 4096;

    /** Sets both lanes' smoothed levels, e.g. to start a test from a known display. */
    void setHeld (double dB) noexcept { lanes[0].held = lanes[1].held = dB; }

private:
    bool raiseLane (int lane, double value) noexcept
    {
        auto& p = peak[lane];
        auto seen = p.load (std::memory_order_relaxed);
        while (value > std::abs (seen))
            if (p.compare_exchange_weak (seen, value, std::memory_order_relaxed))
                return std::signbit (seen);
        return false;
    }

    /** One tick's arithmetic on a smoothed level from the accumulator value read; returns
        the value the accumulator is lowered to. */
    static double step (double& held, double seen) noexcept;

    /** Puts `value` in a lane's accumulator in place of its rest mark, unless a raise has
        already taken it out. */
    void endRestOf (int lane, double value) noexcept;

    std::atomic<double> peak[2] { { 0.0 }, { 0.0 } }; // linear; written by the audio thread, lowered by the tick

    struct Lane                 // the tick's thread only
    {
        double held = 0.0;      // dB
        double seen = 0.0;      // what the last tick read
        double fed = 0.0;       // what had been raised before the last tick (0: nothing it saw)
        double left = 0.0;      // what the last tick left in the accumulator (-1: a raise overtook it)
        double restFrom = 0.0;  // what the accumulator held when the rest began
    };
    Lane lanes[2];
    bool resting = false;
};
