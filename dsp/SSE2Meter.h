#pragma once

#include "MessageThreadSignal.h"
#include "MeterBallistics.h"
#include "model/DBParameter.h"

#include <juce_events/juce_events.h>

/** The peak meter behind a gauge such as the clipper's gain reduction.

    The audio code raises the peak pair with `raise`; every 20 ms the timer (message
    thread) smooths the pair into two decibel levels (fast rise, slow fall, see
    MeterBallistics) and publishes them as the read-only gauges gain1 (lane 0) and gain2
    (lane 1), clamped to the gauges' ranges. The owner may rename and re-range the gauges.

    The timer runs only while the meter is shown (an editor is open) and the gauges can
    move: with nobody looking, or with both gauges settled at the bottom of their ranges
    and nothing louder coming in, a plug-in instance must not wake its host 50 times a
    second. A raise above a resting gauge's bottom signals the message thread, which
    catches the levels up and starts the timer again; the audio thread neither waits nor
    allocates for it. While hidden the peaks keep rising, so the first step after it is
    shown again starts from the loudest peak since. */
class SSE2Meter : public juce::Timer
{
public:
    SSE2Meter();
    ~SSE2Meter() override;

    /** Audio thread: raises both lanes of the peak pair (linear values). */
    void raise (double lane0, double lane1) noexcept
    {
        if (levels.raise (lane0, lane1))
            wakeUp.post();
    }
    void raise (double both) noexcept { raise (both, both); }

    /** One 20 ms step: smooth the peaks and publish them to the gauges; while shown, stop
        once neither gauge can move. */
    void timerCallback() override;

    /** Message thread: starts (true) or stops the 20 ms timer. */
    void setShown (bool shown);

    static constexpr int intervalMs = 20;

    const MeterBallistics& getLevels() const noexcept { return levels; }

    DBParameter gain1 { "gain1", -128.0, 128.0, 0.0 }; // dB, lane 0
    DBParameter gain2 { "gain2", -128.0, 128.0, 0.0 }; // dB, lane 1

private:
    /** Message thread: a louder peak ended the rest; the levels catch up and tick on. */
    void wake();
    /** Ends a rest as the ticks missed since it began would have. */
    void catchUp();

    MeterBallistics levels;
    MessageThreadSignal wakeUp { [this] { wake(); } };
    bool shown = false;
    juce::uint32 restedAt = 0;   // ms counter of the tick that began the rest

    JUCE_DECLARE_NON_COPYABLE (SSE2Meter)
};
