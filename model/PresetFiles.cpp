/*
 * Reads a preset file's root through XmlReading, tests folder containment on resolved paths, lists
 * folders in name order, and adds the preset extension to save names.
 */
#include "model/PresetFiles.h"

#include "model/XmlReading.h"

#include <climits>
#include <cstdlib>

namespace PresetFiles
{
std::unique_ptr<juce::XmlElement> readRootElement (const juce::File& file)
{
    juce::String text;
    if (! XmlReading::readTextFile (file, text))
        return nullptr;

    return XmlReading::parseRootElement (text);
}

namespace
{
    juce::String resolvedPath (const juce::File& file)
    {
        char buffer[PATH_MAX];
        // If realpath fails, for example because the path does not exist, the result is an empty
        // string, which isInsideFolder counts as outside.
        if (::realpath (file.getFullPathName().toRawUTF8(), buffer) == nullptr)
            return {};
        return juce::String::fromUTF8 (buffer);
    }
}

bool isInsideFolder (const juce::File& file, const juce::File& folder)
{
    const auto filePath = resolvedPath (file);
    const auto folderPath = resolvedPath (folder);
    if (filePath.isEmpty() || folderPath.isEmpty())
        return false;

    // Both paths are resolved, so a link inside the folder that points elsewhere is judged by its
    // target.
    return juce::File (filePath).isAChildOf (juce::File (folderPath));
}

juce::Array<juce::File> listFolder (const juce::File& folder)
{
    auto entries = folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*");

    struct ByName
    {
        static int compareElements (const juce::File& a, const juce::File& b)
        {
            const auto byCase = a.getFileName().compareIgnoreCase (b.getFileName());
            // Names that are equal ignoring case fall back to case-sensitive order, so "a.xml" and
            // "A.xml" always sort the same way.
            return byCase != 0 ? byCase : a.getFileName().compare (b.getFileName());
        }
    } order;
    entries.sort (order);
    return entries;
}

juce::File withExtension (const juce::File& chosen)
{
    // "bus.XML" is kept as it is; "bus v1.2" becomes the sibling "bus v1.2.xml".
    return chosen.hasFileExtension (extension) ? chosen : chosen.getSiblingFile (chosen.getFileName() + extension);
}
}
