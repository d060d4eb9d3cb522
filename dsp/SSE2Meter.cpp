#include "SSE2Meter.h"

SSE2Meter::SSE2Meter()
{
    for (auto* gauge : { &gain1, &gain2 })
        gauge->setReadOnly (true);
    for (auto* gauge : { &gain1, &gain2 })
        gauge->setIconName ("gauge");

    // The peaks start at 0; the first step shows both gauges at the bottom of their range.
    timerCallback();
}

void SSE2Meter::setShown (bool shown)
{
    if (shown)
        startTimer (intervalMs);
    else
        stopTimer();
}

SSE2Meter::~SSE2Meter()
{
    stopTimer();
}

void SSE2Meter::timerCallback()
{
    levels.tick();
    gain1.setValue (nullptr, {}, true, levels.getHeld (0));
    gain2.setValue (nullptr, {}, true, levels.getHeld (1));
}
