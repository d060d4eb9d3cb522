/*
 * Runs one render as a host would. `runRender` first checks names against the working folder,
 * opens the input file or sets up the demo signal, and creates the output file. It then makes a
 * throwaway instance for a description pass and builds the processor that renders. That processor
 * is given its bus layout and rate, then a state, a preset and parameter assignments in that
 * order, before `BlockRenderer` streams blocks from input to output. Failures return exit code 1,
 * or 2 for a demo that is too long, an unsupported preset or a bad assignment. `describeProcessor`
 * lists buses and parameters as text or JSON, and `describeResult` summarises a finished render.
 */
#include "RenderJob.h"

#include "BlockRenderer.h"
#include "DemoSignal.h"
#include "HostParameters.h"
#include "WorkingFolder.h"
#include "model/XmlReading.h"

#include <cmath>
#include <limits>

namespace
{
    // These are the normalised positions whose texts --describe --json lists for every parameter.
    constexpr float describedPoints[] = { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f };

    RenderResult failure (int code, const juce::String& message)
    {
        RenderResult result;
        result.exitCode = code;
        result.error = message;
        return result;
    }

    juce::File defaultOutput (const RenderSettings& settings)
    {
        // With no input the demo signal is rendered; its default output is named relative to the
        // working folder.
        if (settings.input == juce::File())
            return WorkingFolder::given ("etork-demo.wav");
        // Beside the input in the folder its name leads to: the name's text is kept.
        const auto path = settings.input.getFullPathName();
        // The folder is cut from the full path as text, up to and including the last '/':
        // "/a/b/song.flac" gives "/a/b/song-etork.wav".
        return juce::File::createFileWithoutCheckingPath (path.upToLastOccurrenceOf ("/", true, false)
                                                          + settings.input.getFileNameWithoutExtension() + "-etork.wav");
    }

    juce::String layoutName (int channels)
    {
        // One channel is "mono", two are "stereo", and six give "6 channels".
        return channels == 1 ? "mono" : channels == 2 ? "stereo" : juce::String (channels) + " channels";
    }
}

//==============================================================================
juce::String loadStateFile (juce::AudioProcessor& processor, const juce::File& file,
                            const decltype (PluginHooks::checkState)& check)
{
    const auto path = WorkingFolder::shown (file);
    if (! XmlReading::isRegularFileWithin (file))
        return "cannot read state \"" + path + "\": no such file, not a regular file or too large";

    juce::MemoryBlock data;
    if (! file.loadFileAsData (data))
        return "cannot read state \"" + path + "\"";

    // The binary chunk form is tried first; the data is read as XML text only when that fails.
    auto xml = XmlReading::parseBinary (data.getData(), data.getSize());
    if (xml == nullptr)
    {
        // Not a chunk: a saved state is the chunk's XML element as a text file.
        xml = XmlReading::parseBytes (data.getData(), data.getSize());
        if (xml == nullptr)
            return "cannot read state \"" + path + "\": neither a state chunk nor an XML state";
        // The XML is converted to chunk form, so `setStateInformation` below receives a chunk
        // whichever form the file held.
        data.reset();
        juce::AudioProcessor::copyXmlToBinary (*xml, data);

        // The chunk writes every character outside ASCII as a reference (up to six times
        // its bytes in the file): a plug-in's reader would refuse one that outgrew its limit.
        if (data.getSize() > (size_t) XmlReading::maxFileBytes)
            return "cannot use state \"" + path + "\": as a state chunk it takes "
                   + juce::String ((juce::int64) data.getSize()) + " bytes, more than the "
                   + juce::String (XmlReading::maxFileBytes) + " a state chunk may hold";
    }

    // The state's root is named after the product that wrote it.
    if (xml->getTagName() != processor.getName())
        return "cannot use state \"" + path + "\": it belongs to \"" + xml->getTagName() + "\", not "
               + processor.getName();
    // The optional check hook runs after the name test and can refuse the state with its own
    // reason.
    if (check)
        if (auto why = check (processor, *xml); why.isNotEmpty())
            return "cannot use state \"" + path + "\": " + why;

    // This is reached only when every check passed; on any error the processor's state is left as
    // it was.
    processor.setStateInformation (data.getData(), (int) data.getSize());
    return {};
}

namespace
{
    /** One parameter or setting as --describe --json lists it. */
    juce::var describeEntry (const HostParameters& parameters, int index)
    {
        auto& p = parameters[index];
        auto entry = std::make_unique<juce::DynamicObject>();
        entry->setProperty ("name", parameters.getName (index));
        entry->setProperty ("value", p.getValue());
        entry->setProperty ("text", p.getCurrentValueAsText());
        entry->setProperty ("default", p.getText (p.getDefaultValue(), 1024));
        // The range a host that carries plain numbers (LV2) is told.
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (&p))
        {
            entry->setProperty ("minimum", ranged->getNormalisableRange().start);
            entry->setProperty ("maximum", ranged->getNormalisableRange().end);
            entry->setProperty ("plainDefault", ranged->convertFrom0to1 (p.getDefaultValue()));
        }
        else
        {
            entry->setProperty ("minimum", 0.0f);
            entry->setProperty ("maximum", 1.0f);
            entry->setProperty ("plainDefault", p.getDefaultValue());
        }
        entry->setProperty ("boolean", p.isBoolean());
        juce::Array<juce::var> texts;
        for (auto v : describedPoints)
            texts.add (p.getText (v, 1024));
        entry->setProperty ("texts", texts);
        juce::Array<juce::var> steps;
        // Steps are listed under the same rule as `getChoices`: discrete, with 2 to 1000 steps.
        if (p.isDiscrete() && p.getNumSteps() >= 2 && p.getNumSteps() <= 1000)
            for (int k = 0; k < p.getNumSteps(); ++k)
                steps.add (p.getText ((float) k / (float) (p.getNumSteps() - 1), 1024));
        entry->setProperty ("steps", steps);
        // The var takes the object by reference count, so releasing the unique_ptr hands ownership
        // over.
        return entry.release();
    }

    /** One parameter or setting as --describe lists it: index, name, value, then its
        choices or its range. */
    juce::String describeLine (const HostParameters& parameters, int index, const juce::String& key)
    {
        auto& p = parameters[index];
        const auto choices = parameters.getChoices (index);
        // Settings are keyed "-" instead of an index, since they are set by name only.
        return key.paddedLeft (' ', 5) + "  " + parameters.getName (index).paddedRight (' ', 16) + " "
               + p.getCurrentValueAsText().paddedRight (' ', 11) + "  ("
               + (choices.isEmpty() ? p.getText (0.0f, 1024) + " to " + p.getText (1.0f, 1024)
                                    : choices.joinIntoString (", "))
               + ")\n";
    }
}

juce::String describeProcessor (juce::AudioProcessor& processor, const HostParameters& parameters, bool json)
{
    const int numHost = parameters.getNumHostParameters();

    if (json)
    {
        auto root = std::make_unique<juce::DynamicObject>();
        root->setProperty ("name", processor.getName());
        root->setProperty ("latency", processor.getLatencySamples());

        // Inputs come first, then outputs.
        for (const bool isInput : { true, false })
        {
            juce::Array<juce::var> buses;
            for (int b = 0; b < processor.getBusCount (isInput); ++b)
            {
                auto* bus = processor.getBus (isInput, b);
                auto entry = std::make_unique<juce::DynamicObject>();
                entry->setProperty ("name", bus->getName());
                entry->setProperty ("channels", bus->getNumberOfChannels());
                buses.add (entry.release());
            }
            root->setProperty (isInput ? "inputs" : "outputs", buses);
        }

        juce::Array<juce::var> hostParameters, settings;
        for (int i = 0; i < parameters.size(); ++i)
            (i < numHost ? hostParameters : settings).add (describeEntry (parameters, i));
        root->setProperty ("parameters", hostParameters);
        root->setProperty ("settings", settings);
        return juce::JSON::toString (juce::var (root.release()));
    }

    juce::String text;
    text << processor.getName() << "\n";
    for (const bool isInput : { true, false })
        for (int b = 0; b < processor.getBusCount (isInput); ++b)
        {
            auto* bus = processor.getBus (isInput, b);
            text << "  " << (isInput ? "input" : "output") << " bus \"" << bus->getName()
                 << "\": " << layoutName (bus->getNumberOfChannels()) << "\n";
        }
    text << "  latency: " << processor.getLatencySamples() << " samples\n";
    text << "  " << numHost << " parameters:\n";
    for (int i = 0; i < numHost; ++i)
        text << describeLine (parameters, i, juce::String (i));
    if (parameters.size() > numHost)
    {
        text << "  " << (parameters.size() - numHost) << " settings (set by name; no host parameters):\n";
        for (int i = numHost; i < parameters.size(); ++i)
            text << describeLine (parameters, i, "-");
    }
    return text;
}

//==============================================================================
RenderResult runRender (const RenderSettings& settings, const PluginHooks& hooks)
{
    if (! hooks.create)
        return failure (1, "no plug-in to render with");

    // A name that leads from a working folder that is gone is refused before anything is
    // read or made.
    const auto output = settings.output != juce::File() ? settings.output : defaultOutput (settings);
    // Every relative name is refused while the working folder is gone, except the output when only
    // describing, since nothing is written then.
    if (const auto why = WorkingFolder::whyRelativeNamesLeadNowhere(); why.isNotEmpty())
        for (const auto* file : { &settings.input, &output, &settings.state, &settings.preset })
            if (WorkingFolder::isRelative (*file) && ! (file == &output && settings.describeOnly))
                return failure (1, "cannot use \"" + file->getFullPathName() + "\": " + why);

    // The signal, and where it goes, before anything is built. Neither input is held
    // whole: a file is read and the demo signal made a block at a time as it is played.
    AudioFiles::Input file;
    std::optional<DemoSignal> demo;
    if (settings.input != juce::File())
    {
        if (auto error = file.open (settings.input); error.isNotEmpty())
            return failure (1, error);
    }
    else
    {
        // As many frames as a file may hold.
        constexpr auto maxFrames = (double) std::numeric_limits<int>::max();
        if (settings.demoRate * settings.demoSeconds > maxFrames)
            return failure (2, "--seconds " + juce::String (settings.demoSeconds) + " at --rate "
                                   + juce::String (settings.demoRate) + " is more than " + juce::String ((juce::int64) maxFrames)
                                   + " frames; at this rate give at most "
                                   + juce::String (std::floor (maxFrames / settings.demoRate * 100.0) / 100.0) + " s");
        demo.emplace (settings.demoRate, settings.demoChannels, settings.demoSeconds);
    }
    const int channels = demo ? demo->getNumChannels() : file.getNumChannels();
    const auto length = demo ? demo->getLength() : file.getLength();
    const auto sampleRate = demo ? settings.demoRate : file.getSampleRate();

    // The output's name is resolved once, here, and its new file made: nothing is rendered
    // for a name that cannot be written.
    AudioFiles::Output written;
    // Nothing is opened for writing when only describing.
    if (! settings.describeOnly)
        if (auto error = written.open (output, channels, sampleRate, settings.input); error.isNotEmpty())
            return failure (1, error);

    // The description pass a host makes before it inserts the plug-in.
    {
        // The probe is destroyed at the end of this block, before the rendering instance is
        // created; its description is discarded.
        auto probe = hooks.create();
        if (probe == nullptr)
            return failure (1, "the plug-in could not be created");
        describeProcessor (*probe, HostParameters (*probe), false);
    }

    auto processor = hooks.create();
    if (processor == nullptr)
        return failure (1, "the plug-in could not be created");

    // One input and one output bus are requested, mono for 1 channel and stereo otherwise.
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    if (! processor->setBusesLayout (layout))
        return failure (1, "the plug-in does not accept " + layoutName (channels) + " audio");

    // The offline flag, rate and block size are set before `prepareToPlay`, so the processor
    // prepares for the mode it will render in.
    processor->setNonRealtime (settings.offline);
    processor->setRateAndBufferSizeDetails (sampleRate, settings.blockSize);
    processor->prepareToPlay (sampleRate, settings.blockSize);

    // The state is applied first, then the preset, then the assignments, so each later step
    // overrides what an earlier one set.
    if (settings.state != juce::File())
        if (auto error = loadStateFile (*processor, settings.state, hooks.checkState); error.isNotEmpty())
            return failure (1, error);

    if (settings.preset != juce::File())
    {
        if (! hooks.applyPreset)
            return failure (2, "this plug-in takes no preset files");
        if (auto error = hooks.applyPreset (*processor, settings.preset); error.isNotEmpty())
            return failure (1, error);
    }

    // Settings from the hook are owned by `parameters`, which lives until the function returns,
    // past the render.
    HostParameters parameters (*processor, hooks.settings ? hooks.settings (*processor) : HostParameters::Settings());
    for (auto& assignment : settings.assignments)
        if (auto error = parameters.setFromAssignment (assignment); error.isNotEmpty())
            return failure (2, error);

    RenderResult result;
    result.latency = processor->getLatencySamples();
    result.sampleRate = sampleRate;
    result.channels = channels;
    // For example, 288000 frames at 48000 Hz give 6 s.
    result.seconds = (double) length / sampleRate;

    if (settings.describeOnly)
    {
        // The description shows the state, preset and assignments applied above.
        result.description = describeProcessor (*processor, parameters, settings.json);
        processor->releaseResources();
        return result;
    }

    jassert (processor->getTotalNumOutputChannels() == channels);
    BlockRenderer renderer;
    renderer.blockSize = settings.blockSize;
    // A negative reported latency removes nothing.
    renderer.latencyToRemove = settings.compensateLatency ? juce::jmax (0, result.latency) : 0;
    if (hooks.readReduction)
    {
        // The meter is read after every block, with the samples played so far (the
        // latency's tail too): the peak is the largest of these readings. Each render
        // reads through a fresh copy of the reader.
        auto* p = processor.get();
        // Each reading gets the time played so far: 24000 samples at 48000 Hz is 0.5 s. Non-finite
        // readings are ignored, and the first finite one starts the peak.
        renderer.afterBlock = [&result, readReduction = hooks.readReduction, p, sampleRate] (juce::int64 samplesDone)
        {
            const auto reduction = readReduction (*p, (double) samplesDone / sampleRate);
            if (std::isfinite (reduction) && (! result.peakReduction || reduction > *result.peakReduction))
                result.peakReduction = reduction;
        };
    }

    BlockRenderer::Stream stream;
    stream.channels = channels;
    stream.length = length;
    bool readFailed = false;
    // The flag records a failed file read, so the message after the render can tell a bad input
    // from a failed write.
    stream.read = [&] (juce::AudioBuffer<float>& into, int n)
    {
        if (demo)
            demo->generate (into, 0, n);
        else
            readFailed = ! file.read (into, 0, n);
        return ! readFailed;
    };
    stream.write = [&written] (const juce::AudioBuffer<float>& from, int start, int n) { return written.write (from, start, n); };

    double cpu = 0.0;
    const bool rendered = renderer.render (*processor, stream, &cpu);
    processor->releaseResources();
    // For example, 0.06 s of CPU time for 6 s of audio gives 0.01, which `describeResult` prints
    // as 10 ms.
    result.cpuSecondsPerSecond = result.seconds > 0.0 ? cpu / result.seconds : 0.0;

    if (! rendered)
        return failure (1, readFailed ? file.damaged() : written.failed());
    // The output is only finished after a complete render, and finishing can still fail.
    if (auto error = written.finish(); error.isNotEmpty())
        return failure (1, error);

    result.output = output;
    result.outputFormat = AudioFiles::formatForExtension (output);
    return result;
}

juce::String describeResult (const RenderSettings& settings, const RenderResult& result)
{
    // When only describing, the description built in `runRender` is returned as it is.
    if (settings.describeOnly)
        return result.description;

    juce::String text;
    text << "rendered " << (settings.input == juce::File() ? juce::String ("the demo signal") : WorkingFolder::shown (settings.input))
         << " (" << juce::String (result.seconds, 2) << " s, " << layoutName (result.channels) << ", "
         << juce::String (result.sampleRate, 0) << " Hz) in blocks of " << settings.blockSize
         << (settings.offline ? ", offline" : "") << "\n";
    text << "latency: " << result.latency << " samples"
         << (settings.compensateLatency && result.latency > 0 ? " (removed from the output)" : "") << "\n";
    text << "peak gain reduction: "
         << (result.peakReduction ? juce::String (*result.peakReduction, 2) + " dB" : juce::String ("not metered")) << "\n";
    text << "CPU time: " << juce::String (result.cpuSecondsPerSecond * 1000.0, 2) << " ms per second of audio\n";
    text << "wrote " << WorkingFolder::shown (result.output) << " ("
         << (result.outputFormat == "WAV" ? "32-bit float WAV" : result.outputFormat) << ")\n";
    return text;
}
