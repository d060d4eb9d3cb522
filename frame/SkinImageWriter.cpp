#include "frame/SkinImageWriter.h"

#include <algorithm>

SkinImageWriter::SkinImageWriter (int w, int h, bool hasAlpha, SkinFiles::Shrink shrink)
    : width (w), height (h), shrunk (shrink.isShrinking()),
      // Every pixel is written: the image need not be cleared first.
      image (hasAlpha ? juce::Image::ARGB : juce::Image::RGB, shrink.apply (w), shrink.apply (h), false),
      pixels (image, juce::Image::BitmapData::writeOnly)
{
    if (! shrunk)
        return;

    columns = spansFor (width, image.getWidth(), shrink);
    rows = spansFor (height, image.getHeight(), shrink);
    columnWeights.assign ((size_t) image.getWidth() + 1, 0.0f);
    for (const auto& span : columns)
    {
        columnWeights[(size_t) span.first] += span.firstWeight;
        if (span.firstWeight < 1.0f)
            columnWeights[(size_t) span.first + 1] += 1.0f - span.firstWeight;
    }
    rowSum.assign ((size_t) image.getWidth() * 4 + 4, 0.0f);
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
        const auto weight = end <= boundary ? 1.0f : (float) (boundary - start) / (float) num;
        spans[(size_t) i] = { (int) juce::jmin (first, (juce::int64) imageSize - 1), weight };
    }
    return spans;
}

void SkinImageWriter::addRow (const juce::uint8* rgba)
{
    if (rowsAdded >= height)
        return;

    if (shrunk)
        addShrunk (rgba);
    else
        writeFullSize (rgba);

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

void SkinImageWriter::addShrunk (const juce::uint8* src)
{
    const auto row = rows[(size_t) rowsAdded];
    while (currentRow < row.first)
        flushRow();

    // Across first, into one image row; then that row into the image rows it falls on.
    std::fill (line.begin(), line.end(), 0.0f);
    const bool opaque = ! image.hasAlphaChannel();
    for (int x = 0; x < width; ++x, src += 4)
    {
        // Premultiplied as JUCE does it, so that a shrunk picture averages the full-size one.
        const int a = opaque ? 255 : src[3];
        const auto premultiply = [a] (int c) { return a == 255 ? (float) c : (float) ((c * a + 0x7f) >> 8); };
        const float premultiplied[4] = { premultiply (src[0]), premultiply (src[1]), premultiply (src[2]), (float) a };
        const auto column = columns[(size_t) x];
        auto* target = &line[(size_t) column.first * 4];
        if (column.firstWeight >= 1.0f)
        {
            for (size_t c = 0; c < 4; ++c)
                target[c] += premultiplied[c];
        }
        else
        {
            for (size_t c = 0; c < 4; ++c)
            {
                target[c] += premultiplied[c] * column.firstWeight;
                target[c + 4] += premultiplied[c] * (1.0f - column.firstWeight);
            }
        }
    }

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
    rowWeight += share;
}

void SkinImageWriter::flushRow()
{
    auto* line = pixels.getLinePointer (currentRow);
    const auto stride = pixels.pixelStride;
    const bool alpha = image.hasAlphaChannel();
    for (int x = 0; x < image.getWidth(); ++x, line += stride)
    {
        const auto weight = rowWeight * columnWeights[(size_t) x];
        const auto toLevel = weight > 0.0f ? 1.0f / weight : 0.0f;
        const auto* sum = &rowSum[(size_t) x * 4];
        // Sums are never negative: adding a half and truncating rounds them.
        const auto level = [&] (int c, int limit) { return (juce::uint8) juce::jmin (limit, (int) (sum[c] * toLevel + 0.5f)); };
        if (alpha)
        {
            const auto a = level (3, 255);
            reinterpret_cast<juce::PixelARGB*> (line)->setARGB (a, level (0, a), level (1, a), level (2, a));
        }
        else
        {
            reinterpret_cast<juce::PixelRGB*> (line)->setARGB (0, level (0, 255), level (1, 255), level (2, 255));
        }
    }

    std::swap (rowSum, pending);
    std::fill (pending.begin(), pending.end(), 0.0f);
    rowWeight = pendingWeight;
    pendingWeight = 0.0f;
    ++currentRow;
}

juce::Image SkinImageWriter::getImage()
{
    return rowsAdded == height ? image : juce::Image();
}
