#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** File helpers of the preset lists. Every file goes through the safe reader's checks. */
namespace PresetFiles
{
    /** The root element of the file alone (tag and attributes, no children); null when
        the file fails the reader's checks or does not start with an element. */
    std::unique_ptr<juce::XmlElement> readRootElement (const juce::File& file);

    /** True when the file, with links resolved, lies below the folder (also resolved). */
    bool isInsideFolder (const juce::File& file, const juce::File& folder);

    /** The folder's files and sub-folders, hidden ones included, sorted by name ignoring
        case (file systems hand them out in no useful order). */
    juce::Array<juce::File> listFolder (const juce::File& folder);

    /** The extension of every file the preset lists read (presets and exported states). */
    inline constexpr const char* extension = ".xml";

    /** The file a save chosen as `chosen` writes: the name as typed when it ends in ".xml"
        (in any case), else that name with ".xml" appended, so that a dot of the name's own
        ("drum bus v1.2") stays in it. */
    juce::File withExtension (const juce::File& chosen);
}
