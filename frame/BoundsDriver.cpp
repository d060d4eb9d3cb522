/*
 * Stores the rectangle and broadcasts after every set. The destructor clears masterReference so
 * that weak references to the driver read null from then on.
 */
#include "frame/BoundsDriver.h"

BoundsDriver::~BoundsDriver()
{
    masterReference.clear();
}

void BoundsDriver::copyBoundsFrom (const BoundsDriver& other)
{
    setBoundsRect (other.bounds);
}

void BoundsDriver::setBounds (int x, int y, int width, int height)
{
    setBoundsRect ({ x, y, width, height });
}

void BoundsDriver::setBoundsRect (const juce::Rectangle<int>& rectangle)
{
    bounds = rectangle;
    sendChangeMessage();
}
