#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A component that paints a raised bevel over its children and lets every click pass
    through to what lies under it. Its drawing is buffered in an image. */
class BevelOverlayComp : public juce::Component
{
public:
    BevelOverlayComp();
    ~BevelOverlayComp() override;

    void paintOverChildren (juce::Graphics& g) override;

    /** Draws a raised bevel of `depth` pixels with rounded corners over the area. */
    static void drawBevel (juce::Graphics& g, juce::Rectangle<float> area, float depth, float cornerSize);

    static constexpr float bevelDepth = 10.0f;
    static constexpr float cornerSize = 5.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BevelOverlayComp)
};
