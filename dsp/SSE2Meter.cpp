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

void SSE2Meter::setShown (bool shouldShow)
{
    catchUp();
    shown = shouldShow;
    if (shown)
    {
        wakeUp.listen (true);
        startTimer (intervalMs);
    }
    else
    {
        stopTimer();
        wakeUp.listen (false);
    }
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

    // Only a listening signal can end a rest.
    if (shown && wakeUp.isListening() && levels.rest (gain1.getMinimum(), gain2.getMinimum()))
    {
        stopTimer();
        restedAt = juce::Time::getMillisecondCounter();
    }
}

void SSE2Meter::catchUp()
{
    if (! levels.isResting())
        return;
    // The tick that follows stands for the last of the ticks missed.
    const auto elapsed = juce::Time::getMillisecondCounter() - restedAt;
    const auto missed = (int) juce::jmin (elapsed / (juce::uint32) intervalMs, (juce::uint32) MeterBallistics::longestCatchUp + 1);
    levels.wake (juce::jmax (0, missed - 1));
}

void SSE2Meter::wake()
{
    if (! shown || ! levels.isResting())
        return;
    catchUp();
    startTimer (intervalMs);
    timerCallback();
}
