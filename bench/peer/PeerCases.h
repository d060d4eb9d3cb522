#pragma once

#include "Lv2Host.h"

#include <memory>

/** The measurements of etork-peer-bench, each run in a process of its own. */
namespace peer
{
    /** An instance of the case (URI[,setting...]) instantiated, activated, run for one
        block (of a loud signal, or of silence) and set up; null, with a message, when that
        fails. */
    std::unique_ptr<lv2host::Instance> makeInstance (lv2host::World& world, const char* caseText, bool silent);

    const char* loadHeader();
    const char* processHeader();

    /** Loads `instances` instances of the case (instantiate, activate, one block), waits
        until the process is quiet again and prints one line: resident memory and CPU time
        taken, both over the process as it was before the first instance, and the CPU time
        taken until the last instance was made. 0 on success. */
    int measureLoad (const char* caseText, int instances);

    /** Runs one instance of the case over `seconds` of a loud stereo signal and prints the
        CPU time its run calls took. 0 on success. */
    int measureProcess (const char* caseText, double seconds);

    const char* editorHeader();

    /** Opens the editor of a fresh instance of the case in a window on the X display, waits
        until its picture has settled, closes it and opens it again; prints the time from
        asking for the editor to its first and to its complete (last changed) picture, both
        times. 0 on success. */
    int measureEditor (const char* caseText);

    const char* wakeupsHeader();

    enum class Editor
    {
        none,    // never opened
        open,    // open in a window on the X display, idled 30 times a second
        closed   // opened as above, closed again after ten seconds
    };

    /** When, and with the pointer where, the wake-ups are counted. */
    struct WakeupsCount
    {
        double seconds = 10.0;    // counted over
        double settle = 3.0;      // after the instance is made, the editor opened or closed
        // With an editor, the pointer is moved to this point of the screen first (-1: it
        // stays in the middle, where the X server starts it).
        int pointerX = -1, pointerY = -1;
    };

    /** Holds a silent instance of the case, its editor as `editor` says, and once it has
        settled prints how often the process's threads woke per second: all of them, the
        host's own thread and the others. 0 on success. */
    int measureWakeups (const char* caseText, Editor editor, const WakeupsCount& count);
}
