/*
 * Keeps the list's snapshots in memory and saves and restores the list together with its present
 * state. A snapshot is a preset taken from presetSource and stamped with the time; loading one
 * hands a copy of it to each accepting listener. writePresetList stores the type, the last file as
 * a portable name, the present state as first child and a snapshots child. readPresetList looks
 * for that shape and otherwise applies the element itself as a preset.
 */
#include "model/PresetListBase.h"

#include "model/DataFolders.h"
#include "model/Identifiers.h"
#include "model/PresetFiles.h"
#include "model/XmlReading.h"

void PresetListBase::takeSnapshot()
{
    // Without a source, or when the source yields null, nothing is stored and no message is sent.
    if (presetSource == nullptr)
        return;

    auto snapshot = presetSource->createPreset (this, XmlAble::preset);
    if (snapshot == nullptr)
        return;

    // Time of day with seconds in 12-hour form, without the date.
    snapshot->setAttribute (ids::time, juce::Time::getCurrentTime().toString (false, true, true, false));
    snapshots.push_back (std::move (snapshot));
    sendChangeMessage();
}

void PresetListBase::loadSnapshot (int index, VEXOHistory* history)
{
    if (index < 0 || index >= (int) snapshots.size() || snapshots[(size_t) index] == nullptr)
        return;

    // A copy, since a listener may take or read snapshots meanwhile.
    const juce::XmlElement snapshot (*snapshots[(size_t) index]);
    const juce::WeakReference<PresetListBase> alive (this);
    // Walks the listeners from last to first and stops as soon as a listener's loadPreset destroys
    // this list. Null entries and listeners that refuse presets are skipped.
    for (int i = listeners.size(); --i >= 0 && alive != nullptr;)
        if (auto* listener = listeners[i]; listener != nullptr && listener->acceptsPreset())
            listener->loadPreset (this, &snapshot, history, XmlAble::preset);
}

const Preset* PresetListBase::getSnapshot (int index) const
{
    return index >= 0 && index < (int) snapshots.size() ? snapshots[(size_t) index].get() : nullptr;
}

void PresetListBase::removeSnapshot (int index)
{
    if (index < 0 || index >= (int) snapshots.size())
        return;
    // Later snapshots shift down by one: removing index 1 of 3 moves the old index 2 to 1.
    snapshots.erase (snapshots.begin() + index);
    sendChangeMessage();
}

void PresetListBase::clearSnapshots()
{
    while (! snapshots.empty())
        snapshots.pop_back();
    snapshots.shrink_to_fit();
    sendChangeMessage();
}

juce::File PresetListBase::acceptedLastFile (const juce::String& name) const
{
    // Gives an empty File unless the name resolves to a regular file inside the factory or the
    // user folder.
    const auto file = fileFromPortableName (name);
    if (file == juce::File() || ! XmlReading::isRegularFileWithin (file))
        return {};
    if (! PresetFiles::isInsideFolder (file, getFactoryFolder()) && ! PresetFiles::isInsideFolder (file, getUserFolder()))
        return {};
    return file;
}

void PresetListBase::readPresetList (const juce::XmlElement& element, int mode, VEXOHistory* history)
{
    try
    {
        const juce::XmlElement* found = nullptr;
        // Searches the element and then its following siblings. The element itself matches
        // whatever its tag, while a sibling must be tagged presetlist; both need this list's type,
        // and the first match wins.
        for (auto* candidate = &element; candidate != nullptr && found == nullptr; candidate = candidate->getNextElement())
            if ((candidate == &element || candidate->getTagName() == ids::presetlist)
                && candidate->getStringAttribute (ids::type) == type)
                found = candidate;

        if (found != nullptr)
        {
            if (auto* state = found->getFirstChildElement())
                applyPreset (createPresetFromXml (state), history, mode);
            // Set even when the name is rejected, so an empty File replaces any stale last file.
            setLastFile (acceptedLastFile (found->getStringAttribute (ids::lastfile)));
        }
        else
        {
            // Only an element that is itself a preset of this type is applied; the list
            // of another product or element is not.
            applyPreset (createPresetFromXml (&element), history, mode);
        }

        // Read from element, not from found. The snapshots are replaced only when such a child
        // exists, otherwise the present ones are kept, and entries that yield no preset are
        // dropped.
        if (auto* stored = element.getChildByName (ids::snapshots))
        {
            snapshots.clear();
            for (auto* snapshot : stored->getChildIterator())
                if (auto preset = createPresetFromXml (snapshot))
                    snapshots.push_back (std::move (preset));
        }
    }
    catch (...)
    {
    }

    // Sent whether reading finished, stopped on an exception or found nothing.
    sendChangeMessage();
}

void PresetListBase::writePresetList (juce::XmlElement& element, int)
{
    element.setAttribute (ids::type, type);
    // Named by its place in the data folders, so that the state reads the same wherever
    // the plug-in and its shipped presets lie.
    element.setAttribute (ids::lastfile, portableNameOf (getLastFile()));

    // Live state from the source comes first, named with the display name. Without a source the
    // current preset is copied, and with neither no state child is written. The snapshots child is
    // always written, even when empty.
    if (auto* source = getPresetSource())
    {
        if (auto state = source->createPreset (this, XmlAble::preset))
        {
            state->setAttribute (ids::presetName, getDisplayName());
            element.addChildElement (new juce::XmlElement (*state));
        }
    }
    else if (currentPreset != nullptr)
    {
        element.addChildElement (new juce::XmlElement (*currentPreset));
    }

    auto* stored = element.createNewChildElement (ids::snapshots);
    for (const auto& snapshot : snapshots)
        stored->addChildElement (new juce::XmlElement (*snapshot));
}
