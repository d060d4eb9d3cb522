// WAV input as etork-render reads it: forms JUCE's reader got wrong, and headers that lie.
#include "AudioFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
    using Bytes = std::vector<juce::uint8>;

    // Appends the low `size` bytes of `value`, least significant first, so the output is
    // little-endian on any host. For example, 0x1234 with size 2 gives 0x34 then 0x12, and a
    // negative value cast to uint64 gives its two's complement bytes, so -1 with size 2 gives 0xff
    // 0xff.
    void put (Bytes& b, juce::uint64 value, int size)
    {
        for (int i = 0; i < size; ++i)
            b.push_back ((juce::uint8) (value >> (8 * i)));
    }

    // Appends exactly four characters of `id` with no terminator, so `id` must have at least four.
    void put (Bytes& b, const char* id) { b.insert (b.end(), id, id + 4); }

    /** The format a test file declares. */
    struct Format
    {
        // Test cases fill this struct by position, as in { 1, 1, 12 } or { 0xfffe, 1, 32, 1, 24 },
        // so the order tag, channels, bits, subformat, validBits must not change.
        int tag = 1;            // 1 integer, 3 floating point, 0xfffe extensible
        int channels = 1;
        int bits = 16;
        int subformat = 1;      // extensible only: 1 integer, 3 floating point, else unknown
        int validBits = 0;      // extensible only
    };

    // Builds a "fmt " chunk at a fixed 48000 Hz. Byte rate and block alignment come from whole
    // bytes per sample, so 12 bits mono gives a block of 2 and a byte rate of 96000, and 20 bits
    // stereo gives a block of 6.
    Bytes formatChunk (const Format& f)
    {
        Bytes b;
        const bool extensible = f.tag == 0xfffe;
        // Rounds bits up to whole bytes: 7 gives 1, 12 gives 2, 20 gives 3, 40 gives 5.
        const int container = (f.bits + 7) / 8;
        put (b, "fmt ");
        // The extensible size 40 is the 16 common bytes, plus the 2-byte extension size, plus the
        // 22 bytes of extension.
        put (b, extensible ? 40 : 16, 4);
        put (b, (juce::uint64) f.tag, 2);
        put (b, (juce::uint64) f.channels, 2);
        put (b, 48000, 4);
        put (b, (juce::uint64) (48000 * f.channels * container), 4);
        put (b, (juce::uint64) (f.channels * container), 2);
        put (b, (juce::uint64) f.bits, 2);
        if (extensible)
        {
            // The 22 bytes are 2 for the valid bits, 4 for the channel mask and 16 for the GUID.
            put (b, 22, 2);
            put (b, (juce::uint64) f.validBits, 2);
            put (b, f.channels == 1 ? 4 : 3, 4);
            // Only the first byte varies, carrying the subformat; the other 15 bytes are the same
            // for every test file.
            const juce::uint8 guid[] = { (juce::uint8) f.subformat, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71 };
            b.insert (b.end(), guid, guid + 16);
        }
        return b;
    }

    /** A RIFF WAVE file of the given chunks, with a RIFF size that tells the truth. */
    Bytes riff (std::initializer_list<Bytes> chunks)
    {
        // The RIFF size counts "WAVE" plus every chunk. A plain "fmt " chunk (24 bytes) plus a
        // 16-byte "data" chunk (24 bytes) gives a body of 48, a RIFF size of 52 and a 60-byte
        // file.
        Bytes body;
        for (const auto& c : chunks)
            body.insert (body.end(), c.begin(), c.end());
        Bytes b;
        put (b, "RIFF");
        put (b, 4 + body.size(), 4);
        put (b, "WAVE");
        b.insert (b.end(), body.begin(), body.end());
        return b;
    }

    /** A chunk holding the bytes, claiming `claimed` bytes (its true size when negative). */
    Bytes chunk (const char* id, const Bytes& data, juce::int64 claimed = -1)
    {
        Bytes b;
        put (b, id);
        // With `claimed` given, the header lies about the size while only `data` actually follows.
        put (b, claimed < 0 ? data.size() : (juce::uint64) claimed, 4);
        b.insert (b.end(), data.begin(), data.end());
        // A pad byte keeps an odd-sized chunk word-aligned. It is added only when the size is
        // true; a false claim leaves the bytes unpadded, exactly as given.
        if (data.size() % 2 != 0 && claimed < 0)
            b.push_back (0);
        return b;
    }

    // Each value becomes `size` little-endian bytes in two's complement, so -0x8000 with size 2
    // gives 0x00 0x80.
    Bytes littleEndian (std::initializer_list<juce::int64> values, int size)
    {
        Bytes b;
        for (auto v : values)
            put (b, (juce::uint64) v, size);
        return b;
    }

    Bytes doubles (std::initializer_list<double> values)
    {
        Bytes b;
        for (auto v : values)
        {
            juce::uint64 word = 0;
            // Copies the double's bit pattern into an integer, so that `put` can write it low byte
            // first.
            std::memcpy (&word, &v, sizeof (v));
            put (b, word, 8);
        }
        return b;
    }

    class WavInput : public ::testing::Test
    {
    protected:
        // Writes the bytes to the temporary file, then reads them back through AudioFiles::read.
        // It returns that call's message, where an empty one means the file was read. EXPECT
        // rather than ASSERT is used because ASSERT cannot return from a function that returns a
        // value.
        juce::String read (const Bytes& bytes, AudioFiles::Audio& audio)
        {
            EXPECT_TRUE (file.getFile().replaceWithData (bytes.data(), bytes.size()));
            return AudioFiles::read (file.getFile(), audio);
        }

        // The same file is rewritten by each call to `read`, so a test may read several files in
        // turn.
        juce::TemporaryFile file { ".wav" };
    };

    struct SampleCase
    {
        const char* name;
        Format format;
        Bytes data;
        // Entry i belongs to channel i % channels of frame i / channels.
        std::vector<float> expected;   // interleaved
    };

    void PrintTo (const SampleCase& c, std::ostream* os) { *os << c.name; }

    class WavSamples : public WavInput, public ::testing::WithParamInterface<SampleCase> {};
}

TEST_P (WavSamples, AreReadAsTheirFormatDefines)
{
    const auto& c = GetParam();
    AudioFiles::Audio audio;
    ASSERT_EQ (read (riff ({ formatChunk (c.format), chunk ("data", c.data) }), audio), "");
    EXPECT_EQ (audio.sampleRate, 48000.0);
    ASSERT_EQ (audio.samples.getNumChannels(), c.format.channels);
    // The frame count times the channel count must equal the expected length. For example,
    // twentyBitsIn24 has two values in stereo, which is one frame.
    ASSERT_EQ ((size_t) audio.samples.getNumSamples() * (size_t) c.format.channels, c.expected.size());
    // For example, twelveBitsIn16 gives 0x4000 / 32768 = 0.5 and 0x7ff0 / 32768 = 2047/2048.
    // sevenBitsIn8 is unsigned around 128, so 0xc0 gives (192 - 128) / 128 = 0.5. twentyBitsIn24
    // gives -0x200000 / 0x800000 = -0.25.
    for (size_t i = 0; i < c.expected.size(); ++i)
        EXPECT_NEAR (audio.samples.getSample ((int) i % c.format.channels, (int) i / c.format.channels), c.expected[i], 1.0e-6f)
            << "sample " << i;
}

// Fewer significant bits than the container fill its high bits; the low ones are zero.
INSTANTIATE_TEST_SUITE_P (Forms, WavSamples, ::testing::Values (
    SampleCase { "twelveBitsIn16", { 1, 1, 12 }, littleEndian ({ 0x4000, -0x8000, 0x7ff0 }, 2), { 0.5f, -1.0f, 2047.0f / 2048.0f } },
    SampleCase { "twentyBitsIn24", { 1, 2, 20 }, littleEndian ({ -0x200000, 0x100000 }, 3), { -0.25f, 0.125f } },
    SampleCase { "sevenBitsIn8", { 1, 1, 7 }, littleEndian ({ 0xc0, 0x40, 0x80 }, 1), { 0.5f, -0.5f, 0.0f } },
    SampleCase { "float64", { 3, 2, 64 }, doubles ({ 0.25, -1.5, 1.0e-3, 0.0 }), { 0.25f, -1.5f, 1.0e-3f, 0.0f } },
    SampleCase { "extensibleFloat64", { 0xfffe, 1, 64, 3 }, doubles ({ -0.75 }), { -0.75f } },
    SampleCase { "extensible24In32", { 0xfffe, 1, 32, 1, 24 }, littleEndian ({ 0x40000000 }, 4), { 0.5f } }),
    [] (const auto& info) { return std::string (info.param.name); });

// The forms JUCE's reader always read give the same floats as before, to the bit.
TEST_F (WavInput, CommonFormsReadAsJucesReaderReadThem)
{
    // Each set holds zero, one step either side, a value in between and both extremes. 8-bit
    // samples are unsigned, so 128 is their zero.
    const Bytes samples16 = littleEndian ({ 0, 1, -1, 12345, -32768, 32767 }, 2);
    const Bytes samples24 = littleEndian ({ 0, 1, -1, 1234567, -0x800000, 0x7fffff }, 3);
    // -0x7fffffffLL - 1 spells the smallest 32-bit value without overflowing a literal.
    const Bytes samples32 = littleEndian ({ 0, 1, -1, 123456789, -0x7fffffffLL - 1, 0x7fffffff }, 4);
    const Bytes samples8 = littleEndian ({ 0, 1, 127, 128, 129, 255 }, 1);
    // The floats include a tiny value and values outside -1 to 1, which must pass through
    // unchanged.
    Bytes floats;
    for (float v : { 0.0f, -0.5f, 1.0e-30f, 3.0f, -1.0f, 0.7f })
    {
        juce::uint32 word = 0;
        std::memcpy (&word, &v, 4);
        put (floats, word, 4);
    }

    // The last form is extensible 24-bit integer with 24 valid bits, and it reuses the plain
    // 24-bit samples.
    const std::pair<Format, Bytes> forms[] = {
        { { 1, 2, 16 }, samples16 }, { { 1, 2, 24 }, samples24 }, { { 1, 2, 32 }, samples32 },
        { { 1, 1, 8 }, samples8 }, { { 3, 2, 32 }, floats }, { { 0xfffe, 2, 24, 1, 24 }, samples24 }
    };
    for (const auto& [format, data] : forms)
    {
        const auto bytes = riff ({ formatChunk (format), chunk ("data", data) });
        AudioFiles::Audio ours;
        ASSERT_EQ (read (bytes, ours), "") << format.bits;

        juce::WavAudioFormat wav;
        // The memory stream does not copy `bytes`, so `bytes` must outlive the reader.
        std::unique_ptr<juce::AudioFormatReader> juces (wav.createReaderFor (new juce::MemoryInputStream (bytes.data(), bytes.size(), false), true));
        ASSERT_NE (juces, nullptr);
        // The lengths must agree before samples are compared, or the loop below would read past
        // the end of one buffer.
        ASSERT_EQ (juces->lengthInSamples, ours.samples.getNumSamples());
        juce::AudioBuffer<float> theirs (format.channels, ours.samples.getNumSamples());
        ASSERT_TRUE (juces->read (&theirs, 0, theirs.getNumSamples(), 0, true, true));
        for (int ch = 0; ch < format.channels; ++ch)
            for (int i = 0; i < theirs.getNumSamples(); ++i)
                EXPECT_EQ (ours.samples.getSample (ch, i), theirs.getSample (ch, i)) << format.bits << " bits, sample " << i;
    }
}

namespace
{
    struct RefusedCase
    {
        const char* name;
        Bytes file;
        // It need only appear somewhere in the message; the common prefix is checked separately.
        const char* messagePart;
    };

    void PrintTo (const RefusedCase& c, std::ostream* os) { *os << c.name; }

    class WavRefused : public WavInput, public ::testing::WithParamInterface<RefusedCase> {};

    // Eight 16-bit values make 16 bytes, which is 8 frames of the default 16-bit mono format.
    const Bytes someSamples = littleEndian ({ 1, 2, 3, 4, 5, 6, 7, 8 }, 2);

    // Drops the last `bytesOff` bytes, so the RIFF and chunk headers claim more than follows. With
    // 3 off, "data" claims 16 bytes and 13 remain. `bytesOff` must not exceed the size.
    Bytes cut (Bytes b, size_t bytesOff)
    {
        b.resize (b.size() - bytesOff);
        return b;
    }
}

TEST_P (WavRefused, SaysWhy)
{
    AudioFiles::Audio audio;
    const auto error = read (GetParam().file, audio);
    // Every refusal names the file in quotes before its reason.
    EXPECT_TRUE (error.startsWith ("cannot read input \"" + file.getFile().getFullPathName() + "\": ")) << error;
    EXPECT_TRUE (error.contains (GetParam().messagePart)) << error;
    // A refused file yields no samples at all, not a partial read.
    EXPECT_EQ (audio.samples.getNumSamples(), 0);
}

INSTANTIATE_TEST_SUITE_P (Files, WavRefused, ::testing::Values (
    RefusedCase { "dataClaimsFourGigabytes", riff ({ formatChunk ({ 3, 2, 32 }), chunk ("data", someSamples, 0xffffffff) }),
                  "the file is damaged: its \"data\" chunk claims 4294967295 bytes, but only 16 follow its header" },
    RefusedCase { "dataClaimsTenTimesItsFrames", riff ({ formatChunk ({}), chunk ("data", someSamples, 160) }),
                  "\"data\" chunk claims 160 bytes, but only 16 follow" },
    RefusedCase { "cutInsideItsData", cut (riff ({ formatChunk ({}), chunk ("data", someSamples) }), 3),
                  "\"data\" chunk claims 16 bytes, but only 13 follow" },
    RefusedCase { "metadataClaimsMoreThanTheFile", riff ({ formatChunk ({}), chunk ("LIST", { 'I', 'N', 'F', 'O' }, 0x7ffffff0), chunk ("data", someSamples) }),
                  "its \"LIST\" chunk claims 2147483632 bytes" },
    RefusedCase { "noData", riff ({ formatChunk ({}) }), "the file is damaged: it has no \"data\" chunk" },
    RefusedCase { "noFormat", riff ({ chunk ("data", someSamples) }), "its samples come before their format" },
    RefusedCase { "formatTooShort", riff ({ chunk ("fmt ", { 1, 0, 1, 0 }), chunk ("data", someSamples) }), "its \"fmt \" chunk is too short" },
    RefusedCase { "noChannels", riff ({ formatChunk ({ 1, 0, 16 }), chunk ("data", someSamples) }), "no channels" },
    RefusedCase { "float16", riff ({ formatChunk ({ 3, 1, 16 }), chunk ("data", someSamples) }),
                  "its samples are 16-bit floating point; floating-point samples of 32 or 64 bits are read" },
    RefusedCase { "integer40", riff ({ formatChunk ({ 1, 1, 40 }), chunk ("data", someSamples) }),
                  "its samples are 40-bit integers; integer samples of 1 to 32 bits are read" },
    RefusedCase { "compressed", riff ({ formatChunk ({ 2, 1, 4 }), chunk ("data", someSamples) }),
                  "neither integers nor floating point" },
    RefusedCase { "extensibleUnknown", riff ({ formatChunk ({ 0xfffe, 1, 16, 7 }), chunk ("data", someSamples) }),
                  "neither integers nor floating point" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (WavInput, Rf64DataSizeComesFromItsDs64Chunk)
{
    // Builds an RF64 file whose RIFF size and "data" size both read 0xffffffff, so the true sizes
    // can come only from the ds64 chunk.
    auto rf64 = [] (juce::uint64 dataSize)
    {
        Bytes ds64;
        put (ds64, 0, 8);   // the RIFF size, once the file is whole
        put (ds64, dataSize, 8);
        // The 12 zero bytes are an 8-byte count and a 4-byte table length.
        put (ds64, 0, 12);  // frame count, table length
        Bytes b;
        put (b, "RF64");
        put (b, 0xffffffff, 4);
        put (b, "WAVE");
        for (const auto& c : { chunk ("ds64", ds64), formatChunk ({}), chunk ("data", someSamples, 0xffffffff) })
            b.insert (b.end(), c.begin(), c.end());
        // Byte 20 is where the ds64 body starts: 4 bytes "RF64", 4 of size, 4 of "WAVE", then the
        // ds64 id and size. This patches the ds64 body's first field with the whole file's size
        // minus 8.
        for (int i = 0; i < 8; ++i)
            b[20 + (size_t) i] = (juce::uint8) ((b.size() - 8) >> (8 * i));
        return b;
    };

    AudioFiles::Audio audio;
    // A ds64 data size of 16 gives 8 frames of 16-bit mono.
    ASSERT_EQ (read (rf64 (someSamples.size()), audio), "");
    EXPECT_EQ (audio.samples.getNumSamples(), 8);
    // Frame 7 holds the value 8, so a non-zero value there shows the last frame was read.
    EXPECT_NE (audio.samples.getSample (0, 7), 0.0f);

    // 1 << 40 is 1099511627776 bytes, far beyond the 16 that follow, so the file is refused with
    // the 64-bit size quoted in the message.
    EXPECT_TRUE (read (rf64 (1ull << 40), audio).contains ("\"data\" chunk claims 1099511627776 bytes"));
}
