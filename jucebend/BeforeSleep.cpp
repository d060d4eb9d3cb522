#include "jucebend/BeforeSleep.h"

#include "jucebend/JuceEvents.h"
#include "jucebend/JuceGuiBasics.h"

namespace jucebend
{
    void beforeMessageThreadSleeps()
    {
        // The windows first: their timers may be the last that keep the timer thread.
        repaintTimers::restWhereIdle();
        timerThread::retireIfIdle();
    }
}
