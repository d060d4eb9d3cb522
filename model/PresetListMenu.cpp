/*
 * Builds the preset pop-up menu from the user and factory folders, maps a chosen id back to its
 * file, and steps to the next or previous preset. addFolderToMenu does every walk: given a menu it
 * adds items and sub-menus, and given none it only collects paths and optionally texts. The menu
 * ids, getPresetFiles and the next/previous order therefore come from one traversal order, with id
 * = firstId + index into files. A choice arrives asynchronously, and the file is then read again
 * in full and applied within one gesture.
 */
#include "model/PresetListBase.h"

#include "model/AsyncMenu.h"
#include "model/MenuIcons.h"
#include "model/ParameterGesture.h"
#include "model/PresetFiles.h"
#include "model/VEXOHistory.h"

// Walks depth-first in PresetFiles::listFolder order, skipping symbolic links and sub-folders once
// depth reaches maxMenuDepth. Each xml file whose root is a preset of this type gets the id
// firstId + files.size(), taken before its path is appended. With firstId 1, the third preset
// found gets id 3 and its path sits at files[2]. The sub-folder walk shares files and firstId, so
// ids keep counting across folders, and a null menu stays null all the way down.
void PresetListBase::addFolderToMenu (juce::PopupMenu* menu, juce::StringArray& files, const juce::File& folder,
                                      int firstId, int depth, juce::StringArray* texts)
{
    for (const auto& entry : PresetFiles::listFolder (folder))
    {
        if (entry.isDirectory())
        {
            // Links are not followed (one to a parent folder would never end), and the
            // depth is bounded.
            if (entry.isSymbolicLink() || depth >= maxMenuDepth)
                continue;

            juce::PopupMenu subMenu;
            addFolderToMenu (menu != nullptr ? &subMenu : nullptr, files, entry, firstId, depth + 1, texts);
            // A sub-folder with no matching preset at any depth is left out of the menu.
            if (menu != nullptr && subMenu.getNumItems() > 0)
                menu->addSubMenu (entry.getFileName(), subMenu);
            continue;
        }

        if (! entry.hasFileExtension ("xml"))
            continue;

        const auto root = PresetFiles::readRootElement (entry);
        if (root == nullptr || ! isPresetOfThisType (*root))
            continue;

        const auto text = getMenuText (*root, entry);
        if (texts != nullptr)
            texts->add (text);
        if (menu != nullptr)
        {
            std::unique_ptr<juce::Drawable> icon;
            // Only the last loaded file is marked: fully checked while the current preset is
            // unmodified, half checked once it is not.
            if (currentPreset != nullptr && entry == getLastFile())
                icon = MenuIcons::createIconDrawable (isPresetUnmodified() ? "checked" : "semiChecked", false);
            menu->addItem (firstId + files.size(), text, true, false, std::move (icon));
        }
        // Appended only after the item is added, so the id computed above points at this path.
        files.add (entry.getFullPathName());
    }
}

juce::SparseSet<int> PresetListBase::buildPresetMenu (juce::PopupMenu& menu, juce::StringArray& files, int firstId)
{
    juce::PopupMenu user, factory;
    addFolderToMenu (&user, files, getUserFolder(), firstId, 0);
    // User presets are walked first and take the low ids. The menu shows factory above user, but
    // ids follow the walk order, not the display order.
    addFolderToMenu (&factory, files, getFactoryFolder(), firstId, 0);

    // JUCE shows a sub-menu without items disabled.
    menu.addSubMenu ("factory", factory, true, MenuIcons::createIconDrawable ("logo", false), false, 0);
    menu.addSubMenu ("user", user, true, MenuIcons::createIconDrawable ("user", false), false, 0);

    juce::SparseSet<int> used;
    // The range end is exclusive. With firstId 1 and four presets it is {1, 6}, covering ids 1 to
    // 5.
    used.addRange ({ firstId, firstId + files.size() + 1 });
    return used;
}

void PresetListBase::choosePresetFromMenu (VEXOHistory* history)
{
    juce::PopupMenu menu;
    juce::StringArray files;
    // Ids start at 1 because presetChosenFromMenu treats 0 and below as no choice. The lambda
    // copies files, so the id-to-path map outlives this call.
    buildPresetMenu (menu, files, 1);

    const juce::WeakReference<PresetListBase> weak (this);
    const juce::WeakReference<VEXOHistory> weakHistory (history);
    // Needed because a null weak reference cannot tell a history that was never given from one
    // destroyed while the menu was open.
    const bool hadHistory = history != nullptr;

    AsyncMenu::showAtMouse (menu, [weak, weakHistory, hadHistory, files] (int result)
    {
        // A history that went away meanwhile takes the list with it (both belong to the
        // same instance): then nothing is applied.
        if (weak == nullptr || (hadHistory && weakHistory == nullptr))
            return;
        weak->presetChosenFromMenu (result, files, weakHistory.get());
    });
}

const juce::XmlElement* PresetListBase::presetChosenFromMenu (int result, const juce::StringArray& files, VEXOHistory* history)
{
    // Id r maps to files[r - 1], matching firstId 1. An id out of range returns null without any
    // change message.
    if (result <= 0 || result > files.size())
        return nullptr;

    // Read whole: the file may have changed since the menu read its root.
    auto preset = readPresetFile (juce::File (files[result - 1]), "change preset");
    if (preset == nullptr)
        return nullptr;
    // Sent as soon as the file reads, before applying and whatever applyPreset returns.
    sendChangeMessage();

    // One edit: the transaction, and a held gesture for every parameter the preset changes.
    ParameterGesture edit (history, "change preset");
    const juce::XmlElement* applied = nullptr;
    // preset is moved into applyPreset here, and applied keeps what it returns.
    edit.run ([&] { applied = applyPreset (std::move (preset), history, XmlAble::preset); });
    return applied;
}

void PresetListBase::listFactoryPresets (juce::StringArray& files, juce::StringArray& names)
{
    // Appends without clearing either array. names receives each preset's menu text in step with
    // files, so files[i] and names[i] describe the same preset.
    addFolderToMenu (nullptr, files, getFactoryFolder(), 1, 0, &names);
}

juce::StringArray PresetListBase::getPresetFiles()
{
    // Same walk order as buildPresetMenu (user, then factory), so index i here is menu id i + 1.
    // The folders are read from disk again on every call.
    juce::StringArray files;
    addFolderToMenu (nullptr, files, getUserFolder(), 1, 0);
    addFolderToMenu (nullptr, files, getFactoryFolder(), 1, 0);
    return files;
}

int PresetListBase::indexOfLastFile()
{
    const auto last = getLastFile();
    // Matches by full path string. Gives -1 when there is no last file or it is no longer among
    // the listed presets of this type.
    return last == juce::File() ? -1 : getPresetFiles().indexOf (last.getFullPathName());
}

bool PresetListBase::hasNextPreset()
{
    const auto i = indexOfLastFile();
    return i >= 0 && i + 1 < getPresetFiles().size();
}

bool PresetListBase::hasPreviousPreset()
{
    return indexOfLastFile() > 0;
}

juce::File PresetListBase::getNextPresetFile()
{
    // Walks the folders twice, once here and once in indexOfLastFile. With three presets and the
    // last file at index 2, there is no next and an empty File comes back.
    const auto files = getPresetFiles();
    const auto i = indexOfLastFile();
    return i >= 0 && i + 1 < files.size() ? juce::File (files[i + 1]) : juce::File();
}

juce::File PresetListBase::getPreviousPresetFile()
{
    const auto files = getPresetFiles();
    const auto i = indexOfLastFile();
    return i > 0 ? juce::File (files[i - 1]) : juce::File();
}

void PresetListBase::loadNextPreset (VEXOHistory* history)
{
    const auto next = getNextPresetFile();
    // Unlike choosing from the menu, no gesture wraps this apply and no change message is sent
    // here.
    if (next != juce::File())
        applyPreset (createPresetFromFile (next), history, XmlAble::preset);
}

void PresetListBase::loadPreviousPreset (VEXOHistory* history)
{
    const auto previous = getPreviousPresetFile();
    if (previous != juce::File())
        applyPreset (createPresetFromFile (previous), history, XmlAble::preset);
}
