#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

/** A private X display for tests that need real windows: an Xvfb server on a free display
    number with the twm window manager on it (JUCE's windows need a window manager).
    start() sets DISPLAY for this process; stop() ends both programs. Call start() before
    JUCE opens its connection to the display. */
class VirtualDisplay
{
public:
    VirtualDisplay() = default;
    ~VirtualDisplay() { stop(); }

    /** Starts server and window manager; false (with a reason in getError) when either
        does not come up. */
    bool start (int width = 1024, int height = 768);
    void stop();

    juce::String getName() const { return name; }
    juce::String getError() const { return error; }

private:
    bool startServer (int number, int width, int height);
    bool startWindowManager();

    pid_t server = -1, windowManager = -1;
    juce::String name, error;
    juce::File folder;
};
