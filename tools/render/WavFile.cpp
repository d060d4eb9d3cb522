/*
 * Checks a RIFF or RF64 WAVE header chunk by chunk and turns its interleaved little-endian samples
 * into float buffers. readLayout walks the chunks from byte 12 and refuses any chunk whose claimed
 * size runs past the stream. It reads the format chunk into a Layout through readFormat and stops
 * at the data chunk, recording where its frames start and how many whole frames it holds.
 * FrameReader takes that Layout and reads blocks from a stream the caller has put at dataOffset,
 * converting one channel at a time out of its own interleaved buffer.
 */
#include "WavFile.h"

#include <algorithm>
#include <cstring>

namespace
{
    using Layout = WavFile::Layout;

    // WAVE_FORMAT_EXTENSIBLE names its sample format by a GUID, here as the file's bytes.
    constexpr juce::uint8 pcmGuid[16] = { 1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71 };
    constexpr juce::uint8 floatGuid[16] = { 3, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71 };
    // readFormat compares all 16 bytes against each of these tables; a GUID that matches none of
    // them leaves the tag 0, and the format is refused.
    constexpr juce::uint8 ambisonicPcmGuid[16] = { 1, 0, 0, 0, 0x21, 0x07, 0xd3, 0x11, 0x86, 0x44, 0xc8, 0xc1, 0xca, 0, 0, 0 };

    // An extensible chunk's GUID is mapped onto pcmTag or floatTag, so the checks after it only
    // deal with these two tags.
    constexpr int pcmTag = 1, floatTag = 3, extensibleTag = 0xfffe;

    // Chunk IDs are four bytes with no terminator, so exactly four bytes are compared.
    bool isChunk (const char* id, const char* name)
    {
        return std::memcmp (id, name, 4) == 0;
    }

    juce::String damaged (const juce::String& why)
    {
        return "the file is damaged: " + why;
    }

    /** The sample format of a format chunk; an error message, or empty. */
    juce::String readFormat (juce::InputStream& in, juce::uint64 chunkSize, Layout& layout)
    {
        // The basic fields below take 16 bytes; a shorter chunk would have them read from whatever
        // follows it.
        if (chunkSize < 16)
            return damaged ("its \"fmt \" chunk is too short");

        // Each field is cast to unsigned because readShort is signed: without the cast, 0xfffe
        // would come out negative and never equal extensibleTag.
        auto tag = (int) (juce::uint16) in.readShort();
        layout.channels = (int) (juce::uint16) in.readShort();
        layout.sampleRate = (double) (juce::uint32) in.readInt();
        // These six bytes are the 4-byte byte rate and the 2-byte block align.
        in.skipNextBytes (6);   // bytes per second and per frame: both follow from the rest
        const auto bits = (int) (juce::uint16) in.readShort();

        if (tag == extensibleTag)
        {
            // 16 basic bytes, 8 skipped and a 16-byte GUID end at byte 40 of the chunk.
            if (chunkSize < 40)
                return damaged ("its extensible \"fmt \" chunk is too short");
            in.skipNextBytes (8);   // extension size, significant bits, speaker positions
            juce::uint8 guid[16] = {};
            in.read (guid, 16);
            tag = std::memcmp (guid, floatGuid, 16) == 0 ? floatTag
                : std::memcmp (guid, pcmGuid, 16) == 0 || std::memcmp (guid, ambisonicPcmGuid, 16) == 0 ? pcmTag
                : 0;
        }

        // Zero channels would make the frame size zero, and readLayout divides by it; zero bits
        // would give containers of no bytes.
        if (layout.channels == 0 || bits == 0)
            return damaged ("its \"fmt \" chunk gives no channels or no sample size");

        // Integer samples of fewer bits fill whole bytes, their significant bits first.
        layout.bytesPerSample = (bits + 7) / 8;
        // bytesPerSample rounds up: 12 bits give (12 + 7) / 8 = 2 bytes and 20 bits give 3, so 1
        // to 32 bits land in containers of 1 to 4 bytes, the cases FrameReader::read switches on.
        if (tag == pcmTag)
        {
            if (bits > 32)
                return "its samples are " + juce::String (bits) + "-bit integers; integer samples of 1 to 32 bits are read";
            layout.samples = Layout::Samples::integer;
        }
        else if (tag == floatTag)
        {
            if (bits != 32 && bits != 64)
                return "its samples are " + juce::String (bits) + "-bit floating point; floating-point samples of 32 or 64 bits are read";
            layout.samples = bits == 32 ? Layout::Samples::float32 : Layout::Samples::float64;
        }
        else
        {
            // A tag of 0, from an extensible chunk with an unknown GUID, also ends here.
            return "its samples are neither integers nor floating point (a compressed or unknown format); "
                   "integer and floating-point WAV files are read";
        }
        return {};
    }

    using AD = juce::AudioData;

    // Widens the container to a full-scale 32-bit integer, then scales it by 1 / 0x7fffffff. For
    // example, the 16-bit value 0x4000 becomes 0x40000000, about 0.5. Because the significant bits
    // come first, a 12-bit sample in a 16-bit container is already at full scale.
    template <typename Source>
    void readIntegers (const char* first, int channels, int numFrames, int* integers, float* out)
    {
        AD::Pointer<AD::Int32, AD::NativeEndian, AD::NonInterleaved, AD::NonConst> (integers)
            .convertSamples (AD::Pointer<Source, AD::LittleEndian, AD::Interleaved, AD::Const> (first, channels), numFrames);
        // JUCE's reader makes floats from its 32-bit integers the same way.
        juce::FloatVectorOperations::convertFixedToFloat (out, integers, 1.0f / static_cast<float> (0x7fffffff), numFrames);
    }
}

// The position is put back whatever the read returned, so a caller can probe a stream and then
// parse it from the same place.
bool WavFile::isWav (juce::InputStream& in)
{
    const auto start = in.getPosition();
    char head[12] = {};
    const auto got = in.read (head, 12);
    in.setPosition (start);
    return got == 12 && (isChunk (head, "RIFF") || isChunk (head, "RF64")) && isChunk (head + 8, "WAVE");
}

juce::String WavFile::readLayout (juce::InputStream& in, juce::int64 size, Layout& layout)
{
    char head[12] = {};
    if (in.read (head, 12) != 12)
        return damaged ("it ends inside its header");

    const bool rf64 = isChunk (head, "RF64");
    // The RIFF size counts the bytes after its first 8, so a size of 36 gives riffEnd 44.
    auto riffEnd = (juce::uint64) 8 + (juce::uint32) juce::ByteOrder::littleEndianInt (head + 4);
    juce::int64 rf64DataSize = -1;
    bool haveFormat = false;

    // Each pass reads the 8-byte header of the chunk at `position`; the loop ends only by
    // returning.
    for (juce::int64 position = 12;;)
    {
        // The walk stops at the RIFF's end or the stream's end, whichever comes first.
        const auto end = (juce::int64) std::min (riffEnd, (juce::uint64) size);
        if (position + 8 > end)
            return damaged (haveFormat ? "it has no \"data\" chunk" : "it has no \"fmt \" chunk");

        char id[4] = {};
        // The position is set on each pass because a chunk's body may be read only in part:
        // readFormat reads 16 or 40 bytes of a chunk that may be longer.
        in.setPosition (position);
        in.read (id, 4);
        juce::uint64 chunkSize = (juce::uint32) in.readInt();
        // The check at the top keeps body at most size, so size - body below is never negative.
        const auto body = position + 8;
        const bool isData = isChunk (id, "data");
        // In RF64 the data chunk's 32-bit size gives way to the 64-bit size from "ds64"; a data
        // chunk reached before any "ds64" is refused.
        if (isData && rf64 && rf64DataSize >= 0)
            chunkSize = (juce::uint64) rf64DataSize;
        else if (isData && rf64)
            return damaged ("its \"ds64\" chunk is missing");

        // A header that claims more than the file holds: a cut file or a lying one.
        if (chunkSize > (juce::uint64) (size - body))
            return damaged ("its \"" + juce::String (id, 4) + "\" chunk claims " + juce::String (chunkSize) + " bytes, but only "
                            + juce::String (size - body) + " follow its header");

        // "ds64" is honoured only as the first chunk after the header.
        if (rf64 && position == 12 && isChunk (id, "ds64"))
        {
            // Only the first 16 bytes, the RIFF and data sizes, are read here, but the chunk must
            // still hold 28.
            if (chunkSize < 28)
                return damaged ("its \"ds64\" chunk is too short");
            const auto riffSize = (juce::uint64) in.readInt64();
            rf64DataSize = in.readInt64();
            // A RIFF size past the stream falls back to the stream's size: a riffSize of 1000 in a
            // 500-byte file gives riffEnd 500.
            riffEnd = riffSize > (juce::uint64) size ? (juce::uint64) size : 8 + riffSize;
        }
        else if (isChunk (id, "fmt "))
        {
            if (auto error = readFormat (in, chunkSize, layout); error.isNotEmpty())
                return error;
            haveFormat = true;
        }
        else if (isData)
        {
            // Without the format, the frame size that the frame count needs is unknown.
            if (! haveFormat)
                return damaged ("its samples come before their format (the \"fmt \" chunk)");
            layout.dataOffset = body;
            // A trailing partial frame is dropped: 1003 bytes of 2 channels of 2 bytes give 250
            // frames, with 3 bytes left over.
            layout.frames = (juce::int64) (chunkSize / (juce::uint64) (layout.channels * layout.bytesPerSample));
            return {};
        }

        // Chunks are padded to an even length: a 5-byte chunk at 12 puts the next header at 12 + 8
        // + 5 + 1 = 26.
        position = body + (juce::int64) chunkSize + (juce::int64) (chunkSize & 1);
    }
}

// bytes holds a whole interleaved block; integers holds only one channel's worth, since channels
// are converted one at a time.
WavFile::FrameReader::FrameReader (const Layout& l, int maximum)
    : layout (l),
      maxFrames (maximum),
      bytes ((size_t) maximum * (size_t) (l.channels * l.bytesPerSample)),
      integers ((size_t) maximum)
{
}

bool WavFile::FrameReader::read (juce::InputStream& in, juce::AudioBuffer<float>& destination, int start, int n) noexcept
{
    jassert (destination.getNumChannels() >= layout.channels && destination.getNumSamples() >= start + n);
    // The buffers hold maxFrames: a longer block would run past them.
    if (n < 0 || n > maxFrames)
        return false;
    const int frameBytes = layout.channels * layout.bytesPerSample;
    if (in.read (bytes, n * frameBytes) != n * frameBytes)
        return false;

    for (int ch = 0; ch < layout.channels; ++ch)
    {
        // first points at this channel's sample in the block's first frame; the interleaved
        // pointers below step by the channel count.
        const char* first = bytes + ch * layout.bytesPerSample;
        auto* out = destination.getWritePointer (ch, start);
        if (layout.samples == Layout::Samples::float32)
        {
            AD::Pointer<AD::Float32, AD::NativeEndian, AD::NonInterleaved, AD::NonConst> (out)
                .convertSamples (AD::Pointer<AD::Float32, AD::LittleEndian, AD::Interleaved, AD::Const> (first, layout.channels), n);
        }
        else if (layout.samples == Layout::Samples::float64)
        {
            // Each value's 8 bytes are assembled little-endian into a 64-bit word, their bits are
            // copied into a double through memcpy, and the double is then narrowed to float.
            for (int i = 0; i < n; ++i)
            {
                const auto word = juce::ByteOrder::littleEndianInt64 (first + (size_t) i * (size_t) frameBytes);
                double value = 0.0;
                std::memcpy (&value, &word, sizeof (value));
                out[i] = (float) value;
            }
        }
        else
        {
            // The default case takes the 4-byte containers, because readFormat allows integer
            // containers of only 1 to 4 bytes.
            switch (layout.bytesPerSample)
            {
                // 8-bit WAV samples are unsigned; the UInt8 conversion centres them on zero.
                case 1:  readIntegers<AD::UInt8> (first, layout.channels, n, integers, out); break;
                case 2:  readIntegers<AD::Int16> (first, layout.channels, n, integers, out); break;
                case 3:  readIntegers<AD::Int24> (first, layout.channels, n, integers, out); break;
                default: readIntegers<AD::Int32> (first, layout.channels, n, integers, out); break;
            }
        }
    }
    return true;
}
