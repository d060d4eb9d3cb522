#pragma once

#include <juce_graphics/juce_graphics.h>

/** The mask through which a skin control's picture is seen: an ARGB image of the given
    size whose alpha is the clip. `clip` 1 is an ellipse, 0 and 2 a rectangle, anything else
    hides the picture (fully transparent). `gradient` (0…1) is the soft edge as a share of
    the size: the ellipse fades from the radius share 1 − gradient outwards, the rectangle
    over margins of gradient × size split between both sides. A null image when the size
    is empty. */
juce::Image renderSkinOverlay (int clip, double gradient, int width, int height);
