#include <gtest/gtest.h>

#include "frame/BoundsDriver.h"
#include "frame/SkinFixture.h"

namespace
{
TEST (BoundsDriver, EverySetNotifiesEvenWithoutAChange)
{
    BoundsDriver driver, other;
    EXPECT_EQ (driver.getBounds(), juce::Rectangle<int>());

    ChangeCounter heard;
    driver.addChangeListener (&heard);

    driver.setBounds (1, 2, 3, 4);
    dispatchMessages();
    EXPECT_EQ (heard.count, 1);

    // Listeners use a set as "lay out again": the same rectangle is told too.
    driver.setBoundsRect ({ 1, 2, 3, 4 });
    dispatchMessages();
    EXPECT_EQ (heard.count, 2);

    other.setBounds (5, 6, 7, 8);
    driver.copyBoundsFrom (other);
    EXPECT_EQ (driver.getBounds(), juce::Rectangle<int> (5, 6, 7, 8));
    dispatchMessages();
    EXPECT_EQ (heard.count, 3);

    driver.removeChangeListener (&heard);
}
}
