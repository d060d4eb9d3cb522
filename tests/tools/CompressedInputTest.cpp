// FLAC and Ogg Vorbis input as etork-render reads it: what the decoder decodes, and a
// clear refusal of a file that ends before the length it states.
#include "AudioFiles.h"
#include "DemoSignal.h"
#include "frame/TemporaryDataFolders.h"

#include <gtest/gtest.h>

#include <ogg/ogg.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace
{
    using Bytes = juce::MemoryBlock;

    constexpr int frames = 9600; // 0.2 s at 48 kHz: a few FLAC frames, a few Ogg pages

    /** FLAC: the total in STREAMINFO (36 bits from byte 21 of the file) set to `total`. */
    Bytes withFlacLength (Bytes b, juce::uint64 total)
    {
        auto* p = static_cast<juce::uint8*> (b.getData());
        p[21] = (juce::uint8) ((p[21] & 0xf0) | ((total >> 32) & 0x0f));
        for (int i = 0; i < 4; ++i)
            p[22 + i] = (juce::uint8) (total >> (24 - 8 * i));
        return b;
    }

    /** FLAC: STREAMINFO's bits per sample (5 bits from the last of byte 20) set to `bits`. */
    Bytes withFlacBits (Bytes b, int bits)
    {
        auto* p = static_cast<juce::uint8*> (b.getData());
        p[20] = (juce::uint8) ((p[20] & 0xfe) | ((bits - 1) >> 4));
        p[21] = (juce::uint8) ((p[21] & 0x0f) | (((bits - 1) & 0x0f) << 4));
        return b;
    }

    /** FLAC: STREAMINFO's sample rate (20 bits from byte 18) set to `rate`. */
    Bytes withFlacRate (Bytes b, int rate)
    {
        auto* p = static_cast<juce::uint8*> (b.getData());
        p[18] = (juce::uint8) (rate >> 12);
        p[19] = (juce::uint8) (rate >> 4);
        p[20] = (juce::uint8) ((p[20] & 0x0f) | ((rate & 0x0f) << 4));
        return b;
    }

    /** Ogg: where the last page begins. */
    size_t lastOggPage (const Bytes& b)
    {
        size_t last = 0;
        for (size_t at = 0; at + 4 <= b.getSize(); ++at)
            if (std::memcmp (static_cast<const char*> (b.getData()) + at, "OggS", 4) == 0)
                last = at;
        return last;
    }

    /** Ogg: the last page's checksum made again, once it has been changed. */
    Bytes resealed (Bytes b)
    {
        auto* header = static_cast<unsigned char*> (b.getData()) + lastOggPage (b);
        ogg_page page {};
        page.header = header;
        page.header_len = 27 + header[26];
        page.body = header + page.header_len;
        page.body_len = (long) (static_cast<unsigned char*> (b.getData()) + b.getSize() - page.body);
        ogg_page_checksum_set (&page);
        return b;
    }

    /** Ogg: the last page's granule position (its end, in frames) set to `total`. */
    Bytes withOggLength (Bytes b, juce::uint64 total)
    {
        auto* header = static_cast<unsigned char*> (b.getData()) + lastOggPage (b);
        for (int i = 0; i < 8; ++i)
            header[6 + i] = (unsigned char) (total >> (8 * i));
        return resealed (b);
    }

    /** Ogg: the last page without its end-of-stream flag, as some writers leave it. */
    Bytes withoutEndOfStream (Bytes b)
    {
        static_cast<unsigned char*> (b.getData())[lastOggPage (b) + 5] &= ~0x04;
        return resealed (b);
    }

    /** Ogg: the last packet made to go on past the last page (its last lacing value 255,
        the bytes it then claims added), as a file ends that was cut where a page ends, inside
        a packet. */
    Bytes endingInsideAPacket (Bytes b)
    {
        const auto at = lastOggPage (b);
        auto* header = static_cast<unsigned char*> (b.getData()) + at;
        const auto added = (size_t) (255 - header[27 + header[26] - 1]);
        header[27 + header[26] - 1] = 255;
        header[5] &= ~0x04;
        b.ensureSize (b.getSize() + added, true);
        return resealed (b);
    }

    /** An Ogg Vorbis stream of the demo signal, in memory. */
    Bytes oggOf (double rate, double seconds)
    {
        juce::MemoryBlock bytes;
        {
            juce::OggVorbisAudioFormat format;
            std::unique_ptr<juce::AudioFormatWriter> writer (
                format.createWriterFor (new juce::MemoryOutputStream (bytes, false), rate, 2, 32, {}, 6));
            const auto signal = makeDemoSignal (rate, 2, seconds);
            writer->writeFromAudioSampleBuffer (signal, 0, signal.getNumSamples());
        }
        return bytes;
    }

    Bytes oggAt (double rate) { return oggOf (rate, 0.1); }

    /** An Ogg Vorbis stream of 2400 frames, whose audio fits in one page. */
    Bytes oggInOnePage (const Bytes&)
    {
        const auto b = oggOf (48000.0, 0.05);
        int audioPages = 0;
        for (size_t at = 0; at + 14 <= b.getSize(); ++at)
            if (const auto* p = static_cast<const unsigned char*> (b.getData()) + at; std::memcmp (p, "OggS", 4) == 0)
                audioPages += ! std::all_of (p + 6, p + 14, [] (unsigned char c) { return c == 0; });
        EXPECT_EQ (audioPages, 1) << "the fixture's audio does not fit in one page";
        return b;
    }

    Bytes followedBy (Bytes b, const Bytes& more)
    {
        b.append (more.getData(), more.getSize());
        return b;
    }

    Bytes firstHalf (const Bytes& b)
    {
        return { b.getData(), b.getSize() / 2 };
    }

    struct InputCase
    {
        const char* name;
        const char* extension;
        std::function<Bytes (const Bytes&)> craft;
        const char* errorPart; // of the message, or empty when the file reads whole
        // A stream the file chains before the crafted one (from the intact one): its samples,
        // as it reads alone, come first. Not set: none.
        std::function<Bytes (const Bytes&)> before = {};
    };

    void PrintTo (const InputCase& c, std::ostream* os) { *os << c.name; }

    class CompressedInput : public ::testing::TestWithParam<InputCase>
    {
    protected:
        TemporaryDataFolders folders;
    };
}

TEST_P (CompressedInput, GivesWhatTheDecoderDecodesOrSaysWhereItEnds)
{
    const auto& c = GetParam();
    const auto intact = folders.root().getChildFile (juce::String ("intact") + c.extension);
    ASSERT_EQ (AudioFiles::write (intact, makeDemoSignal (48000.0, 2, frames / 48000.0), 48000.0), "");
    Bytes bytes;
    ASSERT_TRUE (intact.loadFileAsData (bytes));
    AudioFiles::Audio whole;
    ASSERT_EQ (AudioFiles::read (intact, whole), "");
    ASSERT_EQ (whole.samples.getNumSamples(), frames);

    juce::AudioBuffer<float> expected (2, 0);
    Bytes made;
    if (c.before)
    {
        const auto first = folders.root().getChildFile (juce::String ("first") + c.extension);
        made = c.before (bytes);
        AudioFiles::Audio alone;
        ASSERT_TRUE (first.replaceWithData (made.getData(), made.getSize()));
        ASSERT_EQ (AudioFiles::read (first, alone), "");
        expected = alone.samples;
    }
    const auto crafted = folders.root().getChildFile (juce::String (c.name) + c.extension);
    const auto crafting = c.craft (bytes);
    made.append (crafting.getData(), crafting.getSize());
    ASSERT_TRUE (crafted.replaceWithData (made.getData(), made.getSize()));
    AudioFiles::Audio audio;
    const auto error = AudioFiles::read (crafted, audio);

    if (*c.errorPart != 0)
    {
        EXPECT_TRUE (error.startsWith ("cannot read input \"" + crafted.getFullPathName() + "\": the file is damaged: ")) << error;
        EXPECT_TRUE (error.contains (c.errorPart)) << error;
        EXPECT_EQ (audio.samples.getNumSamples(), 0);
        return;
    }
    ASSERT_EQ (error, "");
    const int first = expected.getNumSamples();
    ASSERT_EQ (audio.samples.getNumSamples(), first + frames);
    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_TRUE (std::equal (audio.samples.getReadPointer (ch), audio.samples.getReadPointer (ch) + first,
                                 expected.getReadPointer (ch)));
        EXPECT_TRUE (std::equal (audio.samples.getReadPointer (ch, first), audio.samples.getReadPointer (ch, first) + frames,
                                 whole.samples.getReadPointer (ch)));
    }
}

INSTANTIATE_TEST_SUITE_P (
    Files, CompressedInput,
    ::testing::Values (
        InputCase { "flacClaimsTenTimesItsLength", ".flac", [] (const Bytes& b) { return withFlacLength (b, 10 * frames); },
                    "its header claims 96000 frames, but only 9600 decode" },
        InputCase { "flacCutInHalf", ".flac", firstHalf, "its header claims 9600 frames, but only " },
        InputCase { "flacLengthLeftOpen", ".flac", [] (const Bytes& b) { return withFlacLength (b, 0); }, "" },
        InputCase { "oggClaimsTenTimesItsLength", ".ogg", [] (const Bytes& b) { return withOggLength (b, 10 * frames); },
                    "its last page claims 96000 frames, but only 9600 decode" },
        InputCase { "oggCutInHalf", ".ogg", firstHalf, "it ends inside a page: the file was cut short" },
        InputCase { "oggAsWritten", ".ogg", [] (const Bytes& b) { return b; }, "" },
        InputCase { "flacHeaderGivesFewerBits", ".flac", [] (const Bytes& b) { return withFlacBits (b, 16); },
                    "its header gives 16-bit samples, but its frames hold 24-bit ones" },
        InputCase { "flacHeaderGivesMoreBits", ".flac", [] (const Bytes& b) { return withFlacBits (b, 32); },
                    "its header gives 32-bit samples, but its frames hold 24-bit ones" },
        InputCase { "flacHeaderGivesAnotherRate", ".flac", [] (const Bytes& b) { return withFlacRate (b, 44100); },
                    "its header gives 44100 Hz, but its frames are at 48000 Hz" },
        InputCase { "oggChainChangesItsRate", ".ogg", [] (const Bytes& b) { return followedBy (b, oggAt (22050.0)); },
                    "its sample rate changes after 9600 frames" },
        InputCase { "oggEndsInsideAPacket", ".ogg", endingInsideAPacket, "it ends inside a packet: the file was cut short" },
        InputCase { "oggChainFromAStreamInOnePage", ".ogg", [] (const Bytes& b) { return b; }, "", oggInOnePage },
        InputCase { "oggChainFromAStreamInOnePageChangesItsRate", ".ogg", [] (const Bytes&) { return oggAt (22050.0); },
                    "its sample rate changes after 2400 frames", oggInOnePage },
        InputCase { "oggJoinedToItself", ".ogg", [] (const Bytes& b) { return followedBy (b, b); },
                    "two of its chained streams have the same serial number" },
        InputCase { "oggWithoutAnEndOfStreamFlag", ".ogg", withoutEndOfStream, "" },
        InputCase { "oggFollowedByOtherBytes", ".ogg",
                    [] (const Bytes& b)
                    {
                        const auto text = juce::String::repeatedString ("not a page, ", 6000);
                        return followedBy (b, Bytes (text.toRawUTF8(), text.getNumBytesAsUTF8()));
                    },
                    "" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (CompressedInputSamples, AreTheFloatsJucesReadersMake)
{
    // Renders of FLAC and Ogg files sound as they did when JUCE's readers read them.
    TemporaryDataFolders folders;
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    for (const juce::String extension : { ".flac", ".ogg" })
        for (const int channels : { 1, 2 })
        {
            const auto file = folders.root().getChildFile (juce::String (channels) + extension);
            ASSERT_EQ (AudioFiles::write (file, makeDemoSignal (48000.0, channels, 40000 / 48000.0), 48000.0), "");
            AudioFiles::Audio ours;
            ASSERT_EQ (AudioFiles::read (file, ours), "") << file.getFileName();

            std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
            ASSERT_NE (reader, nullptr);
            ASSERT_EQ (reader->lengthInSamples, ours.samples.getNumSamples()) << file.getFileName();
            juce::AudioBuffer<float> theirs (channels, ours.samples.getNumSamples());
            ASSERT_TRUE (reader->read (&theirs, 0, theirs.getNumSamples(), 0, true, true));
            for (int ch = 0; ch < channels; ++ch)
                EXPECT_TRUE (std::equal (theirs.getReadPointer (ch), theirs.getReadPointer (ch) + theirs.getNumSamples(),
                                         ours.samples.getReadPointer (ch)))
                    << file.getFileName() << ", channel " << ch;
        }
}
