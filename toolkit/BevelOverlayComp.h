#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A component that paints the look's raised bevel over its children and lets every click
    pass through to what lies under it. Its drawing is buffered in an image. */
class BevelOverlayComp : public juce::Component
{
public:
    BevelOverlayComp();
    ~BevelOverlayComp() override;

    void paintOverChildren (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BevelOverlayComp)
};
