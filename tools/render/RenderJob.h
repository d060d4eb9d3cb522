#pragma once

#include "AudioFiles.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

/** What one run of etork-render is asked to do (from the command line). */
struct RenderSettings
{
    // Files as named (see WorkingFolder): a relative name leads from the working folder.
    juce::File input;                  // empty: the built-in demo signal
    juce::File output;                 // empty: derived from the input's name
    int blockSize = 512;               // samples per block, 1..65536
    juce::StringArray assignments;     // "name=value text", applied in order
    juce::File state;                  // a state chunk or a saved state (XML), or empty
    juce::File preset;                 // a preset file, or empty
    bool offline = false;              // use the offline rendering settings
    bool compensateLatency = true;     // line the output up with the input
    bool describeOnly = false;         // print the description and stop
    bool json = false;                 // describe as JSON
    double demoRate = 48000.0;         // Hz, for the demo signal
    double demoSeconds = 6.0;          // s, for the demo signal
    int demoChannels = 2;              // 1 or 2, for the demo signal
};

/** Reads the command line (without the program name). On a mistake `error` tells what
    is wrong; `help` is set for -h/--help. */
struct ParsedArguments
{
    RenderSettings settings;
    juce::String error;
    bool help = false;
};
ParsedArguments parseRenderArguments (const juce::StringArray& arguments);
/** parseRenderArguments over main's arguments (argv[0] is the program), each of which must
    be UTF-8 text. */
ParsedArguments parseCommandLine (int argc, const char* const* argv);
juce::String renderUsage();

/** What the command-line host knows about the plug-in beyond juce::AudioProcessor. */
struct PluginHooks
{
    std::function<std::unique_ptr<juce::AudioProcessor>()> create;
    /** Applies a preset file; returns an error message. Not set: presets unsupported. */
    std::function<juce::String (juce::AudioProcessor&, const juce::File&)> applyPreset;
    /** The gain reduction the plug-in's meter shows after `seconds` of audio, in dB (the
        meter is stepped as it would be in playback). A render reads it after every block,
        with the seconds played so far, through a copy of its own (so a reader may keep
        what it found on the first reading); it should allocate nothing after that first
        reading. Not set: no meter. */
    std::function<double (juce::AudioProcessor&, double seconds)> readReduction;
    /** The plug-in's settings that are no host parameters (oversampling and the like), as
        parameters attached to no processor, named as --set and --describe call them. Not
        set: only the host parameters can be set. */
    std::function<std::vector<std::unique_ptr<juce::AudioProcessorParameter>> (juce::AudioProcessor&)> settings;
    /** Why a saved state named after the plug-in holds nothing it restores (an error
        message), or an empty text. Not set: every such state is handed to the plug-in. */
    std::function<juce::String (juce::AudioProcessor&, const juce::XmlElement& state)> checkState;
};

/** The outcome of a run: an exit code, what went wrong, and what was measured. */
struct RenderResult
{
    int exitCode = 0;                  // 0 success, 1 file or plug-in trouble, 2 bad arguments
    juce::String error;
    juce::String description;          // the plug-in's description (text or JSON)
    int latency = 0;                   // samples, as reported before rendering
    std::optional<double> peakReduction; // dB, the largest the meter showed
    double cpuSecondsPerSecond = 0.0;  // CPU time per second of audio
    double seconds = 0.0;              // length rendered, s
    double sampleRate = 0.0;           // Hz
    int channels = 0;
    juce::File output;
    juce::String outputFormat;
};

/** Runs etork-render's whole job: a description pass, then one instance created, laid
    out, prepared, set up from state, preset and assignments, and fed the signal in
    blocks; the output is written to a file. */
RenderResult runRender (const RenderSettings& settings, const PluginHooks& hooks);

/** The human-readable account of a result, as etork-render prints it. */
juce::String describeResult (const RenderSettings& settings, const RenderResult& result);

/** Loads a state chunk (JUCE's binary form) or a saved state (an XML file) into the
    processor; returns an error message. A state whose root is not named after the
    processor (another product's) is refused, and so is a saved state that would not fit a
    state chunk (XmlReading::maxFileBytes) once its text is written as the chunk's XML, and
    one that `check` (PluginHooks::checkState) refuses. */
juce::String loadStateFile (juce::AudioProcessor& processor, const juce::File& file,
                            const decltype (PluginHooks::checkState)& check = {});

class HostParameters;

/** The description of a processor as a host reads it (buses, parameters with their
    texts, latency) in text or JSON form, followed by the settings among `parameters` that
    are no host parameters ("settings" in JSON). */
juce::String describeProcessor (juce::AudioProcessor& processor, const HostParameters& parameters, bool json);
