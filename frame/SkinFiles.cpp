/*
 * Locates skin folders and their files, and reads pictures from them within size limits. Names are
 * checked by isPlainName before they become paths. loadImage reads a bounded regular file into
 * memory and takes the width and height from the PNG or JPEG header without decoding. It turns
 * away pictures over maxImagePixels and only then hands the same bytes to decodeImage. Shrink
 * turns a display scale into a num/den ratio that keeps frame boundaries on whole rows.
 */
#include "frame/SkinFiles.h"

#include "model/DataFolders.h"
#include "model/Identifiers.h"
#include "model/XmlReading.h"

#include <algorithm>
#include <cstring>
#include <vector>
#include <limits>

namespace
{
    juce::uint32 bigEndian16 (const juce::uint8* p) { return (juce::uint32) ((p[0] << 8) | p[1]); }
    juce::uint32 bigEndian32 (const juce::uint8* p)
    {
        return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | p[3];
    }

    // Needs the signature, then the length and type of the first chunk, then its width and height:
    // 24 bytes. The 32-bit fields go into 64-bit values so that readImageSize can turn away one
    // above the int range.
    bool readPngSize (const juce::uint8* d, size_t size, juce::int64& w, juce::int64& h)
    {
        static const juce::uint8 signature[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
        if (size < 24 || std::memcmp (d, signature, sizeof (signature)) != 0 || std::memcmp (d + 12, "IHDR", 4) != 0)
            return false;

        w = bigEndian32 (d + 16);
        h = bigEndian32 (d + 20);
        return true;
    }

    bool isFrameMarker (juce::uint8 m)
    {
        // Start-of-frame markers: C0..CF except DHT (C4), JPG (C8) and DAC (CC).
        return m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc;
    }

    bool readJpegSize (const juce::uint8* d, size_t size, juce::int64& w, juce::int64& h)
    {
        if (size < 4 || d[0] != 0xff || d[1] != 0xd8)
            return false;

        size_t pos = 2;
        // Walks the segments from just after the start marker. Each segment needs its marker and
        // two length bytes inside the buffer; running past the end gives false.
        while (pos + 4 <= size)
        {
            if (d[pos] != 0xff)
                return false;

            const auto marker = d[pos + 1];
            if (marker == 0xff) { ++pos; continue; } // fill byte
            // These markers are followed by no length field, so only their two bytes are stepped
            // over.
            if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) { pos += 2; continue; }
            if (marker == 0xd9 || marker == 0xda)
                return false; // image data or its end before any frame header

            const auto length = bigEndian16 (d + pos + 2);
            if (length < 2)
                return false;

            if (isFrameMarker (marker))
            {
                // After marker and length, a frame header holds one precision byte, then height
                // and width, two bytes each, so pos + 9 bytes must be present.
                if (pos + 9 > size)
                    return false;
                h = bigEndian16 (d + pos + 5);
                w = bigEndian16 (d + pos + 7);
                return true;
            }
            // The length counts its own two bytes but not the marker's, hence 2 + length.
            pos += 2 + length;
        }
        return false;
    }
}

namespace SkinFiles
{
juce::File getSkinsFolder (const juce::String& productName)
{
    return getProductDataFolder (productName).getChildFile ("skins");
}

bool isPlainName (const juce::String& name)
{
    // Also rejects any name with two dots in a row, such as "a..b".
    return name.isNotEmpty() && ! name.containsAnyOf ("/\\") && ! name.contains ("..");
}

juce::File findSkinFile (const juce::File& skinsFolder, const juce::String& skinName)
{
    if (! isPlainName (skinName) || skinsFolder == juce::File())
        return {};

    return skinsFolder.getChildFile (skinName).getChildFile (ids::skin::fileName);
}

juce::File imageFileIn (const juce::File& folder, const juce::String& stem)
{
    if (! isPlainName (stem) || folder == juce::File())
        return {};

    return folder.getChildFile (stem + ".jpg");
}

bool readImageSize (const void* data, size_t size, int& width, int& height)
{
    const auto* d = static_cast<const juce::uint8*> (data);
    juce::int64 w = 0, h = 0;
    if (d == nullptr || ! (readPngSize (d, size, w, h) || readJpegSize (d, size, w, h)))
        return false;

    if (w <= 0 || h <= 0 || w > std::numeric_limits<int>::max() || h > std::numeric_limits<int>::max())
        return false;

    width = (int) w;
    height = (int) h;
    return true;
}

juce::Image loadImage (const juce::File& file, Shrink shrink, const std::atomic<bool>* stop)
{
    if (! XmlReading::isRegularFileWithin (file, maxImageFileBytes))
        return {};

    juce::FileInputStream in (file);
    juce::MemoryBlock data;
    // One byte past the limit tells a file that grew after the check.
    if (! in.openedOk() || in.readIntoMemoryBlock (data, maxImageFileBytes + 1) > (size_t) maxImageFileBytes)
        return {};

    int width = 0, height = 0;
    // The pixel count is taken in 64 bits, since two sizes up to the int limit would overflow an
    // int.
    if (! readImageSize (data.getData(), data.getSize(), width, height)
        || (juce::int64) width * height > maxImagePixels)
        return {};

    return decodeImage (data.getData(), data.getSize(), shrink, stop);
}

int Shrink::apply (int size) const noexcept
{
    if (! isShrinking() || size <= 0)
        return size;
    // Rounds up: with num 1 and den 3, a size of 10 gives (10 + 2) / 3 = 4.
    return (int) (((juce::int64) size * num + den - 1) / den);
}

Shrink Shrink::forFrames (double scale, int frameHeight) noexcept
{
    if (! (scale > 0.0) || scale >= 1.0)
        return {};

    // Without frames, a fine fraction: 1/4096 of a step.
    const int den = frameHeight > 0 ? frameHeight : 4096;
    // A scale of 0.5 with 100-row frames gives 50/100, so each frame becomes exactly 50 rows. A
    // scale of 0.001 rounds num to 0, which is lifted to 1. When rounding reaches den, as 0.999 ×
    // 100 → 100, no shrink is made.
    const int num = juce::jmax (1, juce::roundToInt (den * scale));
    return num < den ? Shrink { num, den } : Shrink {};
}
}
