// An image file of a skin, decoded as the skin loader decodes it.
#include "FuzzSupport.h"
#include "Targets.h"

#include "frame/SkinFiles.h"

int fuzz::image (const uint8_t* data, size_t size)
{
    int width = 0, height = 0;
    if (SkinFiles::readImageSize (data, size, width, height)
        && (juce::int64) width * height <= SkinFiles::maxImagePixels)
    {
        const auto image = SkinFiles::decodeImage (data, size);
        if (image.isValid() && (image.getWidth() != width || image.getHeight() != height))
            __builtin_trap(); // the header read and the decoder disagree about the size
    }
    return 0;
}
