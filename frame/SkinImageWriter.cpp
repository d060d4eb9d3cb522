/*
 * Takes a picture's rows one at a time as 8-bit RGBA, four bytes per pixel, and writes them into
 * an image of the picture's size or, with a shrink, into an area-averaged image num/den as large.
 * For a shrink, the constructor maps each picture column and row to the image pixel it starts in
 * and the share it gives there. addShrunk folds each picture row across into line, then down into
 * rowSum and pending, and flushRow turns rowSum into a finished image row. Exactly height rows
 * must be added, or getImage gives a null image.
 */
#include "frame/SkinImageWriter.h"

#include "frame/LargePageImage.h"

#include <algorithm>

SkinImageWriter::SkinImageWriter (int w, int h, bool hasAlpha, SkinFiles::Shrink shrink)
    : width (w), height (h), shrunk (shrink.isShrinking()),
      // Every pixel is written: the image need not be cleared first.
      image (makeUnclearedImage (hasAlpha ? juce::Image::ARGB : juce::Image::RGB, shrink.apply (w), shrink.apply (h))),
      pixels (image, juce::Image::BitmapData::writeOnly)
{
    if (! shrunk)
        return;

    columns = spansFor (width, image.getWidth(), shrink);
    rows = spansFor (height, image.getHeight(), shrink);
    // Has one slot past the image width, because a straddling span in the last column adds its
    // rest at first + 1. Example with num 2, den 3 and width 3: the image width is 2, pixel 0 gets
    // 1 + 0.5 and pixel 1 gets 0.5 + 1, so each column scale is 1 / 1.5.
    std::vector<float> columnWeights ((size_t) image.getWidth() + 1, 0.0f);
    for (const auto& span : columns)
    {
        columnWeights[(size_t) span.first] += span.firstWeight;
        if (span.firstWeight < 1.0f)
            columnWeights[(size_t) span.first + 1] += 1.0f - span.firstWeight;
    }
    for (const auto w : columnWeights)
        columnScales.push_back (w > 0.0f ? 1.0f / w : 0.0f);

    const size_t channels = hasAlpha ? 4 : 3;
    // rowSum, pending and line all carry the same extra pixel, for the store that shrinkAcross
    // makes after a straddle at the right edge.
    rowSum.assign (((size_t) image.getWidth() + 1) * channels, 0.0f);
    pending = rowSum;
    line = rowSum;
}

std::vector<SkinImageWriter::Span> SkinImageWriter::spansFor (int pictureSize, int imageSize, SkinFiles::Shrink shrink)
{
    // Picture pixel i covers [i × num, (i + 1) × num) in units of 1 / den image pixels; with
    // num < den it falls on one image pixel or straddles two.
    std::vector<Span> spans ((size_t) pictureSize);
    const juce::int64 num = shrink.num, den = shrink.den;
    for (juce::int64 i = 0; i < pictureSize; ++i)
    {
        const auto start = i * num, end = start + num;
        const auto first = start / den;
        const auto boundary = (first + 1) * den;
        // With num 2 and den 3, pixel 1 covers [2, 4) and crosses the boundary at 3. It gives
        // weight (3 − 2) / 2 = 0.5 to image pixel 0 and the rest to pixel 1.
        const auto weight = end <= boundary ? 1.0f : (float) (boundary - start) / (float) num;
        spans[(size_t) i] = { (int) juce::jmin (first, (juce::int64) imageSize - 1), weight };
    }
    return spans;
}

void SkinImageWriter::addRow (const juce::uint8* rgba)
{
    // Rows past the height are dropped.
    if (rowsAdded >= height)
        return;

    if (shrunk)
        addShrunk (rgba);
    else
        writeFullSize (rgba);

    // After the last picture row, every image row still open is written, including the straddled
    // share held in pending.
    if (++rowsAdded == height && shrunk)
        while (currentRow < image.getHeight())
            flushRow();
}

void SkinImageWriter::writeFullSize (const juce::uint8* src)
{
    // The conversion JUCE's decoders make, so that a picture decodes to the same image.
    auto* line = pixels.getLinePointer (rowsAdded);
    const auto stride = pixels.pixelStride;
    if (image.hasAlphaChannel())
    {
        for (int x = 0; x < width; ++x, src += 4, line += stride)
        {
            auto* pixel = reinterpret_cast<juce::PixelARGB*> (line);
            pixel->setARGB (src[3], src[0], src[1], src[2]);
            pixel->premultiply();
        }
    }
    else
    {
        for (int x = 0; x < width; ++x, src += 4, line += stride)
            reinterpret_cast<juce::PixelRGB*> (line)->setARGB (0, src[0], src[1], src[2]);
    }
}

namespace
{
    /** One row of the picture shrunk across into `line` (channels floats per image pixel):
        RGB for an opaque picture, else premultiplied RGBA as JUCE premultiplies. The sum of
        the image pixel being filled stays in registers until the row moves past it. */
    template <int channels>
    void shrinkAcross (const juce::uint8* src, int width, const SkinImageWriter::Span* columns, float* line)
    {
        float sum[4] = {};
        int current = columns[0].first;
        const auto store = [&] (int column)
        {
            for (int c = 0; c < channels; ++c)
                line[column * channels + c] = sum[c];
        };

        for (int x = 0; x < width; ++x, src += 4)
        {
            float value[4] = { (float) src[0], (float) src[1], (float) src[2], (float) src[3] };
            if constexpr (channels == 4)
            {
                // Opaque pixels skip the multiply and keep their colour.
                if (const int a = src[3]; a < 255)
                    for (int c = 0; c < 3; ++c)
                        value[c] = (float) ((src[c] * a + 0x7f) >> 8);
            }

            const auto column = columns[x];
            // When the column moves on to a new image pixel, the finished sum is stored and a
            // fresh one begun.
            if (column.first != current)
            {
                store (current);
                current = column.first;
                for (auto& v : sum)
                    v = 0.0f;
            }
            if (column.firstWeight >= 1.0f)
            {
                for (int c = 0; c < channels; ++c)
                    sum[c] += value[c];
            }
            else
            {
                // A straddling pixel is split: its first share closes the current image pixel and
                // the rest opens the next.
                for (int c = 0; c < channels; ++c)
                    sum[c] += value[c] * column.firstWeight;
                store (current);
                ++current;
                for (int c = 0; c < channels; ++c)
                    sum[c] = value[c] * (1.0f - column.firstWeight);
            }
        }
        store (current);
    }
}

void SkinImageWriter::addShrunk (const juce::uint8* src)
{
    const auto row = rows[(size_t) rowsAdded];
    // Image rows that lie wholly before this picture row's first one are complete, so they are
    // written out first.
    while (currentRow < row.first)
        flushRow();

    // Across first, into one image row; then that row into the image rows it falls on.
    std::fill (line.begin(), line.end(), 0.0f);
    if (image.hasAlphaChannel())
        shrinkAcross<4> (src, width, columns.data(), line.data());
    else
        shrinkAcross<3> (src, width, columns.data(), line.data());

    const auto share = row.firstWeight;
    if (share >= 1.0f)
    {
        for (size_t i = 0; i < line.size(); ++i)
            rowSum[i] += line[i];
    }
    else
    {
        for (size_t i = 0; i < line.size(); ++i)
        {
            rowSum[i] += line[i] * share;
            pending[i] += line[i] * (1.0f - share);
        }
        pendingWeight += 1.0f - share;
    }
    // rowWeight counts the picture rows in the current image row; pendingWeight counts those
    // already in the next one, taken over at the flush.
    rowWeight += share;
}

void SkinImageWriter::flushRow()
{
    auto* out = pixels.getLinePointer (currentRow);
    const auto stride = pixels.pixelStride;
    const auto rowScale = rowWeight > 0.0f ? 1.0f / rowWeight : 0.0f;
    // Sums are never negative: adding a half and truncating rounds them.
    const auto level = [] (float v, int limit) { return (juce::uint8) juce::jmin (limit, (int) (v + 0.5f)); };

    const int imageWidth = image.getWidth(); // not inlined: read once
    if (image.hasAlphaChannel())
    {
        for (int x = 0; x < imageWidth; ++x, out += stride)
        {
            // Dividing by the row and column weights turns the sums into averages. An image pixel
            // that received nothing has weight 0 and comes out as zero.
            const auto k = rowScale * columnScales[(size_t) x];
            const auto* sum = &rowSum[(size_t) x * 4];
            const auto a = level (sum[3] * k, 255);
            // Colour channels are capped at alpha so that the premultiplied pixel stays valid.
            reinterpret_cast<juce::PixelARGB*> (out)->setARGB (a, level (sum[0] * k, a), level (sum[1] * k, a), level (sum[2] * k, a));
        }
    }
    else
    {
        for (int x = 0; x < imageWidth; ++x, out += stride)
        {
            const auto k = rowScale * columnScales[(size_t) x];
            const auto* sum = &rowSum[(size_t) x * 3];
            reinterpret_cast<juce::PixelRGB*> (out)->setARGB (0, level (sum[0] * k, 255), level (sum[1] * k, 255), level (sum[2] * k, 255));
        }
    }

    // The next image row starts from pending, which already holds the straddling rows' shares of
    // it.
    std::swap (rowSum, pending);
    std::fill (pending.begin(), pending.end(), 0.0f);
    rowWeight = pendingWeight;
    pendingWeight = 0.0f;
    ++currentRow;
}

juce::Image SkinImageWriter::getImage()
{
    // A decode given up partway leaves rows missing, and so gives a null image.
    return rowsAdded == height ? image : juce::Image();
}
