#include "CompressedFile.h"

#include <FLAC/stream_decoder.h>
#include <ogg/ogg.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>

namespace
{
    using Decoder = CompressedFile::Decoder;

    juce::String framesText (juce::int64 frames)
    {
        return juce::String (frames) + (frames == 1 ? " frame" : " frames");
    }

    //==============================================================================
    class FlacDecoder final : public Decoder
    {
    public:
        ~FlacDecoder() override
        {
            if (decoder != nullptr)
                FLAC__stream_decoder_delete (decoder);
        }

        bool open (const juce::File& file)
        {
            decoder = FLAC__stream_decoder_new();
            if (decoder == nullptr
                || FLAC__stream_decoder_init_file (decoder, file.getFullPathName().toRawUTF8(), written, metadata, failed, this)
                       != FLAC__STREAM_DECODER_INIT_STATUS_OK
                || ! FLAC__stream_decoder_process_until_end_of_metadata (decoder) || channels == 0)
                return false;

            if (length == 0)
            {
                // A header that leaves the length open: it is counted, as JUCE's reader does.
                counting = true;
                FLAC__stream_decoder_process_until_end_of_stream (decoder);
                counting = false;
                length = std::exchange (decoded, 0);
                damage = {};
                if (! FLAC__stream_decoder_reset (decoder) || ! FLAC__stream_decoder_process_until_end_of_metadata (decoder))
                    return false;
            }
            return true;
        }

        bool read (juce::AudioBuffer<float>& destination, int start, int n) override
        {
            while (n > 0)
            {
                if (used == buffered)
                {
                    used = buffered = 0;
                    const bool ok = FLAC__stream_decoder_process_single (decoder);
                    // A stream that ends early may also lose its sync in its last, cut frame.
                    if (buffered == 0 && FLAC__stream_decoder_get_state (decoder) == FLAC__STREAM_DECODER_END_OF_STREAM)
                        problem = "its header claims " + framesText (length) + ", but only " + juce::String (decoded) + " decode";
                    else if (damage.isNotEmpty())
                        problem = damage;
                    else if (! ok)
                        problem = "the decoder stops after " + framesText (decoded);
                    if (problem.isNotEmpty())
                        return false;
                    continue;
                }

                const int count = juce::jmin (n, buffered - used);
                for (int ch = 0; ch < channels; ++ch)
                    juce::FloatVectorOperations::convertFixedToFloat (destination.getWritePointer (ch, start),
                                                                      samples.getData() + ch * FLAC__MAX_BLOCK_SIZE + used,
                                                                      1.0f / static_cast<float> (0x7fffffff), count);
                used += count;
                start += count;
                n -= count;
            }
            return true;
        }

    private:
        void fail (const juce::String& what)
        {
            if (damage.isEmpty())
                damage = what;
        }

        static FLAC__StreamDecoderWriteStatus written (const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                       const FLAC__int32* const buffer[], void* data)
        {
            auto& self = *static_cast<FlacDecoder*> (data);
            const auto n = (int) frame->header.blocksize;
            if (! self.counting)
            {
                // A frame that disagrees with the header would be read at the header's word.
                if ((int) frame->header.channels != self.channels)
                {
                    self.fail ("its number of channels changes after " + framesText (self.decoded));
                    return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
                }
                if ((int) frame->header.bits_per_sample != self.bits)
                {
                    self.fail ("its header gives " + juce::String (self.bits) + "-bit samples, but its frames hold "
                               + juce::String ((int) frame->header.bits_per_sample) + "-bit ones");
                    return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
                }
                if ((double) frame->header.sample_rate != self.sampleRate)
                {
                    self.fail ("its header gives " + juce::String (self.sampleRate, 0) + " Hz, but its frames are at "
                               + juce::String ((int) frame->header.sample_rate) + " Hz");
                    return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
                }
                // As JUCE's reader makes them: the samples in the high bits of 32-bit integers.
                const int shift = 32 - self.bits;
                for (int ch = 0; ch < self.channels; ++ch)
                {
                    auto* to = self.samples.getData() + ch * FLAC__MAX_BLOCK_SIZE;
                    for (int i = 0; i < n; ++i)
                        to[i] = (int) ((juce::uint32) buffer[ch][i] << shift);
                }
                self.buffered = n;
            }
            self.decoded += n;
            return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
        }

        static void metadata (const FLAC__StreamDecoder*, const FLAC__StreamMetadata* block, void* data)
        {
            auto& self = *static_cast<FlacDecoder*> (data);
            if (block->type != FLAC__METADATA_TYPE_STREAMINFO || self.channels != 0)
                return;
            const auto& info = block->data.stream_info;
            self.channels = (int) info.channels;
            self.sampleRate = (double) info.sample_rate;
            self.bits = (int) info.bits_per_sample;
            self.length = (juce::int64) info.total_samples;
            self.samples.malloc ((size_t) self.channels * FLAC__MAX_BLOCK_SIZE);
        }

        static void failed (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus status, void* data)
        {
            auto& self = *static_cast<FlacDecoder*> (data);
            self.fail ((status == FLAC__STREAM_DECODER_ERROR_STATUS_LOST_SYNC ? "its frames lose their sync"
                        : status == FLAC__STREAM_DECODER_ERROR_STATUS_BAD_HEADER ? "a frame's header is damaged"
                        : status == FLAC__STREAM_DECODER_ERROR_STATUS_FRAME_CRC_MISMATCH ? "a frame fails its checksum"
                                                                                           : "a frame cannot be decoded")
                       + juce::String (" after ") + framesText (self.decoded));
        }

        FLAC__StreamDecoder* decoder = nullptr;
        juce::HeapBlock<int> samples;   // the last frame decoded, FLAC__MAX_BLOCK_SIZE for each channel
        int bits = 0;
        int buffered = 0, used = 0;     // frames in `samples`, frames of them read
        bool counting = false;
        juce::String damage;            // the first fault the decoder found
    };

    //==============================================================================
    /** Why the file's Ogg stream stops short, or would be read short, or an empty text. It
        does where two of its chained streams share a serial number, and where its last
        complete page is followed by a page begun and never completed, or where that page's
        last packet goes on to a page that never comes. A last page without the end-of-stream
        flag ends its stream as well as one with it, and bytes after the last page that begin
        no page (a tag, other data) are no part of it: decoders take both so. The whole file is
        scanned, a piece at a time: what follows the last page may be of any length. */
    juce::String whyItReadsShort (const juce::File& file)
    {
        juce::FileInputStream in (file);
        if (! in.openedOk())
            return in.getStatus().getErrorMessage();

        ogg_sync_state sync;
        ogg_sync_init (&sync);
        juce::int64 scanned = 0;      // bytes the scan has passed: whole pages and bytes of none
        bool packetGoesOn = false;    // the last complete page's last packet does
        std::set<int> serials;        // of the streams begun so far
        bool serialRepeated = false;
        for (;;)
        {
            ogg_page page;
            const auto got = ogg_sync_pageseek (&sync, &page);
            if (got > 0)
            {
                const auto segments = page.header[26];
                packetGoesOn = segments > 0 && page.header[27 + segments - 1] == 255;
                if (ogg_page_bos (&page) != 0 && ! serials.insert (ogg_page_serialno (&page)).second)
                    serialRepeated = true;
            }
            scanned += std::abs (got);
            if (got != 0)
                continue;

            constexpr int piece = 1 << 16;
            auto* buffer = ogg_sync_buffer (&sync, piece);
            const auto read = buffer != nullptr ? in.read (buffer, piece) : -1;
            if (read <= 0 || ogg_sync_wrote (&sync, read) != 0)
                break;
        }
        ogg_sync_clear (&sync);

        // Where the scan stops for good, fewer bytes are left than a page's header, or a
        // page begins there that the file does not hold whole.
        char left[4] = {};
        if (in.setPosition (scanned) && in.read (left, 4) == 4 && std::memcmp (left, "OggS", 4) == 0)
            return "it ends inside a page: the file was cut short";
        if (packetGoesOn)
            return "it ends inside a packet: the file was cut short";
        // Each stream of a chain has a serial number of its own: libvorbisfile reads a chain
        // whose streams share one (one file joined to itself) as its first stream alone.
        if (serialRepeated)
            return "two of its chained streams have the same serial number (a file joined to itself?), which a chain's "
                   "streams may not";
        return {};
    }

    class OggDecoder final : public Decoder
    {
    public:
        ~OggDecoder() override
        {
            if (opened)
                ov_clear (&file);
        }

        bool open (const juce::File& f)
        {
            opened = ov_fopen (f.getFullPathName().toRawUTF8(), &file) == 0;
            if (! opened)
                return false;
            const auto* info = ov_info (&file, -1);
            // The length is where the last page places its end.
            length = ov_pcm_total (&file, -1);
            if (info == nullptr || length < 0)
                return false;
            channels = info->channels;
            sampleRate = (double) info->rate;
            problem = whyItReadsShort (f);
            // Opened, libvorbisfile (1.3.7) may stand at a chain's second link, where its
            // first link fits in one page: from the start it reads every link. (A file cut
            // short may fail to seek: why is known already.)
            if (ov_pcm_seek (&file, 0) != 0 && problem.isEmpty())
                problem = "its stream cannot be read from its start";
            return true;
        }

        bool read (juce::AudioBuffer<float>& destination, int start, int n) override
        {
            while (n > 0)
            {
                float** pcm = nullptr;
                int link = 0;
                const auto got = (int) ov_read_float (&file, &pcm, n, &link);
                if (got == 0)
                {
                    problem = "its last page claims " + framesText (length) + ", but only " + juce::String (decoded) + " decode";
                    return false;
                }
                if (got < 0)
                {
                    problem = (got == OV_HOLE ? "its pages have a gap" : "its stream is damaged") + juce::String (" after ")
                              + framesText (decoded);
                    return false;
                }
                // A chain of streams is read at the first one's rate and layout.
                const auto* info = ov_info (&file, link);
                if (info == nullptr || info->channels != channels || (double) info->rate != sampleRate)
                {
                    problem = (info != nullptr && info->channels == channels ? "its sample rate" : "its number of channels")
                              + juce::String (" changes after ") + framesText (decoded);
                    return false;
                }
                for (int ch = 0; ch < channels; ++ch)
                    std::memcpy (destination.getWritePointer (ch, start), pcm[ch], (size_t) got * sizeof (float));
                decoded += got;
                start += got;
                n -= got;
            }
            return true;
        }

    private:
        OggVorbis_File file {};
        bool opened = false;
    };
}

std::unique_ptr<CompressedFile::Decoder> CompressedFile::open (const juce::File& file)
{
    char head[4] = {};
    if (juce::FileInputStream in (file); ! in.openedOk() || in.read (head, 4) != 4)
        return nullptr;

    // FLAC files may begin with an ID3 tag.
    if (std::memcmp (head, "fLaC", 4) == 0 || std::memcmp (head, "ID3", 3) == 0)
        if (auto flac = std::make_unique<FlacDecoder>(); flac->open (file))
            return flac;
    if (std::memcmp (head, "OggS", 4) == 0)
        if (auto ogg = std::make_unique<OggDecoder>(); ogg->open (file))
            return ogg;
    return nullptr;
}
