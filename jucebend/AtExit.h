#pragma once

// The moment before a shared library's static objects are destroyed, at exit or at unload.
// JUCE keeps process-wide state in static objects (its string pool, its timer thread's lock,
// its run loop), and threads of the plug-in and its host may still use them then.
#include "jucebend/JuceVersion.h"

namespace jucebend
{
    /** Defined by the library that links jucebend_exit_hook (jucebend/JuceBend.cmake). Runs
        once, before the first of the library's static objects is destroyed (whichever was
        registered last). True lets them be destroyed; false leaves every one of them in
        place, as the process takes their memory back with it: for when a thread may still
        use them. */
    bool beforeStaticObjectsGo() noexcept;
}
