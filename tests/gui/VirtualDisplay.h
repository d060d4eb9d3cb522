#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

/** A private X display for tests that need real windows, started by scripts/with-xvfb as
    every test display is (an Xvfb server with the twm window manager on it; JUCE's windows
    need a window manager). start() sets DISPLAY for this process; stop(), or the end of
    this process, ends both. Call start() before JUCE opens its connection to the display. */
class VirtualDisplay
{
public:
    VirtualDisplay() = default;
    ~VirtualDisplay() { stop(); }

    VirtualDisplay (const VirtualDisplay&) = delete;
    VirtualDisplay& operator= (const VirtualDisplay&) = delete;

    /** False (with a reason in getError; the script's own are on this process's error
        output) when the script gives no display. */
    bool start (int width = 1024, int height = 768);
    void stop();

    juce::String getError() const { return error; }

private:
    pid_t script = -1;
    int scriptInput = -1;   // the script keeps the display until its input ends
    juce::String error;
};
