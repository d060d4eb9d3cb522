#include "frame/SkinFiles.h"
#include "frame/SkinFixture.h"

#include "CrashInputs.h"
#include "GuardedBytes.h"

#include <gtest/gtest.h>
#include <png.h>

#include <functional>
#include <vector>

namespace
{
    /** A PNG of 7 × 5 pixels in one of libpng's simplified formats, every channel a pattern
        of its own (alpha included, so premultiplication shows). */
    juce::MemoryBlock pngOf (png_uint_32 format)
    {
        png_image image {};
        image.version = PNG_IMAGE_VERSION;
        image.width = 7;
        image.height = 5;
        image.format = format;
        // The colour-map formats take indices into a map of 256 entries.
        image.colormap_entries = (format & PNG_FORMAT_FLAG_COLORMAP) != 0 ? 256 : 0;

        const auto bytesPerComponent = (format & PNG_FORMAT_FLAG_LINEAR) != 0 ? 2 : 1;
        std::vector<juce::uint8> pixels (PNG_IMAGE_SIZE (image));
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = (juce::uint8) (i * 37 + i / (size_t) bytesPerComponent * 11);

        std::vector<juce::uint8> colourMap (PNG_IMAGE_COLORMAP_SIZE (image));
        for (size_t i = 0; i < colourMap.size(); ++i)
            colourMap[i] = (juce::uint8) (255 - i * 7);

        png_alloc_size_t size = 0;
        EXPECT_TRUE (png_image_write_to_memory (&image, nullptr, &size, 0, pixels.data(), 0, colourMap.data()));
        juce::MemoryBlock block (size);
        EXPECT_TRUE (png_image_write_to_memory (&image, block.getData(), &size, 0, pixels.data(), 0, colourMap.data()));
        block.setSize (size);
        return block;
    }

    juce::MemoryBlock juceEncoded (juce::ImageFileFormat&& format, juce::Image::PixelFormat pixels)
    {
        juce::Image picture (pixels, 19, 13, true);
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                picture.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 13), (juce::uint8) (y * 19),
                                                        (juce::uint8) (x * y), (juce::uint8) (255 - x * 5)));
        juce::MemoryOutputStream out;
        EXPECT_TRUE (format.writeImageToStream (picture, out));
        return out.getMemoryBlock();
    }

    struct PictureCase
    {
        const char* name;
        std::function<juce::MemoryBlock()> make;
    };

    void PrintTo (const PictureCase& c, std::ostream* os) { *os << c.name; }

    class SkinImageDecoding : public ::testing::TestWithParam<PictureCase> {};

    // Skins made for JUCE's decoders must look the same through the error-safe ones.
    TEST_P (SkinImageDecoding, GivesTheImageJucesDecoderGives)
    {
        const auto data = GetParam().make();
        const auto expected = juce::ImageFileFormat::loadFrom (data.getData(), data.getSize());
        ASSERT_TRUE (expected.isValid());

        const auto image = SkinFiles::decodeImage (data.getData(), data.getSize());
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getFormat(), expected.getFormat());
        ASSERT_EQ (image.getBounds(), expected.getBounds());
        EXPECT_EQ (image.getProperties()->getWithDefault ("originalImageHadAlpha", {}),
                   expected.getProperties()->getWithDefault ("originalImageHadAlpha", {}));
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ASSERT_EQ (image.getPixelAt (x, y).getARGB(), expected.getPixelAt (x, y).getARGB()) << x << ", " << y;

        // The whole file is needed: a picture cut short is refused, not half shown.
        EXPECT_TRUE (SkinFiles::decodeImage (data.getData(), data.getSize() - 20).isNull());
    }

    INSTANTIATE_TEST_SUITE_P (Formats, SkinImageDecoding, ::testing::Values (
        PictureCase { "pngGray", [] { return pngOf (PNG_FORMAT_GRAY); } },
        PictureCase { "pngGrayAlpha", [] { return pngOf (PNG_FORMAT_GA); } },
        PictureCase { "pngRgb", [] { return pngOf (PNG_FORMAT_RGB); } },
        PictureCase { "pngRgba", [] { return pngOf (PNG_FORMAT_RGBA); } },
        PictureCase { "pngGray16", [] { return pngOf (PNG_FORMAT_LINEAR_Y); } },
        PictureCase { "pngRgba16", [] { return pngOf (PNG_FORMAT_LINEAR_RGB_ALPHA); } },
        PictureCase { "pngPalette", [] { return pngOf (PNG_FORMAT_RGB_COLORMAP); } },
        PictureCase { "pngPaletteWithTransparency", [] { return pngOf (PNG_FORMAT_RGBA_COLORMAP); } },
        PictureCase { "pngByJuceRgb", [] { return juceEncoded (juce::PNGImageFormat(), juce::Image::RGB); } },
        PictureCase { "pngByJuceArgb", [] { return juceEncoded (juce::PNGImageFormat(), juce::Image::ARGB); } },
        PictureCase { "jpegByJuce", [] { return juceEncoded (juce::JPEGImageFormat(), juce::Image::RGB); } }),
        [] (const auto& info) { return std::string (info.param.name); });

    class SkinImageCrash : public ::testing::TestWithParam<const char*> {};

    // Files of 24 bytes that crashed the skin loader thread inside JUCE's decoders.
    TEST_P (SkinImageCrash, IsRefused)
    {
        const auto bytes = crashInput (GetParam());
        ASSERT_GT (bytes.getSize(), 0u);
        const GuardedBytes data (bytes.getData(), bytes.getSize());
        EXPECT_TRUE (SkinFiles::decodeImage (data.data(), data.size()).isNull());

        SkinFolder fixture;
        const auto file = fixture.folder.getChildFile ("knob.jpg");
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        EXPECT_TRUE (SkinFiles::loadImage (file).isNull());
    }

    INSTANTIATE_TEST_SUITE_P (Files, SkinImageCrash, ::testing::Values ("truncated-header.png", "zero-sampling.jpg"),
                              [] (const auto& info)
                              {
                                  return juce::File (info.param).getFileNameWithoutExtension()
                                      .removeCharacters ("-").toStdString();
                              });
}
