#pragma once

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

/** A shared rectangle that tells its listeners whenever it is set.

    Every setter sends the change message (asynchronously), also when the rectangle stays
    the same, so that listeners can use a set as a "lay out again" signal. */
class BoundsDriver : public juce::ChangeBroadcaster
{
public:
    BoundsDriver() = default;
    ~BoundsDriver() override;

    /** The rectangle: x, y, width, height; (0, 0, 0, 0) until first set. */
    const juce::Rectangle<int>& getBounds() const noexcept { return bounds; }

    /** Takes the other driver's rectangle. */
    void copyBoundsFrom (const BoundsDriver& other);
    void setBounds (int x, int y, int width, int height);
    void setBoundsRect (const juce::Rectangle<int>& rectangle);

private:
    juce::Rectangle<int> bounds;

    JUCE_DECLARE_WEAK_REFERENCEABLE (BoundsDriver)
    JUCE_DECLARE_NON_COPYABLE (BoundsDriver)
};
