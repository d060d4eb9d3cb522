#pragma once

#include "PluginFixture.h"

#include "model/PresetListBase.h"

#include <vector>

/** The data that ships with e-tork, as the build stages it. */
inline const juce::File shippedData { ETORK_SHIPPED_DATA_DIR };

/** An instance as a new user's: empty data folders of its own, and the shipped data. */
struct ShippedInstance
{
    TemporaryDataFolders folders;
    ScopedShippedDataFolder shipped { shippedData };
    PluginInstance plugin { false };

    PresetListBase& presets() const { return *plugin.product().getPresetList(); }
};

/** The names of the shipped factory presets (their file names), sorted. */
inline std::vector<juce::String> shippedPresetNames()
{
    juce::StringArray names;
    for (const auto& file : shippedData.getChildFile ("e-tork/presets").findChildFiles (juce::File::findFiles, false, "*.xml"))
        names.add (file.getFileNameWithoutExtension());
    names.sort (true);
    return { names.begin(), names.end() };
}
