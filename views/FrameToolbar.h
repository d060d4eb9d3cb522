#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VEXOFrame;

/** The editor's top bar for one frame. The product makes it (Product::createToolbar); the
    caller owns it. It holds the frame weakly. */
class FrameToolbar : public juce::Component
{
public:
    explicit FrameToolbar (VEXOFrame& frame);
    ~FrameToolbar() override;

    /** The frame, or null once it is gone. */
    VEXOFrame* getFrame() const;

    void paint (juce::Graphics& g) override;

    /** Height of the bar, in pixels. */
    static constexpr int preferredHeight = 24;

private:
    juce::WeakReference<VEXOFrame> frame;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrameToolbar)
};
