/*
 * Compares SkinFiles::decodeImage with JUCE's own loader over many PNG layouts and a JPEG, pixel
 * for pixel and through drawing and copying. It also checks shrunken decodes against an area
 * average of the full-size decode, checks that a raised stop flag ends decoding with a null image,
 * and checks that stored crash inputs are refused both in memory and from a file. Test pictures
 * are built in memory through libpng's simplified writer, its full writer for the interlaced case,
 * or JUCE's encoders.
 */
#include "frame/SkinFiles.h"
#include "frame/SkinFixture.h"

#include "CrashInputs.h"
#include "GuardedBytes.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <vector>

namespace
{
    /** A PNG of 7 × 5 pixels in one of libpng's simplified formats, every channel a pattern
        of its own (alpha included, so premultiplication shows). */
    juce::MemoryBlock pngOf (png_uint_32 format)
    {
        // The simplified API needs a zeroed struct with its version set before the other fields
        // are read.
        png_image image {};
        image.version = PNG_IMAGE_VERSION;
        image.width = 7;
        image.height = 5;
        image.format = format;
        // The colour-map formats take indices into a map of 256 entries.
        image.colormap_entries = (format & PNG_FORMAT_FLAG_COLORMAP) != 0 ? 256 : 0;

        // Linear formats store 16-bit components, so the pattern's second term advances once per
        // component rather than once per byte.
        const auto bytesPerComponent = (format & PNG_FORMAT_FLAG_LINEAR) != 0 ? 2 : 1;
        // PNG_IMAGE_SIZE gives the byte count of the whole pixel buffer for this format and size;
        // the row stride of 0 passed below means rows are packed with no padding.
        std::vector<juce::uint8> pixels (PNG_IMAGE_SIZE (image));
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = (juce::uint8) (i * 37 + i / (size_t) bytesPerComponent * 11);

        // For formats without a colour map, colormap_entries is 0 and this map is empty.
        std::vector<juce::uint8> colourMap (PNG_IMAGE_COLORMAP_SIZE (image));
        for (size_t i = 0; i < colourMap.size(); ++i)
            colourMap[i] = (juce::uint8) (255 - i * 7);

        // The first call, with a null buffer, only measures the encoded size; the second writes
        // into a block of that size, and setSize trims the block to the bytes actually written.
        png_alloc_size_t size = 0;
        EXPECT_TRUE (png_image_write_to_memory (&image, nullptr, &size, 0, pixels.data(), 0, colourMap.data()));
        juce::MemoryBlock block (size);
        EXPECT_TRUE (png_image_write_to_memory (&image, block.getData(), &size, 0, pixels.data(), 0, colourMap.data()));
        block.setSize (size);
        return block;
    }

    // Each channel, alpha included, follows its own pattern of x and y, wrapped to 8 bits; RGB
    // targets drop the alpha.
    juce::MemoryBlock juceEncoded (juce::ImageFileFormat&& format, juce::Image::PixelFormat pixels, int width = 19, int height = 13)
    {
        juce::Image picture (pixels, width, height, true);
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                picture.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 13), (juce::uint8) (y * 19),
                                                        (juce::uint8) (x * y), (juce::uint8) (255 - x * 5)));
        juce::MemoryOutputStream out;
        EXPECT_TRUE (format.writeImageToStream (picture, out));
        return out.getMemoryBlock();
    }

    // libpng's write callback: appends each piece of output to the MemoryBlock that was set as the
    // io pointer.
    void appendToBlock (png_structp png, png_bytep data, size_t size)
    {
        static_cast<juce::MemoryBlock*> (png_get_io_ptr (png))->append (data, size);
    }

    /** An interlaced RGBA PNG of 11 × 9 pixels: libpng's simplified writer makes none. */
    juce::MemoryBlock interlacedPng()
    {
        constexpr int w = 11, h = 9;
        juce::MemoryBlock block;
        auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        auto* info = png_create_info_struct (png);
        png_set_write_fn (png, &block, appendToBlock, nullptr);
        // Adam7 interlacing is what this case is for: 8 bits per channel, RGBA.
        png_set_IHDR (png, info, w, h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_ADAM7,
                      PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        std::vector<png_byte> pixels (w * h * 4);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = (png_byte) (i * 29 + 7);
        std::vector<png_bytep> rows (h);
        for (int y = 0; y < h; ++y)
            rows[(size_t) y] = pixels.data() + y * w * 4;
        png_set_rows (png, info, rows.data());
        // Writes the whole image from the rows set above, with no transforms.
        png_write_png (png, info, PNG_TRANSFORM_IDENTITY, nullptr);
        png_destroy_write_struct (&png, &info);
        return block;
    }

    // One parameter of the decoding tests: a name for the test label and a maker for the file's
    // bytes.
    struct PictureCase
    {
        const char* name;
        std::function<juce::MemoryBlock()> make;
    };

    // Lets gtest print a case by its name instead of by its contents.
    void PrintTo (const PictureCase& c, std::ostream* os) { *os << c.name; }

    class SkinImageDecoding : public ::testing::TestWithParam<PictureCase> {};

    // Skins made for JUCE's decoders must look the same through the error-safe ones.
    TEST_P (SkinImageDecoding, GivesTheImageJucesDecoderGives)
    {
        // JUCE's loader is the reference, so each case must be a picture that it accepts.
        const auto data = GetParam().make();
        const auto expected = juce::ImageFileFormat::loadFrom (data.getData(), data.getSize());
        ASSERT_TRUE (expected.isValid());

        const auto image = SkinFiles::decodeImage (data.getData(), data.getSize());
        ASSERT_TRUE (image.isValid());
        // The format is compared as well as the pixels, since getPixelAt would show an RGB image
        // and an opaque ARGB one alike.
        EXPECT_EQ (image.getFormat(), expected.getFormat());
        ASSERT_EQ (image.getBounds(), expected.getBounds());
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ASSERT_EQ (image.getPixelAt (x, y).getARGB(), expected.getPixelAt (x, y).getARGB()) << x << ", " << y;

        // Drawn from and copied as any image is.
        juce::Image drawn (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);
        juce::Graphics (drawn).drawImageAt (image, 0, 0);
        const auto copy = image.createCopy();
        // The first pixel, the last pixel and an interior one; at 19 × 13 the interior point is
        // (9, 4).
        for (const auto& at : { juce::Point<int> (0, 0), juce::Point<int> (image.getWidth() - 1, image.getHeight() - 1),
                                juce::Point<int> (image.getWidth() / 2, image.getHeight() / 3) })
        {
            EXPECT_EQ (drawn.getPixelAt (at.x, at.y).getARGB(), expected.getPixelAt (at.x, at.y).getARGB()) << at.toString();
            EXPECT_EQ (copy.getPixelAt (at.x, at.y).getARGB(), expected.getPixelAt (at.x, at.y).getARGB()) << at.toString();
        }

        // The whole file is needed: a picture cut short is refused, not half shown.
        EXPECT_TRUE (SkinFiles::decodeImage (data.getData(), data.getSize() - 20).isNull());
    }

    // The last argument turns each case's name into the test suffix, as in
    // Formats/SkinImageDecoding.GivesTheImageJucesDecoderGives/pngGray.
    INSTANTIATE_TEST_SUITE_P (Formats, SkinImageDecoding, ::testing::Values (
        PictureCase { "pngGray", [] { return pngOf (PNG_FORMAT_GRAY); } },
        PictureCase { "pngGrayAlpha", [] { return pngOf (PNG_FORMAT_GA); } },
        PictureCase { "pngRgb", [] { return pngOf (PNG_FORMAT_RGB); } },
        PictureCase { "pngRgba", [] { return pngOf (PNG_FORMAT_RGBA); } },
        PictureCase { "pngGray16", [] { return pngOf (PNG_FORMAT_LINEAR_Y); } },
        PictureCase { "pngRgba16", [] { return pngOf (PNG_FORMAT_LINEAR_RGB_ALPHA); } },
        PictureCase { "pngPalette", [] { return pngOf (PNG_FORMAT_RGB_COLORMAP); } },
        PictureCase { "pngPaletteWithTransparency", [] { return pngOf (PNG_FORMAT_RGBA_COLORMAP); } },
        PictureCase { "pngInterlaced", interlacedPng },
        PictureCase { "pngByJuceRgb", [] { return juceEncoded (juce::PNGImageFormat(), juce::Image::RGB); } },
        PictureCase { "pngByJuceArgb", [] { return juceEncoded (juce::PNGImageFormat(), juce::Image::ARGB); } },
        PictureCase { "jpegByJuce", [] { return juceEncoded (juce::JPEGImageFormat(), juce::Image::RGB); } },
        // A megabyte and more decoded: the pixels lie in memory of their own (rows padded
        // to 4 bytes at this width).
        PictureCase { "pngLargeRgb", [] { return juceEncoded (juce::PNGImageFormat(), juce::Image::RGB, 701, 503); } },
        PictureCase { "pngLargeArgb", [] { return juceEncoded (juce::PNGImageFormat(), juce::Image::ARGB, 523, 701); } }),
        [] (const auto& info) { return std::string (info.param.name); });

    /** Premultiplied A, R, G, B of a pixel as the image holds it. */
    std::array<int, 4> heldPixel (const juce::Image& image, int x, int y)
    {
        // Reads the bitmap directly, so the values compared are the premultiplied ones the image
        // holds rather than the unpremultiplied colour that getPixelAt returns.
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
        const auto* p = data.getPixelPointer (x, y);
        if (image.getFormat() == juce::Image::ARGB)
        {
            const auto* argb = reinterpret_cast<const juce::PixelARGB*> (p);
            return { argb->getAlpha(), argb->getRed(), argb->getGreen(), argb->getBlue() };
        }
        const auto* rgb = reinterpret_cast<const juce::PixelRGB*> (p);
        // RGB pixels have no alpha channel and count as fully opaque.
        return { 255, rgb->getRed(), rgb->getGreen(), rgb->getBlue() };
    }

    /** How much of picture pixel i falls on image pixel o, shrinking by num / den. */
    double overlap (int i, int o, SkinFiles::Shrink shrink)
    {
        // Picture pixel i spans [i·num, (i+1)·num) and image pixel o spans [o·den, (o+1)·den) on a
        // common scale, so their overlap is the shared length. At 2/3, picture pixel 1 spans [2,
        // 4) and image pixel 0 spans [0, 3), giving an overlap of 1.
        const double start = (double) i * shrink.num, end = start + shrink.num;
        const double lo = juce::jmax (start, (double) o * shrink.den), hi = juce::jmin (end, (double) (o + 1) * shrink.den);
        return juce::jmax (0.0, hi - lo);
    }

    // One shrink case: a name, the num / den ratio, and the maker of the file.
    struct ShrinkCase
    {
        const char* name;
        SkinFiles::Shrink shrink;
        std::function<juce::MemoryBlock()> make;
    };

    void PrintTo (const ShrinkCase& c, std::ostream* os) { *os << c.name; }

    class SkinImageShrinking : public ::testing::TestWithParam<ShrinkCase> {};

    // Each pixel is the area average of the full-size picture under it, in premultiplied
    // values: the full-size decode is the oracle.
    TEST_P (SkinImageShrinking, AveragesThePictureUnderEachPixel)
    {
        const auto data = GetParam().make();
        const auto shrink = GetParam().shrink;
        const auto full = SkinFiles::decodeImage (data.getData(), data.getSize());
        const auto image = SkinFiles::decodeImage (data.getData(), data.getSize(), shrink);
        ASSERT_TRUE (full.isValid());
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getFormat(), full.getFormat());
        // Both dimensions must be exactly what Shrink::apply gives for the full-size ones.
        ASSERT_EQ (image.getWidth(), shrink.apply (full.getWidth()));
        ASSERT_EQ (image.getHeight(), shrink.apply (full.getHeight()));

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                std::array<double, 4> sum {};
                double weight = 0.0;
                // Brute force over the whole full-size picture: each full pixel weighs the product
                // of its horizontal and vertical overlaps with this output pixel, which is zero
                // for pixels outside it.
                for (int j = 0; j < full.getHeight(); ++j)
                    for (int i = 0; i < full.getWidth(); ++i)
                        if (const auto w = overlap (i, x, shrink) * overlap (j, y, shrink); w > 0.0)
                        {
                            const auto p = heldPixel (full, i, j);
                            for (size_t c = 0; c < 4; ++c)
                                sum[c] += w * p[c];
                            weight += w;
                        }
                const auto got = heldPixel (image, x, y);
                for (size_t c = 0; c < 4; ++c)
                    ASSERT_NEAR (got[c], sum[c] / weight, 1.01) << x << ", " << y << " channel " << c;

                // Halving averages 1, 2 or 4 whole pixels: exactly, rounded half up, no
                // colour above the alpha.
                if (2 * shrink.num == shrink.den)
                {
                    // Rounds the exact mean half up: a mean alpha of 10.5 from a 2 × 2 block with
                    // alphas 10, 11, 10, 11 becomes 11.
                    const auto rounded = [&] (size_t c) { return (int) std::floor (sum[c] / weight + 0.5); };
                    for (size_t c = 0; c < 4; ++c)
                        ASSERT_EQ (got[c], c == 0 ? rounded (0) : juce::jmin (rounded (0), rounded (c)))
                            << x << ", " << y << " channel " << c;
                }
            }

        // Cut short, it is refused as the full-size decode is.
        EXPECT_TRUE (SkinFiles::decodeImage (data.getData(), data.getSize() - 20, shrink).isNull());
    }

    // Ratios 104/208 and 2048/4096 both equal one half, so they also take the exact halving check,
    // but with other numerators and denominators; the remaining cases cover ratios other than a
    // half, an interlaced file and JPEG.
    INSTANTIATE_TEST_SUITE_P (Cases, SkinImageShrinking, ::testing::Values (
        ShrinkCase { "rgbaHalf", { 1, 2 }, [] { return pngOf (PNG_FORMAT_RGBA); } },
        ShrinkCase { "argbHalfOfFrames", { 104, 208 }, [] { return juceEncoded (juce::PNGImageFormat(), juce::Image::ARGB); } },
        ShrinkCase { "rgbHalf", { 2048, 4096 }, [] { return juceEncoded (juce::PNGImageFormat(), juce::Image::RGB); } },
        ShrinkCase { "rgbaTwoThirds", { 2, 3 }, [] { return pngOf (PNG_FORMAT_RGBA); } },
        ShrinkCase { "argbFiveEighths", { 5, 8 }, [] { return juceEncoded (juce::PNGImageFormat(), juce::Image::ARGB); } },
        ShrinkCase { "rgbThreeQuarters", { 3, 4 }, [] { return juceEncoded (juce::PNGImageFormat(), juce::Image::RGB); } },
        ShrinkCase { "interlacedQuarter", { 1, 4 }, interlacedPng },
        ShrinkCase { "jpegHalf", { 1, 2 }, [] { return juceEncoded (juce::JPEGImageFormat(), juce::Image::RGB); } }),
        [] (const auto& info) { return std::string (info.param.name); });

    TEST (SkinImageDecoding, GivesUpWhenAskedToStop)
    {
        for (const auto& data : { pngOf (PNG_FORMAT_RGBA), juceEncoded (juce::JPEGImageFormat(), juce::Image::RGB) })
        {
            // A flag already raised makes decodeImage give up with a null image; once cleared, the
            // same bytes decode, so the null comes from the flag and not from the data. The {} is
            // the default Shrink.
            std::atomic<bool> stop { true };
            EXPECT_TRUE (SkinFiles::decodeImage (data.getData(), data.getSize(), {}, &stop).isNull());
            stop = false;
            EXPECT_TRUE (SkinFiles::decodeImage (data.getData(), data.getSize(), {}, &stop).isValid());
        }
    }

    // Parameterised by the file name of each stored crash input.
    class SkinImageCrash : public ::testing::TestWithParam<const char*> {};

    // Files of 24 bytes that crashed the skin loader thread inside JUCE's decoders.
    TEST_P (SkinImageCrash, IsRefused)
    {
        // The named input's bytes; the size check keeps an empty load from passing without testing
        // anything.
        const auto bytes = crashInput (GetParam());
        ASSERT_GT (bytes.getSize(), 0u);
        const GuardedBytes data (bytes.getData(), bytes.getSize());
        EXPECT_TRUE (SkinFiles::decodeImage (data.data(), data.size()).isNull());

        // The same bytes must also be refused through loadImage, from a file named .jpg.
        SkinFolder fixture;
        const auto file = fixture.folder.getChildFile ("knob.jpg");
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        EXPECT_TRUE (SkinFiles::loadImage (file).isNull());
    }

    // Test names drop the extension and the hyphens, since gtest accepts only letters, digits and
    // underscores there: truncated-header.png becomes truncatedheader.
    INSTANTIATE_TEST_SUITE_P (Files, SkinImageCrash, ::testing::Values ("truncated-header.png", "zero-sampling.jpg"),
                              [] (const auto& info)
                              {
                                  return juce::File (info.param).getFileNameWithoutExtension()
                                      .removeCharacters ("-").toStdString();
                              });
}
