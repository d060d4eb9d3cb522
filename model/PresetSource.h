#pragma once

#include "model/Preset.h"

#include <memory>

class PresetListBase;
class VEXOHistory;

/** An object whose present state can become a preset (the product, an effect element). */
class PresetSource
{
public:
    virtual ~PresetSource() = default;

    /** A new preset of the present state, owned by the caller. Preset lists always pass
        mode 1 (preset); `list` may be null. */
    virtual std::unique_ptr<Preset> createPreset (PresetListBase* list, int mode) = 0;

    /** A name for presets of this source; empty by default. */
    virtual juce::String getPresetName() { return {}; }

    /** Removes from a preset of this source what a preset carries but never restores when it
        is applied as a preset (editor settings, meter readings), so that comparing a preset
        file with the present state looks only at what loading the file would change. */
    virtual void removeUnappliedParts (juce::XmlElement&) {}
};

/** An object that applies presets chosen in a preset list. */
class PresetListListener
{
public:
    virtual ~PresetListListener() = default;

    /** Applies the preset element. By default a listener that is also persistent reads the
        element with its own readXml; others do nothing. With a history, the changes become
        undo steps of the transaction in progress. */
    virtual void loadPreset (PresetListBase* list, const juce::XmlElement* preset,
                             VEXOHistory* history, int mode);

    /** Whether this listener wants presets at all. */
    virtual bool acceptsPreset() { return true; }
};
