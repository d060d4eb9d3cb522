#pragma once

#include <juce_graphics/juce_graphics.h>

/** A software image whose pixels are left as the system gives them (not cleared), for a
    writer that fills every pixel. Large images (a megabyte and more) take memory of their
    own, in 2 MB pages where the system offers them: a decoded skin strip then costs a few
    page faults rather than thousands, which on a first decode took longer than the
    inflating. Elsewhere, or when that memory is not to be had, an ordinary image. */
juce::Image makeUnclearedImage (juce::Image::PixelFormat format, int width, int height);
