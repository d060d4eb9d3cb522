#pragma once

/** The two measurements of etork-peer-bench, each run in a process of its own. */
namespace peer
{
    const char* loadHeader();
    const char* processHeader();

    /** Loads `instances` instances of the case (instantiate, activate, one block), waits
        until the process is quiet again and prints one line: resident memory and CPU time
        taken, both over the process as it was before the first instance. 0 on success. */
    int measureLoad (const char* caseText, int instances);

    /** Runs one instance of the case over `seconds` of a loud stereo signal and prints the
        CPU time its run calls took. 0 on success. */
    int measureProcess (const char* caseText, double seconds);
}
