#include "views/FrameToolbar.h"

#include "frame/VEXOFrame.h"

FrameToolbar::FrameToolbar (VEXOFrame& f)
    : frame (&f)
{
    setSize (0, preferredHeight);
}

FrameToolbar::~FrameToolbar() = default;

VEXOFrame* FrameToolbar::getFrame() const
{
    return frame.get();
}

void FrameToolbar::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff33373c));
}
