#include "AudioFiles.h"
#include "WavFile.h"

#include <filesystem>
#include <limits>

namespace
{
    void registerFormats (juce::AudioFormatManager& manager)
    {
        manager.registerFormat (new juce::WavAudioFormat(), true);
        manager.registerFormat (new juce::FlacAudioFormat(), false);
        manager.registerFormat (new juce::OggVorbisAudioFormat(), false);
    }

    bool sameFile (const juce::File& a, const juce::File& b)
    {
        std::error_code error;
        const std::filesystem::path pa (a.getFullPathName().toStdString()), pb (b.getFullPathName().toStdString());
        if (std::filesystem::exists (pa, error) && std::filesystem::exists (pb, error))
            return std::filesystem::equivalent (pa, pb, error);
        return a.getLinkedTarget() == b.getLinkedTarget();
    }
}

juce::String AudioFiles::read (const juce::File& file, Audio& audio)
{
    const auto path = file.getFullPathName();
    std::error_code error;
    if (! std::filesystem::exists (path.toStdString(), error))
        return "cannot read input \"" + path + "\": no such file";
    if (! std::filesystem::is_regular_file (path.toStdString(), error))
        return "cannot read input \"" + path + "\": not a regular file";

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return "cannot read input \"" + path + "\": " + in.getStatus().getErrorMessage();

    // WAV files are read here, and checked against their size first; other formats by JUCE.
    WavFile::Layout wav;
    std::unique_ptr<juce::AudioFormatReader> reader;
    const bool isWav = WavFile::isWav (in);
    if (isWav)
    {
        if (auto error = WavFile::readLayout (in, in.getTotalLength(), wav); error.isNotEmpty())
            return "cannot read input \"" + path + "\": " + error;
    }
    else
    {
        juce::AudioFormatManager manager;
        registerFormats (manager);
        reader.reset (manager.createReaderFor (file));
        if (reader == nullptr)
            return "cannot read input \"" + path + "\": not a readable WAV, FLAC or Ogg Vorbis file";
    }

    const auto channels = isWav ? (juce::int64) wav.channels : (juce::int64) reader->numChannels;
    const auto frames = isWav ? wav.frames : reader->lengthInSamples;
    const auto sampleRate = isWav ? wav.sampleRate : reader->sampleRate;
    if (channels < 1 || channels > 2)
        return "cannot use input \"" + path + "\": it has " + juce::String (channels)
               + " channels; mono and stereo files are supported";
    if (frames <= 0 || frames > std::numeric_limits<int>::max())
        return "cannot use input \"" + path + "\": it holds no samples or too many";
    if (! (sampleRate >= 8000.0 && sampleRate <= 768000.0))
        return "cannot use input \"" + path + "\": unsupported sample rate " + juce::String (sampleRate);

    audio.sampleRate = sampleRate;
    audio.samples.setSize ((int) channels, (int) frames);
    if (isWav ? ! WavFile::readSamples (in, wav, audio.samples)
              : ! reader->read (&audio.samples, 0, (int) frames, 0, true, true))
        return "cannot read input \"" + path + "\": the file is damaged";
    return {};
}

juce::String AudioFiles::formatForExtension (const juce::File& file)
{
    const auto extension = file.getFileExtension().toLowerCase();
    if (extension == ".wav" || extension == ".wave")
        return "WAV";
    if (extension == ".flac")
        return "FLAC";
    if (extension == ".ogg" || extension == ".oga")
        return "Ogg";
    return {};
}

juce::String AudioFiles::checkOutput (const juce::File& output, const juce::File& input)
{
    const auto path = output.getFullPathName();
    if (formatForExtension (output).isEmpty())
        return "cannot write \"" + path + "\": the name must end in .wav, .flac or .ogg";
    if (input != juce::File() && sameFile (output, input))
        return "refusing to write \"" + path + "\": it is the input file";
    if (output.isDirectory())
        return "cannot write \"" + path + "\": it is a folder";
    if (! output.getParentDirectory().isDirectory())
        return "cannot write \"" + path + "\": the folder does not exist";
    if (! output.getParentDirectory().hasWriteAccess() || (output.exists() && ! output.hasWriteAccess()))
        return "cannot write \"" + path + "\": permission denied";
    return {};
}

juce::String AudioFiles::write (const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate)
{
    const auto kind = formatForExtension (file);
    std::unique_ptr<juce::AudioFormat> format;
    int bits = 32, quality = 0;
    if (kind == "WAV")
        format = std::make_unique<juce::WavAudioFormat>();
    else if (kind == "FLAC")
        format = std::make_unique<juce::FlacAudioFormat>(), bits = 24;
    else if (kind == "Ogg")
        format = std::make_unique<juce::OggVorbisAudioFormat>(), bits = 32, quality = 6;
    else
        return "cannot write \"" + file.getFullPathName() + "\": the name must end in .wav, .flac or .ogg";

    juce::TemporaryFile temporary (file);
    {
        auto stream = temporary.getFile().createOutputStream();
        if (stream == nullptr)
            return "cannot write \"" + file.getFullPathName() + "\": cannot create a file in its folder";

        std::unique_ptr<juce::AudioFormatWriter> writer (
            format->createWriterFor (stream.get(), sampleRate, (unsigned int) samples.getNumChannels(), bits, {}, quality));
        if (writer == nullptr)
            return "cannot write \"" + file.getFullPathName() + "\": the format does not take "
                   + juce::String (samples.getNumChannels()) + " channels at " + juce::String (sampleRate) + " Hz";
        stream.release(); // the writer owns it now

        if (! writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples()))
            return "cannot write \"" + file.getFullPathName() + "\": writing failed (disk full?)";
    }

    if (! temporary.overwriteTargetFileWithTemporary())
        return "cannot write \"" + file.getFullPathName() + "\": cannot replace the file";
    return {};
}
