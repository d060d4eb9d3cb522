#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

namespace
{
    // JUCE's message manager and singletons live for the whole test run; tests run
    // with no display.
    class JuceEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override { juceInit = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
        void TearDown() override { juceInit.reset(); }

    private:
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInit;
    };
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new JuceEnvironment());
    return RUN_ALL_TESTS();
}
