/*
 * Checks a bounds driver that tells its change listeners about every set, and a component that
 * follows the driver's rectangle through its own scale and offset. The driver's messages are
 * asynchronous, so each check of the listener count first calls dispatchMessages. ScaledComp
 * supplies the scale and offset and counts its callbacks. The parameterised cases check how the
 * scaled rectangle is rounded out to whole pixels. The last tests check that several sets are
 * followed once, and that a component can outlive its driver.
 */
#include <gtest/gtest.h>

#include "frame/BoundsDriver.h"
#include "frame/SkinFixture.h"

namespace
{
TEST (BoundsDriver, EverySetNotifiesEvenWithoutAChange)
{
    BoundsDriver driver, other;
    // A new driver starts with an empty rectangle.
    EXPECT_EQ (driver.getBounds(), juce::Rectangle<int>());

    ChangeCounter heard;
    driver.addChangeListener (&heard);

    driver.setBounds (1, 2, 3, 4);
    // The listener count only moves once the pending change message is delivered here.
    dispatchMessages();
    EXPECT_EQ (heard.count, 1);

    // Listeners use a set as "lay out again": the same rectangle is told too.
    driver.setBoundsRect ({ 1, 2, 3, 4 });
    dispatchMessages();
    EXPECT_EQ (heard.count, 2);

    other.setBounds (5, 6, 7, 8);
    // The rectangle is copied at once; only the notification waits for the message loop.
    driver.copyBoundsFrom (other);
    EXPECT_EQ (driver.getBounds(), juce::Rectangle<int> (5, 6, 7, 8));
    dispatchMessages();
    EXPECT_EQ (heard.count, 3);

    // heard was declared after driver and is destroyed first, so it leaves the driver's list
    // before going out of scope.
    driver.removeChangeListener (&heard);
}
}

#include "toolkit/BoundDrivenComponent.h"

namespace
{
/** A driven component with a chosen scale and offset that counts the driver's messages. */
struct ScaledComp : BoundDrivenComponent
{
    ScaledComp (BoundsDriver& d, double s, juce::Point<int> o) : BoundDrivenComponent (&d), scale (s), offset (o)
    {
        changeListenerCallback (&d);   // the base constructor saw the default scale and offset
    }

    double getScale() override { return scale; }
    juce::Point<int> getOffset() override { return offset; }
    void changeListenerCallback (juce::ChangeBroadcaster* source) override
    {
        // The constructor's own call is counted too, which is why tests reset calls after
        // construction.
        ++calls;
        BoundDrivenComponent::changeListenerCallback (source);
    }

    double scale;
    juce::Point<int> offset;
    int calls = 0;
};

// One rounding case: driven is the driver's rectangle and expected the component's resulting
// bounds.
struct CoverCase
{
    // Used as the test name suffix by the lambda passed to the instantiation.
    const char* name;
    juce::Rectangle<int> driven;
    double scale;
    juce::Point<int> offset;
    juce::Rectangle<int> expected;
};

class BoundDrivenRounding : public ::testing::TestWithParam<CoverCase> {};

TEST_P (BoundDrivenRounding, CoversEveryPixelTheScaledRectangleTouches)
{
    const auto& c = GetParam();
    BoundsDriver driver;
    driver.setBoundsRect (c.driven);
    // The driver is set before the component exists, so only the constructor's direct callback can
    // give the component its bounds.
    ScaledComp comp (driver, c.scale, c.offset);
    EXPECT_EQ (comp.getBounds(), c.expected);
}

INSTANTIATE_TEST_SUITE_P (Cases, BoundDrivenRounding, ::testing::Values (
    CoverCase { "Empty", {}, 1.0, {}, {} },
    CoverCase { "WholeScale", { 10, 10, 20, 20 }, 1.5, {}, { 15, 15, 30, 30 } },
    CoverCase { "HalvesWidenOutwards", { 10, 10, 20, 20 }, 1.25, {}, { 12, 12, 26, 26 } },
    CoverCase { "OffsetMovesTheOriginFirst", { 100, 50, 40, 40 }, 2.0, { -100, -50 }, { 0, 0, 80, 80 } },
    CoverCase { "NegativeEdgesRoundAwayFromTheRectangle", { -3, -3, 5, 5 }, 1.5, {}, { -5, -5, 8, 8 } },
    CoverCase { "ShrinkingKeepsAPixel", { 1, 1, 1, 1 }, 0.3, {}, { 0, 0, 1, 1 } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (BoundDrivenComponent, FollowsTheLastOfSeveralSetsOnce)
{
    BoundsDriver driver;
    ScaledComp comp (driver, 1.0, {});
    dispatchMessages();
    // Drops the count from the constructor's callback so that only the sets below are counted.
    comp.calls = 0;

    driver.setBounds (1, 1, 5, 5);
    driver.setBounds (2, 2, 6, 6);
    driver.setBounds (3, 3, 7, 7);
    EXPECT_EQ (comp.getBounds(), juce::Rectangle<int>());   // nothing before the message loop runs
    dispatchMessages();
    // Three sets before the loop ran are delivered as a single callback, and it applies the last
    // rectangle.
    EXPECT_EQ (comp.calls, 1);
    EXPECT_EQ (comp.getBounds(), juce::Rectangle<int> (3, 3, 7, 7));

    driver.setBounds (3, 3, 7, 7);   // the same rectangle is applied again
    dispatchMessages();
    EXPECT_EQ (comp.calls, 2);
}

TEST (BoundDrivenComponent, OutlivesItsDriver)
{
    auto driver = std::make_unique<BoundsDriver>();
    driver->setBounds (4, 5, 6, 7);
    auto comp = std::make_unique<ScaledComp> (*driver, 1.0, juce::Point<int>());
    // The driver goes first, while the component still refers to it.
    driver.reset();

    EXPECT_EQ (comp->getBoundsDriver(), nullptr);
    // A callback with no source keeps the last bounds instead of clearing them.
    comp->changeListenerCallback (nullptr);
    EXPECT_EQ (comp->getBounds(), juce::Rectangle<int> (4, 5, 6, 7));
    comp.reset();   // must not touch the deleted driver
}
}
