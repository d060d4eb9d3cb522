#pragma once

#include "frame/BoundsDriver.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A component whose bounds follow a bounds driver: the driver's rectangle plus an offset,
    times a scale, widened to whole pixels so that it covers every pixel the scaled
    rectangle touches (neighbours that share an edge may overlap by one pixel, never leave a
    gap). Subclasses decide the offset and the scale; whoever changes either calls
    changeListenerCallback to apply it, since only the driver's own sets move the component. */
class BoundDrivenComponent : public juce::ChangeListener,
                             public juce::Component
{
public:
    /** Follows the driver (not owned, must not be null) and takes its bounds at once. */
    explicit BoundDrivenComponent (BoundsDriver* driver);
    ~BoundDrivenComponent() override;

    /** Applies the driver's rectangle; the bounds stay as they are once the driver is gone. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Multiplies the shifted rectangle; 1 here. */
    virtual double getScale() { return 1.0; }
    /** Added to the driver's position before scaling; (0, 0) here. */
    virtual juce::Point<int> getOffset() { return {}; }
    /** The driver, or null once it has been deleted. */
    virtual BoundsDriver* getBoundsDriver() { return driver.get(); }

private:
    juce::WeakReference<BoundsDriver> driver;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BoundDrivenComponent)
};
