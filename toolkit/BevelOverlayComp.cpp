/*
 * Paints the look's bevel over its whole area after its children, lets every click pass through,
 * and caches the drawing in an image.
 */
#include "toolkit/BevelOverlayComp.h"

#include "toolkit/TarnyLook.h"

BevelOverlayComp::BevelOverlayComp()
{
    setInterceptsMouseClicks (false, false);
    setBufferedToImage (true);
}

BevelOverlayComp::~BevelOverlayComp() = default;

void BevelOverlayComp::paintOverChildren (juce::Graphics& g)
{
    TarnyLook::drawBevel (g, juce::Colours::transparentWhite, 0.0f, 0.0f, (float) getWidth(), (float) getHeight(),
                          10.0f, TarnyLook::getCornerSize());
}
