// The tests that need real windows: they run on a private X display with a window manager,
// which this program starts before JUCE connects and ends afterwards.
#include "VirtualDisplay.h"
#include "plugin/OwnXErrors.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

namespace
{
    class DisplayEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            ASSERT_TRUE (display.start()) << display.getError();
            juceInit = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
            // JUCE's connection errs as the plug-in's does in a host (twm's frame of a closing
            // box may go while JUCE walks up from the focused window): the plug-in takes its
            // errors as an editor opens; these tests make JUCE's windows themselves. The
            // program's own connections keep Xlib's handler.
            OwnXErrors::keep();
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
