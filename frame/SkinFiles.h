#pragma once

#include <juce_graphics/juce_graphics.h>

#include <atomic>

/** How a skin finds and reads the files of its folder.

    Skin folders come from outside the plug-in, so every name taken from a state chunk or a
    skin file is checked before it becomes a path, and only bounded regular files are
    decoded: a name cannot reach outside its folder, and a device, a pipe or a huge image
    never reaches the decoders. */
namespace SkinFiles
{
    inline constexpr juce::int64 maxImageFileBytes = 32 * 1024 * 1024;
    /** Decoded size limit: 32 M pixels, 128 MB as ARGB. */
    inline constexpr juce::int64 maxImagePixels = juce::int64 (1) << 25;

    /** The folder of the product's skins: "skins" in the product data folder. Each skin is
        a folder inside it, identified by the folder's name. */
    juce::File getSkinsFolder (const juce::String& productName);

    /** True when the text can name one file or folder inside a folder: not empty, no path
        separator, no "..". */
    bool isPlainName (const juce::String& name);

    /** The skin file of the skin named by its folder inside `skinsFolder`; a file that does
        not exist when the name is not plain or the folder is missing. */
    juce::File findSkinFile (const juce::File& skinsFolder, const juce::String& skinName);

    /** The image file `stem` + ".jpg" in `folder`; none when the stem is empty or not a
        plain name. */
    juce::File imageFileIn (const juce::File& folder, const juce::String& stem);

    /** Width and height from a PNG or JPEG header; false for any other data. */
    bool readImageSize (const void* data, size_t size, int& width, int& height);

    /** A picture shrunk by num / den (num < den) as it is decoded, the same in both
        directions. A picture cut into frames of den rows keeps its frames apart: each
        becomes num whole rows. */
    struct Shrink
    {
        int num = 1, den = 1;

        bool isShrinking() const noexcept { return num > 0 && num < den; }
        double getScale() const noexcept { return isShrinking() ? (double) num / den : 1.0; }
        /** The image's side for a picture's side: num / den of it, rounded up. */
        int apply (int size) const noexcept;

        /** The shrink to about `scale` (≤ 1) of a picture of frames `frameHeight` rows high
            (0: a picture without frames); none for a scale of 1 or more. */
        static Shrink forFrames (double scale, int frameHeight) noexcept;
    };

    /** Decodes PNG or JPEG data (told apart by content) into the image JUCE's decoders
        make of it, through libpng and libjpeg with their errors caught: a null image for
        data that is not a complete, valid picture of at most maxImagePixels pixels. A
        shrink makes it smaller as it goes, never holding the picture at full size. The
        decode gives up (a null image) soon after `stop` becomes true. Safe on any thread. */
    juce::Image decodeImage (const void* data, size_t size, Shrink shrink = {},
                             const std::atomic<bool>* stop = nullptr);

    /** Decodes a bounded regular PNG or JPEG file (by its content, whatever its extension),
        as decodeImage does; a null image for anything else. Safe on any thread. */
    juce::Image loadImage (const juce::File& file, Shrink shrink = {}, const std::atomic<bool>* stop = nullptr);
}
