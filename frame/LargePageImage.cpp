/*
 * Creates software images whose pixels are not cleared. On Linux, large ones are backed by
 * anonymous memory aligned to 2 MB and marked for huge pages. makeUnclearedImage decides: positive
 * sizes whose width × height × 3 reaches 1 MB try the mapped pixel data, and a failed mapping or
 * any other platform falls back to JUCE's ordinary uncleared image. The mapped pixel data
 * reproduces JUCE's software layout, so the software renderer and bitmap access work on it
 * unchanged, and it unmaps its memory when destroyed.
 */
#include "frame/LargePageImage.h"

#include <cstdint>
#include <cstring>

#if JUCE_LINUX
 #include <sys/mman.h>
#endif

namespace
{
#if JUCE_LINUX
    constexpr size_t largePage = size_t (2) << 20;
    constexpr size_t largeImageBytes = size_t (1) << 20;

    /** JUCE's software pixel layout (rows on 4-byte boundaries) in memory mapped for it,
        aligned to and rounded up to whole large pages. */
    class LargePagePixels : public juce::ImagePixelData
    {
    public:
        /** Null when the memory cannot be mapped. */
        static LargePagePixels* create (juce::Image::PixelFormat format, int w, int h)
        {
            // Bytes per pixel are 3 for RGB, 4 for ARGB and 1 for any other format.
            const int pixelStride = format == juce::Image::RGB ? 3 : (format == juce::Image::ARGB ? 4 : 1);
            // Rows are rounded up to 4 bytes, so RGB at width 5 is 15 bytes stored as 16.
            const int lineStride = (pixelStride * juce::jmax (1, w) + 3) & ~3;
            // The total is rounded up to a multiple of 2 MB: 16 bytes × 100000 rows is 1600000
            // bytes, mapped as 2097152.
            const auto size = ((size_t) lineStride * (size_t) juce::jmax (1, h) + largePage - 1) & ~(largePage - 1);

            // Mapped one page larger, then trimmed to the aligned part.
            auto* mapped = mmap (nullptr, size + largePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (mapped == MAP_FAILED)
                return nullptr;
            auto* start = static_cast<juce::uint8*> (mapped);
            // The start is rounded up to the next 2 MB boundary. The extra page makes sure `size`
            // bytes remain after it.
            auto* aligned = reinterpret_cast<juce::uint8*> ((reinterpret_cast<std::uintptr_t> (start) + largePage - 1)
                                                            & ~(std::uintptr_t) (largePage - 1));
            // The unaligned head and the unused tail are unmapped, leaving exactly `size` bytes at
            // `aligned` for the destructor's munmap.
            if (aligned != start)
                munmap (start, (size_t) (aligned - start));
            if (auto* end = start + size + largePage; end != aligned + size)
                munmap (aligned + size, (size_t) (end - (aligned + size)));
            madvise (aligned, size, MADV_HUGEPAGE); // a hint: without it, ordinary pages

            return new LargePagePixels (format, w, h, pixelStride, lineStride, aligned, size);
        }

        ~LargePagePixels() override { munmap (data, size); }

        std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
        {
            // Drawing through the context changes the pixels, so listeners are told before it is
            // made.
            sendDataChangeMessage();
            return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (*this));
        }

        void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y,
                                   juce::Image::BitmapData::ReadWriteMode mode) override
        {
            const auto offset = (size_t) x * (size_t) pixelStride + (size_t) y * (size_t) lineStride;
            bitmap.data = data + offset;
            // This counts the bytes from the offset to the end of the last row, not to the end of
            // the mapped size.
            bitmap.size = (size_t) height * (size_t) lineStride - offset;
            bitmap.pixelFormat = pixelFormat;
            bitmap.lineStride = lineStride;
            bitmap.pixelStride = pixelStride;
            if (mode != juce::Image::BitmapData::readOnly)
                sendDataChangeMessage();
        }

        Ptr clone() override
        {
            // The clone is an ordinary software image, filled row by row so that padding bytes are
            // not copied.
            juce::Image copy (pixelFormat, width, height, false);
            const juce::Image::BitmapData to (copy, juce::Image::BitmapData::writeOnly);
            for (int y = 0; y < height; ++y)
                std::memcpy (to.getLinePointer (y), data + (size_t) y * (size_t) lineStride, (size_t) (width * pixelStride));
            return copy.getPixelData();
        }

        std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<juce::SoftwareImageType>(); }

    private:
        LargePagePixels (juce::Image::PixelFormat format, int w, int h, int ps, int ls, juce::uint8* memory, size_t bytes)
            : ImagePixelData (format, w, h), pixelStride (ps), lineStride (ls), data (memory), size (bytes) {}

        const int pixelStride, lineStride;
        juce::uint8* const data;
        const size_t size;
    };
#endif
}

juce::Image makeUnclearedImage (juce::Image::PixelFormat format, int width, int height)
{
#if JUCE_LINUX
    // Size is measured at three bytes a pixel whatever the format: 600 × 600 × 3 = 1080000 reaches
    // the 1048576 threshold.
    if (width > 0 && height > 0 && (size_t) width * (size_t) height * 3 >= largeImageBytes)
        if (auto* pixels = LargePagePixels::create (format, width, height))
            return juce::Image (juce::ImagePixelData::Ptr (pixels));
#endif
    return juce::Image (format, width, height, false);
}
