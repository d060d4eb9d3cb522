#include "toolkit/BoundDrivenComponent.h"

#include <cmath>

namespace
{
    /** The pixel rectangle that covers d shifted by offset and scaled by scale. */
    juce::Rectangle<int> coveringBounds (const juce::Rectangle<int>& d, juce::Point<int> offset, double scale)
    {
        const int x = d.getX() + offset.x;
        const int y = d.getY() + offset.y;
        const int left = (int) std::floor (scale * x);
        const int top = (int) std::floor (scale * y);
        const int right = (int) std::ceil (scale * (d.getWidth() + x));
        const int bottom = (int) std::ceil (scale * (d.getHeight() + y));
        return { left, top, right - left, bottom - top };
    }
}

BoundDrivenComponent::BoundDrivenComponent (BoundsDriver* d)
    : driver (d)
{
    jassert (d != nullptr);
    if (d != nullptr)
    {
        d->addChangeListener (this);
        changeListenerCallback (d);
    }
}

BoundDrivenComponent::~BoundDrivenComponent()
{
    if (auto* d = driver.get())
        d->removeChangeListener (this);
    driver = nullptr;
}

void BoundDrivenComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    auto* d = getBoundsDriver();
    if (d == nullptr)
        return;

    // The offset is asked for before the scale: subclasses may compute both from one state.
    const auto offset = getOffset();
    const double scale = getScale();
    setBounds (coveringBounds (d->getBounds(), offset, scale));
}
