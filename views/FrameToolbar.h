#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class VEXOFrame;

/** The editor's top bar for one frame. The product makes it (Product::createToolbar); the
    caller owns it, places it across the editor's top and gives it getToolbarHeight (0). It
    holds the frame weakly.

    Its buttons are squares of the row height in one row; an editor too narrow for them and
    a preset bar takes two rows, the preset bar in the lower one. */
class FrameToolbar : public juce::Component
{
public:
    explicit FrameToolbar (VEXOFrame& frame);
    ~FrameToolbar() override;

    /** The frame, or null once it is gone. */
    VEXOFrame* getFrame() const;

    void paint (juce::Graphics& g) override;

    /** Button places one row needs; decides when the bar takes two rows. */
    virtual int getNumButtons() const { return 8; }

    /** 1 or 2: two when there is a preset bar and the width (the parent's width for 0) is
        below getNumButtons × 2 units; one for a width of 0 without a parent or display. */
    int getNumRows (int width) const;

    /** The height wanted for the width (the parent's width for 0): rows × 1.2 units, 28
        pixels for one row, 57 for two. */
    virtual int getToolbarHeight (int width) const;

protected:
    std::unique_ptr<juce::Component> presetBar;   // the product's preset list's bar, or null

private:
    /** The parent's width; without a parent the main display's, or 0 without a display. */
    int getAvailableWidth() const;

    juce::WeakReference<VEXOFrame> frame;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrameToolbar)
};
