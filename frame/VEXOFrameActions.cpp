// What the user asks of the whole instance from its editor: reset and export.
#include "frame/VEXOFrame.h"

#include "frame/Product.h"
#include "model/AsyncFileChooser.h"
#include "model/OkCancelBox.h"
#include "model/PresetFiles.h"

namespace
{
    constexpr int exportLineWrap = 60;
}

void VEXOFrame::askToReset()
{
    juce::WeakReference<VEXOFrame> self (this);
    OkCancelBox::ask (juce::MessageBoxIconType::InfoIcon, "reset", resetQuestion, nullptr,
                      [self] (bool ok)
                      {
                          if (auto* f = self.get(); f != nullptr && ok)
                              f->resetToDefaults();
                      });
}

void VEXOFrame::exportState()
{
    auto* p = getProduct();
    if (p == nullptr)
        return;

    auto root = std::make_shared<juce::XmlElement> (p->getName());
    p->save (*root, 0);

    juce::WeakReference<VEXOFrame> self (this);
    AsyncFileChooser::chooseFileToSave ("save", getExportFolder(), "*.xml", true, [root, self] (const juce::File& chosen)
    {
        if (chosen == juce::File())
            return;
        if (auto* f = self.get())
            f->lastExportFolder = chosen.getParentDirectory();

        const auto file = PresetFiles::withExtension (chosen);
        OkCancelBox::askBeforeReplacingAnother (chosen, file, "export", [root, file] (bool ok)
        {
            if (! ok)
                return;
            juce::XmlElement::TextFormat format;
            format.customEncoding = "UTF-8";
            format.lineWrapLength = exportLineWrap;
            // A full disk or a folder that takes no files: the user hears of it.
            if (! root->writeTo (file, format))
                OkCancelBox::tell (juce::MessageBoxIconType::WarningIcon, "export",
                                   "\"" + file.getFullPathName() + "\" could not be written. nothing was exported.", nullptr);
        });
    });
}

juce::File VEXOFrame::getExportFolder() const
{
    if (lastExportFolder.isDirectory())
        return lastExportFolder;
    // Never the host's working folder: it is rarely a place the user knows.
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    return documents.isDirectory() ? documents : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}
