#include "views/FrameToolbar.h"

#include "frame/VEXOFrame.h"
#include "toolkit/TarnyLook.h"

FrameToolbar::FrameToolbar (VEXOFrame& f)
    : frame (&f)
{
}

FrameToolbar::~FrameToolbar() = default;

VEXOFrame* FrameToolbar::getFrame() const
{
    return frame.get();
}

void FrameToolbar::paint (juce::Graphics& g)
{
    g.fillAll (TarnyLook::baseColour);
}

int FrameToolbar::getAvailableWidth() const
{
    if (getParentComponent() != nullptr)
        return getParentWidth();

    // Without a parent JUCE measures the display, and there is none without a screen.
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return display->userArea.getWidth();
    return 0;
}

int FrameToolbar::getNumRows (int width) const
{
    if (presetBar == nullptr)
        return 1;
    if (width == 0)
        width = getAvailableWidth();
    if (width == 0)
        return 1;
    return width < getNumButtons() * TarnyLook::unitSize * 2 ? 2 : 1;
}

int FrameToolbar::getToolbarHeight (int width) const
{
    return (int) (getNumRows (width) * TarnyLook::unitSize * 1.2);
}
