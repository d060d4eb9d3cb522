/*
 * Reads the host-check settings into one file-wide HostCheckConfig and loads the installed plug-in
 * through JUCE's LV2 or VST3 format object, each made on first use and kept until releaseFormats.
 * describe asks the format for the plug-in under the configured prefix and accepts exactly one
 * description. create builds an instance from that description and refuses it if any loaded
 * <name>.so lies outside the prefix. It then lays the instance out stereo in and out and prepares
 * it. load fills the config that get returns, so it must run before the other calls read it.
 */
#include "HostedPlugin.h"

#include <cstdlib>
#include <link.h>

namespace
{
    HostCheckConfig config;

    // One format object per kind for the whole run: LV2's keeps the world of loaded bundles.
    std::unique_ptr<juce::LV2PluginFormat> lv2;
    std::unique_ptr<juce::VST3PluginFormat> vst3;

    // Each kind's object is made on the first call for that kind and then reused, so LV2's loaded
    // bundles stay loaded across describe and create until releaseFormats resets both.
    juce::AudioPluginFormat& formatFor (HostedPlugin::Format format)
    {
        if (format == HostedPlugin::Format::lv2)
        {
            if (lv2 == nullptr)
                lv2 = std::make_unique<juce::LV2PluginFormat>();
            return *lv2;
        }
        if (vst3 == nullptr)
            vst3 = std::make_unique<juce::VST3PluginFormat>();
        return *vst3;
    }
}

const HostCheckConfig& HostCheckConfig::get()
{
    return config;
}

bool HostCheckConfig::load (const juce::File& file, juce::String& error)
{
    // A file that does not parse to a JSON object is the only failure reported; absent string keys
    // read as empty strings.
    const auto json = juce::JSON::parse (file.loadFileAsString());
    if (! json.isObject())
    {
        error = "cannot read the host check settings " + file.getFullPathName();
        return false;
    }

    config.name = json["name"].toString();
    config.lv2Uri = json["lv2uri"].toString();
    config.prefix = juce::File (json["prefix"].toString());
    config.home = juce::File (json["home"].toString());
    config.renderTool = juce::File (json["render"].toString());
    config.workFolder = juce::File (json["work"].toString());
    for (auto& p : *json["parameters"].getArray())
        config.parameters.add (p.toString());
    for (auto& s : *json["settings"].getArray())
        config.settings.add (s.toString());
    config.workFolder.createDirectory();
    return true;
}

juce::StringArray HostedPlugin::loadedCopies()
{
    juce::StringArray paths;
    // dl_iterate_phdr calls back once per loaded object, and returning 0 lets it visit all of
    // them. The leading slash in the suffix keeps "/xe-tork.so" from matching the name "e-tork".
    dl_iterate_phdr ([] (dl_phdr_info* info, size_t, void* data)
                     {
                         const juce::String path (info->dlpi_name);
                         if (path.endsWith ("/" + HostCheckConfig::get().name + ".so"))
                             static_cast<juce::StringArray*> (data)->addIfNotAlreadyThere (path);
                         return 0;
                     },
                     &paths);
    return paths;
}

void HostCheckConfig::applyEnvironment (bool withDisplay)
{
    // Without DISPLAY JUCE opens ":0.0": a name that is no display keeps it off X.
    if (! withDisplay)
        ::setenv ("DISPLAY", "none", 1);
    // An empty home in the settings leaves HOME as the process got it.
    if (config.home != juce::File())
        ::setenv ("HOME", config.home.getFullPathName().toRawUTF8(), 1);
}

std::unique_ptr<juce::PluginDescription> HostedPlugin::describe (Format format, juce::String& error)
{
    const auto& c = HostCheckConfig::get();
    auto& pluginFormat = formatFor (format);
    juce::OwnedArray<juce::PluginDescription> found;

    if (format == Format::lv2)
    {
        static bool searched = false;
        // std::exchange hands back false only on the first call, so the prefix's lib/lv2 is
        // searched once per process.
        if (! std::exchange (searched, true))
            pluginFormat.searchPathsForPlugins (juce::FileSearchPath (c.prefix.getChildFile ("lib/lv2").getFullPathName()),
                                                false, false);
        // JUCE's LV2 hosting also loads ~/.lv2 and the system folders, and of two bundles
        // with one URI lilv keeps the first it met: the bundle under test must be there.
        const auto manifest = c.prefix.getChildFile ("lib/lv2").getChildFile (c.name + ".lv2").getChildFile ("manifest.ttl");
        // A bundle found elsewhere could shadow this one, so the install's own manifest must name
        // the URI before the description is trusted.
        if (! manifest.loadFileAsString().contains ("<" + c.lv2Uri + ">"))
        {
            error = "no LV2 bundle of " + c.lv2Uri + " at " + c.prefix.getFullPathName();
            return nullptr;
        }
        pluginFormat.findAllTypesForFile (found, c.lv2Uri);
    }
    else
    {
        const auto bundle = c.prefix.getChildFile ("lib/vst3").getChildFile (c.name + ".vst3");
        pluginFormat.findAllTypesForFile (found, bundle.getFullPathName());
    }

    // No match and several matches both fail; the message carries the count, e.g. "found 2 LV2
    // plug-ins at …".
    if (found.size() != 1)
    {
        error = "found " + juce::String (found.size()) + " " + formatName (format) + " plug-ins at " + c.prefix.getFullPathName();
        return nullptr;
    }
    return std::unique_ptr<juce::PluginDescription> (found.removeAndReturn (0));
}

std::unique_ptr<juce::AudioPluginInstance> HostedPlugin::create (Format format, double sampleRate, int blockSize,
                                                                 juce::String& error)
{
    const auto description = describe (format, error);
    if (description == nullptr)
        return nullptr;
    return create (format, *description, sampleRate, blockSize, error);
}

std::unique_ptr<juce::AudioPluginInstance> HostedPlugin::create (Format format, const juce::PluginDescription& description,
                                                                 double sampleRate, int blockSize, juce::String& error)
{
    auto instance = formatFor (format).createInstanceFromDescription (description, sampleRate, blockSize, error);
    if (instance == nullptr)
        return nullptr;

    // Every copy of the binary in the process is checked, not only the new one. So an instance
    // whose format loaded a binary from outside the prefix is dropped even though it was created.
    for (const auto& loaded : loadedCopies())
        if (! juce::File (loaded).isAChildOf (HostCheckConfig::get().prefix))
        {
            error = "the " + formatName (format) + " plug-in was loaded from " + loaded + ", not from "
                  + HostCheckConfig::get().prefix.getFullPathName();
            return nullptr;
        }

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    if (! instance->setBusesLayout (layout))
    {
        error = "the " + formatName (format) + " plug-in refuses a stereo layout";
        return nullptr;
    }

    // The same rate and block size given to the format are set again before prepareToPlay.
    instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
    instance->prepareToPlay (sampleRate, blockSize);
    return instance;
}

juce::Array<juce::AudioProcessorParameter*> HostedPlugin::pluginParameters (juce::AudioPluginInstance& instance)
{
    auto parameters = instance.getParameters();
    // The bypass is removed by identity; the program choice is removed by its name, read up to
    // 1024 characters.
    parameters.removeFirstMatchingValue (instance.getBypassParameter());
    // JUCE's VST3 wrapper names it so; choosing a value loads a factory preset.
    parameters.removeIf ([] (auto* p) { return p->getName (1024) == "Program"; });
    return parameters;
}

void HostedPlugin::releaseFormats()
{
    // Later calls to formatFor make fresh format objects.
    lv2.reset();
    vst3.reset();
}
