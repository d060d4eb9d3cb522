/*
 * Implements the list's two undo actions. PresetChange switches the current preset between copies
 * of the old and new presets and broadcasts a change. UndoablePresetChange saves the list's
 * preset-mode element when it is built. It applies a file on perform and re-reads the saved
 * element on undo.
 */
#include "model/PresetListBase.h"

PresetListBase::PresetChange::PresetChange (PresetListBase& l, std::unique_ptr<Preset> before, std::unique_ptr<Preset> after)
    : list (&l), oldPreset (std::move (before)), newPreset (std::move (after))
{
}

bool PresetListBase::PresetChange::install (const Preset* preset)
{
    // The list is held weakly; once it is gone, perform and undo report failure.
    if (list == nullptr)
        return false;

    // A copy of a preset leaves its file behind: the current preset keeps it.
    auto copy = preset != nullptr ? std::make_unique<Preset> (*preset) : nullptr;
    if (copy != nullptr)
        copy->setFile (preset->getFile());
    list->setCurrentPreset (std::move (copy));
    list->sendChangeMessage();
    return true;
}

bool PresetListBase::PresetChange::perform()
{
    return install (newPreset.get());
}

bool PresetListBase::PresetChange::undo()
{
    return install (oldPreset.get());
}

PresetListBase::UndoablePresetChange::UndoablePresetChange (PresetListBase* l, const juce::File& f)
    : list (l), file (f)
{
    if (l != nullptr)
    {
        // This is filled before any perform, so undo restores the state from before the file was
        // applied.
        saved = l->createXml();
        l->writePresetList (*saved, XmlAble::preset);
    }
}

bool PresetListBase::UndoablePresetChange::perform()
{
    if (list != nullptr)
        list->applyPreset (list->createPresetFromFile (file), nullptr, XmlAble::preset);
    return true;
}

bool PresetListBase::UndoablePresetChange::undo()
{
    if (list != nullptr && saved != nullptr)
        list->readPresetList (*saved, XmlAble::preset, nullptr);
    return true;
}
