// The tests that need real windows: they run on a private X display with a window manager,
// which this program starts before JUCE connects and ends afterwards.
#include "VirtualDisplay.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// After JUCE's and GoogleTest's headers: Xlib defines names they use.
#include <X11/Xlib.h>

namespace
{
    class DisplayEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            ASSERT_TRUE (display.start()) << display.getError();
            // This program is the plug-in's host, and X errors are the host's to handle: JUCE
            // installs a handler only in a standalone application. Xlib's own ends the
            // program, while JUCE asks about windows in several requests (whether its box
            // holds the focus walks up from the focused window), and a window can go
            // between two of them as twm frames and unframes the boxes. GTK's hosts ignore
            // errors on connections they did not open; so does this one, on every connection.
            XSetErrorHandler ([] (::Display*, XErrorEvent*) { return 0; });
            juceInit = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        }

        void TearDown() override
        {
            juceInit.reset();
            display.stop();
        }

    private:
        VirtualDisplay display;
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInit;
    };
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new DisplayEnvironment());
    return RUN_ALL_TESTS();
}
