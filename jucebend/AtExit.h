#pragma once

// The moment before a shared library's static objects are destroyed, at exit or at unload.
// JUCE keeps process-wide state in static objects (its string pool, its timer thread's lock,
// its run loop), and threads of the plug-in and its host may still use them then.
#include "jucebend/JuceVersion.h"

namespace jucebend
{
    /** Defined by the library that links jucebend_exit_hook (jucebend/JuceBend.cmake). Runs
        before each of the library's static objects is destroyed, the first time before the
        first of them (whichever was registered last): after its first run it must return at
        once. */
    void beforeStaticObjectsGo() noexcept;
}
