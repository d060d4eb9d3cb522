#pragma once

#include "frame/SkinFiles.h"

#include <vector>

/** Takes a decoded picture's rows, top to bottom, as 8-bit RGBA with straight alpha, and
    writes them into a JUCE image with premultiplied alpha, as JUCE's own decoders lay it
    out. Shrunk, each pixel of the image is the area average of the picture's pixels it
    covers (premultiplied, so that transparent pixels lend no colour); a row of the image
    never mixes rows that the shrink's frame boundaries keep apart. One row of the picture
    is held at a time, never the whole picture at full size. */
class SkinImageWriter
{
public:
    SkinImageWriter (int width, int height, bool hasAlpha, SkinFiles::Shrink shrink);

    /** Width × 4 bytes: the next row of the picture. */
    void addRow (const juce::uint8* rgba);

    /** The image, once every row was added; null before. */
    juce::Image getImage();

    struct Span
    {
        int first;           // the first image pixel a picture pixel falls on
        float firstWeight;   // its share in that pixel; the rest goes to the next one
    };

private:
    static std::vector<Span> spansFor (int pictureSize, int imageSize, SkinFiles::Shrink shrink);
    void writeFullSize (const juce::uint8* rgba);
    void addShrunk (const juce::uint8* rgba);
    void flushRow();

    const int width, height;
    const bool shrunk;
    int rowsAdded = 0;
    juce::Image image;
    juce::Image::BitmapData pixels;

    // Shrinking only.
    std::vector<Span> columns, rows;
    std::vector<float> columnScales;         // per image column: 1 / the picture's share in it
    std::vector<float> line;                 // one picture row shrunk across, premultiplied
    std::vector<float> rowSum, pending;      // premultiplied sums of the current and next image row
    float rowWeight = 0.0f, pendingWeight = 0.0f;
    int currentRow = 0;
};
