// The tests that need real windows: they run on a private X display with a window manager,
// which this program starts before JUCE connects and ends afterwards.
#include "VirtualDisplay.h"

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
