#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <ostream>

/** What the host checks are told about the plug-in under test (a JSON file written by
    the build, named with --config=FILE on the command line). */
struct HostCheckConfig
{
    juce::String name;              // product name: bundle names are <name>.lv2 and <name>.vst3
    juce::String lv2Uri;
    juce::File prefix;              // install prefix holding lib/lv2 and lib/vst3
    juce::File home;                // the home folder the checks run with
    juce::File renderTool;          // the command-line host built over the same plug-in
    juce::StringArray parameters;   // the host parameter names in host order
    juce::StringArray settings;     // "name=value" assignments used for renders and state
    juce::File workFolder;          // where the checks may write files

    static const HostCheckConfig& get();
    static bool load (const juce::File& file, juce::String& error);

    /** The environment the checks run in: the configured home (JUCE's LV2 hosting loads
        the bundles in ~/.lv2) and no display unless the checks open editors. Call before
        JUCE starts. */
    static void applyEnvironment (bool withDisplay);
};

/** Loads the installed plug-in in one format from its absolute install path, as a host
    does. */
struct HostedPlugin
{
    enum class Format { lv2, vst3 };

    static juce::String formatName (Format format) { return format == Format::lv2 ? "LV2" : "VST3"; }

    /** The plug-in's description as the format reads it from the install location. */
    static std::unique_ptr<juce::PluginDescription> describe (Format format, juce::String& error);

    /** A new instance, laid out stereo in and out and prepared; null (with the error) also
        when a plug-in binary from outside the prefix was loaded. */
    static std::unique_ptr<juce::AudioPluginInstance> create (Format format, double sampleRate, int blockSize,
                                                              juce::String& error);

    /** The same from a description found before; callable from any thread once the format
        has described the plug-in (JUCE creates the instance on the host's message thread). */
    static std::unique_ptr<juce::AudioPluginInstance> create (Format format, const juce::PluginDescription& description,
                                                              double sampleRate, int blockSize, juce::String& error);

    /** The plug-in binaries (<name>.so) loaded into this process, by path. */
    static juce::StringArray loadedCopies();

    /** Deletes the format objects; call before JUCE shuts down. */
    static void releaseFormats();

    /** The host parameters that belong to the plug-in: the host's own bypass and the
        program choice that VST3 hosts get as a parameter are left out. */
    static juce::Array<juce::AudioProcessorParameter*> pluginParameters (juce::AudioPluginInstance& instance);
};

/** Test names and messages show the format by name. */
void PrintTo (HostedPlugin::Format format, std::ostream* os);
