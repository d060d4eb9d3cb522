/*
 * Reads and writes WAV, FLAC and Ogg Vorbis files a block at a time and reports every failure as a
 * message. Input::open checks the file and picks a path: WAV files go through WavFile's layout and
 * frame reader on the stream, and other files go through a CompressedFile decoder that opens the
 * file by its path. Input::read then pulls frames from whichever of the two was set. Output::open
 * resolves the target through ReplacingFile and builds a JUCE writer for the extension.
 * Output::write gathers frames in `pending` and hands the writer whole chunks; finish flushes the
 * rest, destroys the writer and commits. The free read and write functions do a whole file in one
 * call.
 */
#include "AudioFiles.h"
#include "WavFile.h"
#include "WorkingFolder.h"

#include <filesystem>
#include <limits>
#include <utility>

namespace
{
    /** Frames read from a file at once. */
    constexpr int readerBlockFrames = 8192;
}

juce::String AudioFiles::Input::open (const juce::File& f)
{
    file = f;
    const auto path = WorkingFolder::shown (file);
    std::error_code error;
    const auto name = file.getFullPathName().toStdString();
    // The overloads with an error_code do not throw: a path that cannot be examined counts as
    // missing.
    if (! std::filesystem::exists (name, error))
        return "cannot read input \"" + path + "\": no such file";
    if (! std::filesystem::is_regular_file (name, error))
        return "cannot read input \"" + path + "\": not a regular file";

    stream = std::make_unique<juce::FileInputStream> (file);
    if (! stream->openedOk())
        return "cannot read input \"" + path + "\": " + stream->getStatus().getErrorMessage();

    // WAV files are checked against their size first; FLAC and Ogg files as they decode.
    WavFile::Layout layout;
    const bool isWav = WavFile::isWav (*stream);
    if (isWav)
    {
        // The layout's claims are checked against the stream's total length, so a WAV file cut
        // short is refused here rather than partway through a render.
        if (auto why = WavFile::readLayout (*stream, stream->getTotalLength(), layout); why.isNotEmpty())
            return "cannot read input \"" + path + "\": " + why;
    }
    else
    {
        // The decoder opens the file by its path itself, apart from `stream`.
        decoder = CompressedFile::open (file);
        if (decoder == nullptr)
            return "cannot read input \"" + path + "\": not a readable WAV, FLAC or Ogg Vorbis file";
        // A decoder can open and still carry a fault; the Ogg decoder's scan reports a cut or a
        // repeated chain serial here.
        if (decoder->getProblem().isNotEmpty())
            return damaged();
    }

    const auto numChannels = isWav ? (juce::int64) layout.channels : (juce::int64) decoder->getNumChannels();
    length = isWav ? layout.frames : decoder->getLength();
    sampleRate = isWav ? layout.sampleRate : decoder->getSampleRate();
    if (numChannels < 1 || numChannels > 2)
        return "cannot use input \"" + path + "\": it has " + juce::String (numChannels)
               + " channels; mono and stereo files are supported";
    if (length <= 0)
        return "cannot use input \"" + path + "\": it holds no samples";
    // Frame counts must fit an int, because buffer sizes and read's start and count are ints. For
    // example, 3,000,000,000 frames are refused.
    if (length > std::numeric_limits<int>::max())
        return "cannot use input \"" + path + "\": it holds " + juce::String (length) + " frames, more than the "
               + juce::String (std::numeric_limits<int>::max()) + " a render takes";
    // Written as a negation so that a NaN rate, which fails both comparisons, is refused too.
    if (! (sampleRate >= 8000.0 && sampleRate <= 768000.0))
        return "cannot use input \"" + path + "\": unsupported sample rate " + juce::String (sampleRate);
    channels = (int) numChannels;

    if (isWav)
    {
        // Frames are read one after another from the start of the sample data, so the stream must
        // stand there first.
        if (! stream->setPosition (layout.dataOffset))
            return damaged();
        wav.emplace (layout, readerBlockFrames);
    }
    else
    {
        // Only WAV reading uses this stream, so it is closed for compressed files.
        stream.reset();
    }
    position = 0;
    return {};
}

// Splits the request into pieces of at most readerBlockFrames. For example, n = 20000 is read as
// 8192, 8192 and 3616. On a failure the frames of the pieces already read stay in `destination`,
// and `position` counts only those pieces.
bool AudioFiles::Input::read (juce::AudioBuffer<float>& destination, int start, int n)
{
    jassert (position + n <= length);
    for (int done = 0; done < n;)
    {
        const int count = juce::jmin (n - done, readerBlockFrames);
        if (! (wav ? wav->read (*stream, destination, start + done, count)
                   : decoder->read (destination, start + done, count)))
            return false;
        position += count;
        done += count;
    }
    return true;
}

juce::String AudioFiles::Input::damaged() const
{
    // Only decoders give a detail; a damaged WAV file gets the bare message.
    const auto why = decoder != nullptr ? decoder->getProblem() : juce::String();
    return "cannot read input \"" + WorkingFolder::shown (file) + "\": the file is damaged" + (why.isNotEmpty() ? ": " + why : juce::String());
}

juce::String AudioFiles::read (const juce::File& file, Audio& audio)
{
    Input input;
    if (auto error = input.open (file); error.isNotEmpty())
        return error;

    audio.sampleRate = input.getSampleRate();
    // The cast is safe only because open refused lengths above the int maximum.
    audio.samples.setSize (input.getNumChannels(), (int) input.getLength());
    if (! input.read (audio.samples, 0, audio.samples.getNumSamples()))
    {
        // On failure the buffer is emptied, so the caller is never left holding partial audio.
        audio.samples.setSize (0, 0);
        return input.damaged();
    }
    return {};
}

juce::String AudioFiles::formatForExtension (const juce::File& file)
{
    // The comparison ignores case, so ".WAV" gives "WAV"; an empty result makes Output::open
    // refuse the name.
    const auto extension = file.getFileExtension().toLowerCase();
    if (extension == ".wav" || extension == ".wave")
        return "WAV";
    if (extension == ".flac")
        return "FLAC";
    if (extension == ".ogg" || extension == ".oga")
        return "Ogg";
    return {};
}

namespace
{
    /** Frames handed to a writer at once: a multiple of the pieces of 4096 samples that
        JUCE's integer writers (FLAC, Ogg) convert at a time, so that their encoders are
        called as they are for a whole file written in one go. */
    constexpr int writerChunkFrames = 16384;
}

AudioFiles::Output::Output() = default;
AudioFiles::Output::~Output() = default; // an unfinished file is deleted

juce::String AudioFiles::Output::open (const juce::File& f, int numChannels, double sampleRate, const juce::File& input)
{
    // What the name leads to first: "x.wav/" names a folder, whatever its last letters.
    file = f;
    if (auto why = destination.find (file); why.isNotEmpty())
        return cannotWrite (why);
    const auto kind = formatForExtension (file);
    std::unique_ptr<juce::AudioFormat> format;
    // WAV and Ogg are written with 32 bits and FLAC with 24; `quality` is an index that only the
    // Ogg writer is given a non-zero value for.
    int bits = 32, quality = 0;
    if (kind == "WAV")
        format = std::make_unique<juce::WavAudioFormat>();
    else if (kind == "FLAC")
        format = std::make_unique<juce::FlacAudioFormat>(), bits = 24;
    else if (kind == "Ogg")
        format = std::make_unique<juce::OggVorbisAudioFormat>(), bits = 32, quality = 6;
    else
        return cannotWrite ("the name must end in .wav, .flac or .ogg");

    // The comparison goes through the resolved target, so a link or another name for the input
    // file is caught too. A default File means there is no input to compare against.
    if (input != juce::File() && destination.isTarget (input))
        return "refusing to write \"" + WorkingFolder::shown (file) + "\": it is the input file";
    if (auto why = destination.create(); why.isNotEmpty())
        return cannotWrite (why);
    // The stream stays in the unique_ptr until a writer accepts it; if createWriterFor returns
    // null, the stream is deleted here on leaving.
    auto stream = destination.createStream();
    writer.reset (format->createWriterFor (stream.get(), sampleRate, (unsigned int) numChannels, bits, {}, quality));
    if (writer == nullptr)
        return cannotWrite ("the format does not take " + juce::String (numChannels) + " channels at " + juce::String (sampleRate) + " Hz");
    stream.release(); // the writer owns it now

    // One chunk per channel is allocated here, so write allocates nothing.
    pending.setSize (numChannels, writerChunkFrames);
    numPending = 0;
    return {};
}

bool AudioFiles::Output::write (const juce::AudioBuffer<float>& source, int start, int n)
{
    jassert (writer != nullptr && source.getNumChannels() >= pending.getNumChannels());
    while (n > 0)
    {
        // Fills `pending` up to a whole chunk. For example, with 10000 frames pending and n =
        // 20000, 6384 frames fill the chunk and are flushed, and the remaining 13616 stay pending.
        const int count = juce::jmin (n, writerChunkFrames - numPending);
        for (int ch = 0; ch < pending.getNumChannels(); ++ch)
            pending.copyFrom (ch, numPending, source, ch, start, count);
        numPending += count;
        start += count;
        n -= count;
        if (numPending == writerChunkFrames && ! flush())
            return false;
    }
    return true;
}

bool AudioFiles::Output::flush()
{
    // Not every writer reports a write that failed (the Ogg writer does not): the stream does.
    const int count = std::exchange (numPending, 0);
    return (count == 0 || writer->writeFromAudioSampleBuffer (pending, 0, count)) && destination.failure().isEmpty();
}

juce::String AudioFiles::Output::finish()
{
    jassert (writer != nullptr);
    if (! flush())
        return failed();
    // Destroying the writer must come before the commit; otherwise the file would be put in place
    // without its final data and header.
    writer.reset(); // writes what it holds back, and completes the file's header

    if (auto why = destination.commit(); why.isNotEmpty())
        return cannotWrite (why);
    return {};
}

juce::String AudioFiles::Output::failed() const
{
    const auto why = destination.failure();
    // The stream's own failure message is preferred, since it is the more precise.
    return cannotWrite (why.isNotEmpty() ? why : juce::String ("the encoder failed"));
}

juce::String AudioFiles::Output::cannotWrite (const juce::String& why) const
{
    return "cannot write \"" + WorkingFolder::shown (file) + "\": " + why;
}

juce::String AudioFiles::write (const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate)
{
    Output output;
    if (auto error = output.open (file, samples.getNumChannels(), sampleRate); error.isNotEmpty())
        return error;
    // On failure `output` is destroyed unfinished, so the target is left as it was.
    if (! output.write (samples, 0, samples.getNumSamples()))
        return output.failed();
    return output.finish();
}
