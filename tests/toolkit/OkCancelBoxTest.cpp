#include "model/OkCancelBox.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
    TEST (OkCancelBox, AnInstalledStandInAnswersAndRecordsTheQuestion)
    {
        OkCancelBox::ScopedAnswer answer (false);
        std::optional<bool> reply;

        OkCancelBox::ask (juce::MessageBoxIconType::InfoIcon, "clear history", "sure?", nullptr,
                          [&] (bool ok) { reply = ok; });

        // ASSERT stops the test before an empty optional is read, should the callback not have run
        // during ask.
        ASSERT_TRUE (reply.has_value());
        EXPECT_FALSE (*reply);
        EXPECT_EQ (answer.titles, juce::StringArray ("clear history"));
        EXPECT_EQ (answer.messages, juce::StringArray ("sure?"));

        answer.setAnswer (true);
        OkCancelBox::ask (juce::MessageBoxIconType::InfoIcon, "again", "?", nullptr, [&] (bool ok) { reply = ok; });
        EXPECT_TRUE (*reply);
    }

    TEST (OkCancelBox, TheInnermostStandInAnswersAndTheOuterOneTakesOverAgain)
    {
        ASSERT_EQ (OkCancelBox::getAnswerer(), nullptr);
        OkCancelBox::ScopedAnswer outer (true);
        std::optional<bool> reply;
        {
            OkCancelBox::ScopedAnswer inner (false);
            OkCancelBox::ask (juce::MessageBoxIconType::InfoIcon, "t", "m", nullptr, [&] (bool ok) { reply = ok; });
            EXPECT_FALSE (*reply);
            EXPECT_EQ (outer.titles.size(), 0);
        }
        OkCancelBox::ask (juce::MessageBoxIconType::InfoIcon, "t", "m", nullptr, [&] (bool ok) { reply = ok; });
        EXPECT_TRUE (*reply);
    }

    TEST (OkCancelBox, TheAlertWindowAsksAgainOnceTheStandInIsGone)
    {
        {
            OkCancelBox::ScopedAnswer answer (true);
            EXPECT_EQ (OkCancelBox::getAnswerer(), &answer);
        }
        EXPECT_EQ (OkCancelBox::getAnswerer(), nullptr);
    }
}
