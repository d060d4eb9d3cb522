// Decoding of skin images through libpng and libjpeg with their error exits in place.
//
// JUCE's own decoders cannot leave a failing decode: its PNG error callback returns into
// libpng, its JPEG error handler returns into libjpeg, and both libraries then go on
// with broken state. Here every stage that a library may leave by its error jump is a
// function of its own that calls setjmp and holds no C++ object, so a jump skips no
// destructor; what the stages fill is allocated before them. The transforms and the
// pixel layout are JUCE's, so a picture decodes to the same image as JUCE's decoders make.
// Rows are read one at a time into SkinImageWriter, which may shrink them: a picture many
// times the size it is shown at never lies in memory whole.
#include "frame/SkinFiles.h"
#include "frame/SkinImageWriter.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

namespace
{
    bool fitsPixelLimit (juce::uint64 width, juce::uint64 height)
    {
        return width > 0 && height > 0 && width <= (juce::uint64) std::numeric_limits<int>::max()
            && height <= (juce::uint64) std::numeric_limits<int>::max()
            && width * height <= (juce::uint64) SkinFiles::maxImagePixels;
    }

    //==============================================================================
    struct PngSource
    {
        const juce::uint8* data;
        size_t size;
        size_t position;
    };

    void readPngData (png_structp png, png_bytep out, size_t length)
    {
        auto& source = *static_cast<PngSource*> (png_get_io_ptr (png));
        if (length > source.size - source.position)
            png_error (png, "truncated");
        std::memcpy (out, source.data + source.position, length);
        source.position += length;
    }

    void pngError (png_structp png, png_const_charp) { png_longjmp (png, 1); }
    void pngWarning (png_structp, png_const_charp) {}

    struct PngHeader
    {
        png_uint_32 width = 0, height = 0;
        int bitDepth = 0, colorType = 0;
    };

    bool readPngHeader (png_structp png, png_infop info, PngHeader& header)
    {
        if (setjmp (png_jmpbuf (png)) != 0)
            return false;

        png_read_info (png, info);
        png_get_IHDR (png, info, &header.width, &header.height, &header.bitDepth, &header.colorType,
                      nullptr, nullptr, nullptr);

        if (header.bitDepth == 16)
            png_set_strip_16 (png);
        if (header.colorType == PNG_COLOR_TYPE_PALETTE || header.bitDepth < 8)
            png_set_expand (png);
        if (header.colorType == PNG_COLOR_TYPE_GRAY || header.colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb (png);
        return true;
    }

    /** Sets the transforms to 8-bit RGBA rows; numTrans is the number of transparency
        entries, passes more than 1 for an interlaced picture. */
    bool startPngRows (png_structp png, png_infop info, int& numTrans, int& passes)
    {
        if (setjmp (png_jmpbuf (png)) != 0)
            return false;

        png_bytep transAlpha = nullptr;
        png_color_16p transColour = nullptr;
        png_get_tRNS (png, info, &transAlpha, &numTrans, &transColour);

        if (png_get_valid (png, info, PNG_INFO_tRNS) != 0)
            png_set_expand (png);
        png_set_add_alpha (png, 0xff, PNG_FILLER_AFTER);
        passes = png_set_interlace_handling (png);
        png_read_update_info (png, info);
        return true;
    }

    bool readPngRow (png_structp png, png_bytep row)
    {
        if (setjmp (png_jmpbuf (png)) != 0)
            return false;
        png_read_row (png, row, nullptr);
        return true;
    }

    /** An interlaced picture's passes fill every row more than once: it is read whole. */
    bool readPngImage (png_structp png, png_bytepp rows)
    {
        if (setjmp (png_jmpbuf (png)) != 0)
            return false;
        png_read_image (png, rows);
        return true;
    }

    bool finishPng (png_structp png, png_infop info)
    {
        if (setjmp (png_jmpbuf (png)) != 0)
            return false;
        png_read_end (png, info);
        return true;
    }

    bool stopped (const std::atomic<bool>* stop, int row)
    {
        return stop != nullptr && row % 32 == 0 && stop->load (std::memory_order_relaxed);
    }

    juce::Image readPngPixels (png_structp png, png_infop info, const PngHeader& header, SkinFiles::Shrink shrink,
                               const std::atomic<bool>* stop)
    {
        int numTrans = 0, passes = 1;
        if (! startPngRows (png, info, numTrans, passes))
            return {};

        const int width = (int) header.width, height = (int) header.height;
        const size_t stride = (size_t) width * 4;
        // The rows are read into buffers of this size: a combination of formats the
        // transforms do not bring to 8-bit RGBA would write past them.
        if (png_get_rowbytes (png, info) != stride)
            return {};
        SkinImageWriter writer (width, height, (header.colorType & PNG_COLOR_MASK_ALPHA) != 0 || numTrans != 0, shrink);

        if (passes > 1)
        {
            std::vector<png_byte> pixels (stride * (size_t) height);
            std::vector<png_bytep> rows ((size_t) height);
            for (size_t y = 0; y < rows.size(); ++y)
                rows[y] = pixels.data() + stride * y;
            if (stopped (stop, 0) || ! readPngImage (png, rows.data()))
                return {};
            for (int y = 0; y < height; ++y)
                writer.addRow (rows[(size_t) y]);
        }
        else
        {
            std::vector<png_byte> row (stride);
            for (int y = 0; y < height; ++y)
            {
                if (stopped (stop, y) || ! readPngRow (png, row.data()))
                    return {};
                writer.addRow (row.data());
            }
        }

        return finishPng (png, info) ? writer.getImage() : juce::Image();
    }

    juce::Image decodePng (const juce::uint8* data, size_t size, SkinFiles::Shrink shrink, const std::atomic<bool>* stop)
    {
        auto* png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
        if (png == nullptr)
            return {};
        auto* info = png_create_info_struct (png);
        if (info == nullptr)
        {
            png_destroy_read_struct (&png, nullptr, nullptr);
            return {};
        }

        PngSource source { data, size, 0 };
        png_set_read_fn (png, &source, readPngData);
        // Every chunk's CRC is still checked: the stream's own checksum adds nothing to it
        // but a twentieth of the decoding time.
        png_set_option (png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);

        juce::Image image;
        PngHeader header;
        if (readPngHeader (png, info, header) && fitsPixelLimit (header.width, header.height))
            image = readPngPixels (png, info, header, shrink, stop);

        png_destroy_read_struct (&png, &info, nullptr);
        return image;
    }

    //==============================================================================
    struct JpegErrors : jpeg_error_mgr
    {
        std::jmp_buf jump;
    };

    void jpegErrorExit (j_common_ptr info) { std::longjmp (static_cast<JpegErrors*> (info->err)->jump, 1); }
    void jpegEmitMessage (j_common_ptr, int) {}
    void jpegOutputMessage (j_common_ptr) {}

    void jpegInitSource (j_decompress_ptr) {}
    void jpegTermSource (j_decompress_ptr) {}

    /** The whole file is in the buffer: needing more means it is cut short. */
    boolean jpegFillInput (j_decompress_ptr info)
    {
        ERREXIT (info, JERR_INPUT_EOF);
        return FALSE;
    }

    void jpegSkipInput (j_decompress_ptr info, long count)
    {
        if (count <= 0)
            return;
        if ((size_t) count > info->src->bytes_in_buffer)
            ERREXIT (info, JERR_INPUT_EOF);
        info->src->next_input_byte += count;
        info->src->bytes_in_buffer -= (size_t) count;
    }

    bool createJpeg (jpeg_decompress_struct& info, JpegErrors& errors)
    {
        if (setjmp (errors.jump) != 0)
            return false;
        jpeg_create_decompress (&info);
        return true;
    }

    bool readJpegHeader (jpeg_decompress_struct& info, JpegErrors& errors)
    {
        if (setjmp (errors.jump) != 0)
            return false;
        if (jpeg_read_header (&info, TRUE) != JPEG_HEADER_OK)
            return false;
        jpeg_calc_output_dimensions (&info);
        return true;
    }

    bool startJpeg (jpeg_decompress_struct& info, JpegErrors& errors)
    {
        if (setjmp (errors.jump) != 0)
            return false;
        info.out_color_space = JCS_RGB;
        return jpeg_start_decompress (&info) && info.output_components == 3;
    }

    bool readJpegRow (jpeg_decompress_struct& info, JpegErrors& errors, JSAMPROW row)
    {
        if (setjmp (errors.jump) != 0)
            return false;
        return jpeg_read_scanlines (&info, &row, 1) == 1;
    }

    bool finishJpeg (jpeg_decompress_struct& info, JpegErrors& errors)
    {
        if (setjmp (errors.jump) != 0)
            return false;
        return jpeg_finish_decompress (&info);
    }

    juce::Image readJpegPixels (jpeg_decompress_struct& info, JpegErrors& errors, SkinFiles::Shrink shrink,
                                const std::atomic<bool>* stop)
    {
        const int width = (int) info.output_width, height = (int) info.output_height;
        std::vector<JSAMPLE> row ((size_t) width * 3);
        std::vector<juce::uint8> rgba ((size_t) width * 4, 0xff);
        SkinImageWriter writer (width, height, false, shrink);

        for (int y = 0; y < height; ++y)
        {
            if (stopped (stop, y) || ! readJpegRow (info, errors, row.data()))
                return {};
            for (size_t x = 0; x < (size_t) width; ++x)
                std::memcpy (&rgba[x * 4], &row[x * 3], 3);
            writer.addRow (rgba.data());
        }
        return finishJpeg (info, errors) ? writer.getImage() : juce::Image();
    }

    juce::Image decodeJpeg (const juce::uint8* data, size_t size, SkinFiles::Shrink shrink, const std::atomic<bool>* stop)
    {
        jpeg_decompress_struct info {};
        JpegErrors errors {};
        jpeg_std_error (&errors);
        errors.error_exit = jpegErrorExit;
        errors.emit_message = jpegEmitMessage;
        errors.output_message = jpegOutputMessage;
        info.err = &errors;

        if (! createJpeg (info, errors))
            return {};

        jpeg_source_mgr source {};
        source.init_source = jpegInitSource;
        source.fill_input_buffer = jpegFillInput;
        source.skip_input_data = jpegSkipInput;
        source.resync_to_restart = jpeg_resync_to_restart;
        source.term_source = jpegTermSource;
        source.next_input_byte = data;
        source.bytes_in_buffer = size;
        info.src = &source;

        juce::Image result;
        if (readJpegHeader (info, errors) && fitsPixelLimit (info.output_width, info.output_height)
            && startJpeg (info, errors))
            result = readJpegPixels (info, errors, shrink, stop);

        jpeg_destroy_decompress (&info);
        return result;
    }
}

namespace SkinFiles
{
juce::Image decodeImage (const void* data, size_t size, Shrink shrink, const std::atomic<bool>* stop)
{
    static const juce::uint8 pngSignature[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
    const auto* bytes = static_cast<const juce::uint8*> (data);
    if (bytes == nullptr || size < sizeof (pngSignature))
        return {};

    if (std::memcmp (bytes, pngSignature, sizeof (pngSignature)) == 0)
        return decodePng (bytes, size, shrink, stop);
    if (bytes[0] == 0xff && bytes[1] == 0xd8)
        return decodeJpeg (bytes, size, shrink, stop);
    return {};
}
}
