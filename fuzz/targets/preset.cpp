// A preset file among the user presets: the preset menu scans the folder, the file is
// chosen and applied as the menu applies it (with undo), undone and applied again as
// etork-render applies it, and the instance plays and saves.
#include "FuzzSupport.h"
#include "Targets.h"

#include "frame/MultiFxFrame.h"
#include "frame/MultiFxProduct.h"
#include "model/OkCancelBox.h"
#include "model/PresetListBase.h"
#include "model/VEXOHistory.h"
#include "model/XmlAble.h"

int fuzz::preset (const uint8_t* data, size_t size)
{
    fuzz::beginInput();
    // A file the menu listed may still hold no preset once read whole: the user is told
    // so in a box, which here is answered at once.
    const OkCancelBox::ScopedAnswer box (true);
    auto& instance = fuzz::freshInstance();
    auto& list = *fuzz::productOf (instance).getPresetList();
    auto* history = fuzz::frameOf (instance).getHistory();
    const auto file = list.getUserFolder().getChildFile ("fuzzed.xml");
    fuzz::writeFile (file, data, size);

    juce::PopupMenu menu;
    juce::StringArray files;
    list.buildPresetMenu (menu, files, 1);
    if (files.contains (file.getFullPathName()))
    {
        list.presetChosenFromMenu (1 + files.indexOf (file.getFullPathName()), files, history);
        history->undo();
        history->redo();
    }
    list.applyPreset (list.createPresetFromFile (file), nullptr, XmlAble::preset);
    list.takeSnapshot();
    fuzz::playAndSave (instance);
    fuzz::endInput();
    return 0;
}
