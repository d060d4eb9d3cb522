// etork-render streams: it reads, processes and writes a block at a time. Its output is
// what rendering the whole file in memory made, to the byte, and a run allocates no more
// for a longer file.
#include "AllocationCounter.h"
#include "DemoSignal.h"
#include "HostParameters.h"
#include "RenderJob.h"
#include "frame/TemporaryDataFolders.h"

#include <gtest/gtest.h>

PluginHooks makePluginHooks();

namespace
{
    /** Input and output of a case: a file (made from the demo signal) or the demo itself. */
    struct Form
    {
        const char* name;
        const char* input;      // file name, or empty for the demo signal
        int inputBits;          // of the input file: 32 floating point, else integers
        int channels;
        const char* output;
    };

    void PrintTo (const Form& form, std::ostream* os) { *os << form.name; }

    const Form forms[] = {
        { "floatWav", "in.wav", 32, 2, "out.wav" },
        { "monoInt16WavToFlac", "in.wav", 16, 1, "out.flac" },
        { "flacToOgg", "in.flac", 24, 2, "out.ogg" },
        { "demo", "", 0, 2, "out.wav" },
    };

    /** Reads a whole file with JUCE's readers, which read these forms as etork-render does. */
    juce::AudioBuffer<float> readWhole (const juce::File& file)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
        if (reader == nullptr)
            return {};
        juce::AudioBuffer<float> b ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&b, 0, b.getNumSamples(), 0, true, true);
        return b;
    }

    /** Writes a whole buffer in one call to JUCE's writer for the name's format. */
    void writeWhole (const juce::File& file, const juce::AudioBuffer<float>& samples, double rate, int bits)
    {
        const auto extension = file.getFileExtension();
        std::unique_ptr<juce::AudioFormat> format;
        if (extension == ".flac")
            format = std::make_unique<juce::FlacAudioFormat>();
        else if (extension == ".ogg")
            format = std::make_unique<juce::OggVorbisAudioFormat>();
        else
            format = std::make_unique<juce::WavAudioFormat>();
        file.deleteFile();
        auto stream = file.createOutputStream();
        ASSERT_NE (stream, nullptr);
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format->createWriterFor (stream.get(), rate, (unsigned int) samples.getNumChannels(), bits, {}, extension == ".ogg" ? 6 : 0));
        ASSERT_NE (writer, nullptr);
        stream.release();
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples()));
    }

    /** The render as it was made before it streamed: the whole input and output in memory,
        the output filled sample by sample from each block, the meter read after each. */
    juce::AudioBuffer<float> renderWhole (juce::AudioProcessor& processor, const juce::AudioBuffer<float>& input,
                                          int blockSize, int latency, const std::function<void (juce::int64)>& afterBlock)
    {
        const int channels = processor.getTotalNumOutputChannels();
        const int length = input.getNumSamples();
        const juce::int64 total = (juce::int64) length + latency;
        juce::AudioBuffer<float> output (channels, length);
        output.clear();
        juce::AudioBuffer<float> block (channels, blockSize);
        juce::MidiBuffer midi;

        for (juce::int64 start = 0; start < total; start += blockSize)
        {
            const int n = (int) juce::jmin ((juce::int64) blockSize, total - start);
            block.setSize (channels, n, false, false, true);
            block.clear();
            for (int ch = 0; ch < channels; ++ch)
                if (start < length)
                    block.copyFrom (ch, 0, input, ch, (int) start, (int) juce::jmin ((juce::int64) n, length - start));
            processor.processBlock (block, midi);
            afterBlock (start + n);

            for (juce::int64 i = juce::jmax ((juce::int64) 0, (juce::int64) latency - start); i < n; ++i)
            {
                const auto at = start + i - latency;
                if (at >= length)
                    break;
                for (int ch = 0; ch < channels; ++ch)
                    output.setSample (ch, (int) at, block.getSample (ch, (int) i));
            }
        }
        return output;
    }

    struct Reference
    {
        int latency = 0;
        std::optional<double> peakReduction;
    };

    /** Sets an instance up as etork-render does, then renders and writes the whole file. */
    Reference renderReference (const RenderSettings& settings, const juce::AudioBuffer<float>& input, double rate,
                               const juce::File& output)
    {
        auto hooks = makePluginHooks();
        auto processor = hooks.create();
        const auto set = input.getNumChannels() == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        EXPECT_TRUE (processor->setBusesLayout (layout));
        processor->setRateAndBufferSizeDetails (rate, settings.blockSize);
        processor->prepareToPlay (rate, settings.blockSize);
        HostParameters parameters (*processor, hooks.settings (*processor));
        for (auto& assignment : settings.assignments)
            EXPECT_EQ (parameters.setFromAssignment (assignment), "");

        Reference reference;
        reference.latency = processor->getLatencySamples();
        const auto rendered = renderWhole (*processor, input, settings.blockSize, reference.latency, [&] (juce::int64 done)
        {
            const auto reduction = hooks.readReduction (*processor, (double) done / rate);
            if (! reference.peakReduction || reduction > *reference.peakReduction)
                reference.peakReduction = reduction;
        });
        processor->releaseResources();
        writeWhole (output, rendered, rate, output.hasFileExtension ("flac") ? 24 : 32);
        return reference;
    }

    /** A length, a latency and a form. */
    using Case = std::tuple<int, int, Form>;

    class StreamedRender : public ::testing::TestWithParam<Case>
    {
    protected:
        juce::File file (const juce::String& name) const { return folders.root().getChildFile (name); }

        TemporaryDataFolders folders;
    };
}

TEST_P (StreamedRender, WritesWhatTheWholeFileRenderWrote)
{
    const auto [length, latency, form] = GetParam();
    constexpr double rate = 48000.0;
    const auto signal = makeDemoSignal (rate, form.channels, length / rate);
    ASSERT_EQ (signal.getNumSamples(), length);

    RenderSettings settings;
    settings.output = file (form.output);
    settings.assignments = { "type=classic", "threshold=-6" };
    // At x8 the linear-phase filters delay the output by 48 samples; at x1 nothing does.
    settings.assignments.addArray (latency == 0 ? juce::StringArray { "realtime.ratio=x1" }
                                                : juce::StringArray { "realtime.ratio=x8", "realtime.type=linearphase" });
    if (*form.input != 0)
    {
        settings.input = file (form.input);
        writeWhole (settings.input, signal, rate, form.inputBits);
    }
    else
    {
        settings.demoRate = rate;
        settings.demoChannels = form.channels;
        settings.demoSeconds = length / rate;
    }

    const auto result = runRender (settings, makePluginHooks());
    ASSERT_EQ (result.exitCode, 0) << result.error;

    const auto wholeFile = file (juce::String ("reference") + settings.output.getFileExtension());
    const auto input = *form.input != 0 ? readWhole (settings.input) : signal;
    const auto reference = renderReference (settings, input, rate, wholeFile);
    EXPECT_EQ (result.latency, latency);
    EXPECT_EQ (reference.latency, latency);
    ASSERT_TRUE (result.peakReduction.has_value());
    EXPECT_EQ (*result.peakReduction, reference.peakReduction.value_or (-1.0));
    if (length > 10000)
    {
        EXPECT_GT (*result.peakReduction, 3.0) << "the meter saw the clipping";
    }
    ASSERT_EQ (readWhole (settings.output).getNumSamples(), length);

    if (settings.output.hasFileExtension ("ogg"))
    {
        // Each Ogg stream takes a random serial number: the decoded samples are compared.
        const auto ours = readWhole (settings.output), theirs = readWhole (wholeFile);
        ASSERT_EQ (theirs.getNumSamples(), length);
        ASSERT_EQ (ours.getNumChannels(), theirs.getNumChannels());
        for (int ch = 0; ch < ours.getNumChannels(); ++ch)
            ASSERT_TRUE (std::equal (ours.getReadPointer (ch), ours.getReadPointer (ch) + length, theirs.getReadPointer (ch)))
                << "channel " << ch;
    }
    else
    {
        juce::MemoryBlock ours, theirs;
        ASSERT_TRUE (settings.output.loadFileAsData (ours));
        ASSERT_TRUE (wholeFile.loadFileAsData (theirs));
        EXPECT_TRUE (ours == theirs) << ours.getSize() << " bytes against " << theirs.getSize();
    }
}

// Shorter than a block of 512, exactly one, one sample over, and long: several blocks of
// the file reader (8192 frames) and the writer (16384 frames), with a piece over.
INSTANTIATE_TEST_SUITE_P (Table, StreamedRender,
                          ::testing::Combine (::testing::Values (100, 512, 513, 40000), ::testing::Values (0, 48),
                                              ::testing::ValuesIn (forms)),
                          [] (const auto& info)
                          {
                              return std::get<2> (info.param).name + std::string ("_") + std::to_string (std::get<0> (info.param))
                                     + "frames_latency" + std::to_string (std::get<1> (info.param));
                          });

TEST (StreamedRenderMemory, ALongerFileTakesNoMoreAllocations)
{
    // A file four times as long (with the latency's tail) makes as many allocations: the
    // blocks allocate nothing, the meter's reading among them.
    TemporaryDataFolders folders;
    const auto input = folders.root().getChildFile ("in.wav");
    auto allocationsFor = [&] (int length)
    {
        EXPECT_EQ (AudioFiles::write (input, makeDemoSignal (48000.0, 2, length / 48000.0), 48000.0), "");
        RenderSettings settings;
        settings.input = input;
        settings.output = folders.root().getChildFile ("out.wav");
        settings.assignments = { "realtime.ratio=x8", "realtime.type=linearphase" };
        const auto hooks = makePluginHooks();
        AllocationCounter allocations;
        const auto result = runRender (settings, hooks);
        const auto count = allocations.count();
        EXPECT_EQ (result.exitCode, 0) << result.error;
        EXPECT_EQ (result.latency, 48);
        return count;
    };

    allocationsFor (50000); // what is made once per process
    const auto shorter = allocationsFor (50000);
    EXPECT_EQ (allocationsFor (200000), shorter);
}

TEST (StreamedRenderOutput, ReplacesItsTargetOnlyOnceFinished)
{
    // While a render runs its output grows in a new file beside the target; a render
    // that stops leaves the target as it was, and nothing else behind.
    TemporaryDataFolders folders;
    const auto folder = folders.root().getChildFile ("out");
    ASSERT_TRUE (folder.createDirectory());
    const auto target = folder.getChildFile ("song.wav");
    ASSERT_TRUE (target.replaceWithText ("an earlier render"));
    const auto signal = makeDemoSignal (48000.0, 2, 1.0);

    {
        AudioFiles::Output output;
        ASSERT_EQ (output.open (target, 2, 48000.0), "");
        ASSERT_TRUE (output.write (signal, 0, signal.getNumSamples()));
        EXPECT_EQ (target.loadFileAsString(), "an earlier render");
    }
    EXPECT_EQ (target.loadFileAsString(), "an earlier render");
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "*").size(), 1) << "the temporary file is gone";

    AudioFiles::Output output;
    ASSERT_EQ (output.open (target, 2, 48000.0), "");
    ASSERT_TRUE (output.write (signal, 0, 1000));
    ASSERT_TRUE (output.write (signal, 1000, signal.getNumSamples() - 1000));
    ASSERT_EQ (output.finish(), "");
    AudioFiles::Audio back;
    ASSERT_EQ (AudioFiles::read (target, back), "");
    ASSERT_EQ (back.samples.getNumSamples(), signal.getNumSamples());
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_TRUE (std::equal (signal.getReadPointer (ch), signal.getReadPointer (ch) + signal.getNumSamples(), back.samples.getReadPointer (ch)));
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "*").size(), 1);
}
