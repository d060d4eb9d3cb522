#pragma once

#include "frame/Product.h"
#include "frame/VEXOFrame.h"
#include "model/PresetList.h"

/** A product with a preset list of its own: the list asks the product for presets of its
    state and hands chosen presets back to it, and its factory presets are the host's
    programs. */
template <class PresetType>
class SimpleProduct : public Product
{
public:
    SimpleProduct (VEXOFrame& frame, const juce::String& name)
        : Product (frame, name), presetList (*this)
    {
        frame.setProgramSource (presetList);
    }

    PresetListBase* getPresetList() override { return &presetList; }

    /** A new, empty preset of the product's name and version; the concrete product fills it.
        The frame's "pluginParameters" are not written: the product keeps its own list. */
    std::unique_ptr<Preset> createPreset (PresetListBase*, int) override
    {
        return std::make_unique<PresetType> (getName(), (double) getVersion());
    }

protected:
    PresetList<PresetType> presetList;
};
