/*
 * Checks SkinFiles' path and image rules. Skin names and image stems must resolve only to a plain
 * child of the given folder. loadImage decodes by content rather than extension, and decodes a
 * rewritten file anew once its modification time moves on. Devices, folders, text, missing files
 * and headers that declare huge sizes give null images. readImageSize is checked on its own,
 * reading dimensions from PNG and JPEG headers alone.
 */
#include <gtest/gtest.h>

#include "frame/SkinFiles.h"
#include "frame/SkinFixture.h"

namespace
{
TEST (SkinFiles, SkinNamesResolveOnlyToFoldersInsideTheSkinsFolder)
{
    // The skins folder need not exist: the result is built from the name alone, as
    // skins/<name>/skin.vexoskin.
    const juce::File skins ("/tmp/skins");
    EXPECT_EQ (SkinFiles::findSkinFile (skins, "default"), juce::File ("/tmp/skins/default/skin.vexoskin"));

    // Every name that is empty, a parent reference, absolute, or holds a separator of either kind
    // yields the empty File rather than a path outside skins; the failing name is printed with the
    // assertion.
    for (auto bad : { "", "..", "../x", "a/b", "/dev", "..\\x", "x/.." })
        EXPECT_EQ (SkinFiles::findSkinFile (skins, bad), juce::File()) << bad;

    // An empty skins folder yields no skin file, even for a valid name.
    EXPECT_EQ (SkinFiles::findSkinFile (juce::File(), "default"), juce::File());
}

TEST (SkinFiles, ImageStemsWithPathsNameNoFile)
{
    const juce::File folder ("/tmp/skins/default");
    // A stem maps to stem plus .jpg inside the folder, whatever format the file later holds.
    EXPECT_EQ (SkinFiles::imageFileIn (folder, "threshold"), folder.getChildFile ("threshold.jpg"));

    // Stems with separators of either kind, parent references, absolute paths or no text at all
    // give the empty File.
    for (auto bad : { "", "../../x", "/etc/passwd", "sub/knob", "..", "a\\b" })
        EXPECT_EQ (SkinFiles::imageFileIn (folder, bad), juce::File()) << bad;
}

TEST (SkinFiles, LoadsPngContentWhateverTheExtension)
{
    SkinFolder fixture;
    // Three frames of 6 × 4 pixels, written as PNG under the name knob.jpg, so the image is 6 ×
    // 12.
    const auto file = fixture.writeStrip ("knob", 6, 4, 3);

    const auto image = SkinFiles::loadImage (file);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 6);
    EXPECT_EQ (image.getHeight(), 12);
    // Row 9 lies in frame 2 (9 / 4 = 2), so its red level must be stripRed (2) = 25.
    EXPECT_EQ (image.getPixelAt (1, 9).getRed(), SkinFolder::stripRed (2));
}

TEST (SkinFiles, AReplacedFileIsDecodedAgain)
{
    SkinFolder fixture;
    // One frame, so 4 pixels high.
    const auto file = fixture.writeStrip ("knob", 6, 4, 1);
    ASSERT_EQ (SkinFiles::loadImage (file).getHeight(), 4);

    fixture.writeStrip ("knob", 6, 4, 2);
    // The new file is stamped 5 seconds ahead so that its modification time differs from the first
    // even if both writes fall within one tick of the filesystem clock; a height of 8 shows the
    // two-frame content was decoded.
    file.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (5));
    EXPECT_EQ (SkinFiles::loadImage (file).getHeight(), 8);
}

TEST (SkinFiles, DevicesFoldersAndTextGiveNullImages)
{
    SkinFolder fixture;
    auto text = fixture.folder.getChildFile ("text.jpg");
    text.replaceWithText ("not a picture");

    // A device with endless content, a folder, text named .jpg and a missing file each give a null
    // image.
    EXPECT_TRUE (SkinFiles::loadImage (juce::File ("/dev/zero")).isNull());
    EXPECT_TRUE (SkinFiles::loadImage (fixture.folder).isNull());
    EXPECT_TRUE (SkinFiles::loadImage (text).isNull());
    EXPECT_TRUE (SkinFiles::loadImage (fixture.folder.getChildFile ("missing.jpg")).isNull());
}

TEST (SkinFiles, HeadersDeclaringHugePicturesAreNotDecoded)
{
    // A PNG header claiming 65536 × 65536 pixels: a few bytes that would make the decoder
    // allocate 16 GB.
    SkinFolder fixture;
    juce::MemoryOutputStream png;
    const juce::uint8 head[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0, 1, 0, 0, 0, 1, 0, 0, 8, 6, 0, 0, 0 };
    png.write (head, sizeof (head));
    auto file = fixture.folder.getChildFile ("bomb.jpg");
    file.replaceWithData (png.getData(), png.getDataSize());

    int w = 0, h = 0;
    // The size comes from the header bytes alone, with no pixel data present.
    ASSERT_TRUE (SkinFiles::readImageSize (png.getData(), png.getDataSize(), w, h));
    EXPECT_EQ (w, 65536);
    EXPECT_EQ (h, 65536);
    // loadImage refuses the same bytes read from a file, so the declared size is checked before
    // any decoding.
    EXPECT_TRUE (SkinFiles::loadImage (file).isNull());
}

TEST (SkinFiles, ReadsJpegFrameHeaderSize)
{
    juce::Image picture (juce::Image::RGB, 37, 21, true);
    juce::MemoryOutputStream jpeg;
    // An all-black 37 × 21 JPEG from JUCE's encoder, whose size is read back from its frame
    // header.
    ASSERT_TRUE (juce::JPEGImageFormat().writeImageToStream (picture, jpeg));

    int w = 0, h = 0;
    ASSERT_TRUE (SkinFiles::readImageSize (jpeg.getData(), jpeg.getDataSize(), w, h));
    EXPECT_EQ (w, 37);
    EXPECT_EQ (h, 21);

    // Cut before the frame header: no size.
    EXPECT_FALSE (SkinFiles::readImageSize (jpeg.getData(), 4, w, h));
}
}
