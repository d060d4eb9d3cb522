#pragma once

#include "model/PresetListBase.h"

/** A preset list whose presets are objects of `PresetType` (a Preset or a subclass with the
    same constructors). */
template <class PresetType>
class PresetList : public PresetListBase
{
public:
    /** A list of presets of `type` in (data folder)/firstFolderPart/secondFolderPart; an
        effect element adds itself as listener and preset source afterwards. */
    PresetList (const juce::String& type, const juce::String& firstFolderPart, const juce::String& secondFolderPart)
        : PresetListBase (type, firstFolderPart, secondFolderPart)
    {
    }

    /** The product's own list: presets of the product's name in "<name>/presets", made by
        the product and applied to it first. */
    template <class Product>
    explicit PresetList (Product& product)
        : PresetListBase (product.getName(), {}, product.getName() + "/presets")
    {
        setPresetSource (static_cast<PresetSource*> (&product));
        addListener (static_cast<PresetListListener*> (&product));
    }

    std::unique_ptr<Preset> createPresetFromFile (const juce::File& file) override
    {
        return unwrapExportedState (std::make_unique<PresetType> (file));
    }

    std::unique_ptr<Preset> createPresetFromXml (const juce::XmlElement* element) override
    {
        return element != nullptr ? std::make_unique<PresetType> (*element) : nullptr;
    }
};
