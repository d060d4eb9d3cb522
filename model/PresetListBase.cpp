#include "model/PresetListBase.h"

#include "model/AsyncFileChooser.h"
#include "model/DataFolders.h"
#include "model/Identifiers.h"
#include "model/OkCancelBox.h"
#include "model/PresetFiles.h"
#include "model/SimpleTaggedItem.h"
#include "model/VEXOHistory.h"

PresetListBase::PresetListBase (const juce::String& presetType, const juce::String& first, const juce::String& second)
    : type (presetType), firstFolderPart (first), secondFolderPart (second)
{
}

PresetListBase::~PresetListBase()
{
    masterReference.clear();
}

void PresetListBase::addListener (PresetListListener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void PresetListBase::removeListener (PresetListListener* listener)
{
    listeners.removeAllInstancesOf (listener);
}

PresetSource* PresetListBase::getPresetSource() const
{
    if (presetSource != nullptr)
        return presetSource;
    return listeners.isEmpty() ? nullptr : dynamic_cast<PresetSource*> (listeners.getFirst());
}

juce::File PresetListBase::getFactoryFolder() const
{
    // Presets installed on the machine replace the ones that ship with the plug-in.
    return withShippedFallbackFolder (getCommonDataFolder().getChildFile (firstFolderPart).getChildFile (secondFolderPart));
}

juce::File PresetListBase::getUserFolder() const
{
    return getUserDataFolder().getChildFile (firstFolderPart).getChildFile (secondFolderPart);
}

juce::File PresetListBase::getLastFile()
{
    if (lastFile == juce::File())
    {
        const auto init = getFactoryFolder().getChildFile ("init.xml");
        if (init.existsAsFile())
            setLastFile (init);
    }
    return lastFile;
}

void PresetListBase::setLastFile (const juce::File& file)
{
    if (file != lastFile)
        unmodifiedCache = -1; // the answer was about another file
    lastFile = file;
}

void PresetListBase::setCurrentPreset (std::unique_ptr<Preset> preset)
{
    currentPreset = std::move (preset);
    unmodifiedCache = -1;
}

juce::String PresetListBase::getDisplayName() const
{
    // The name a preset was written under comes first, as in the menu: the "name" of a
    // preset is often the name of the object it describes, the same for every preset.
    if (currentPreset != nullptr)
        if (const auto text = getMenuText (*currentPreset, currentPreset->getFile()); text.isNotEmpty())
            return text;
    return "(select " + type + " preset)";
}

bool PresetListBase::isPresetUnmodified()
{
    if (unmodifiedCache >= 0)
        return unmodifiedCache == 1;

    auto* source = getPresetSource();
    const auto file = getLastFile();
    if (source == nullptr || ! file.existsAsFile())
        return true;

    // The file name a preset was written under is no part of the state it holds, and what
    // loading the file would not change cannot make the state differ from it.
    const auto comparable = [source] (Preset& preset)
    {
        preset.removeAttribute (ids::version);
        preset.removeAttribute (ids::presetName);
        source->removeUnappliedParts (preset);
    };

    if (storedPreset == nullptr || storedFile != file || storedFileTime != file.getLastModificationTime())
    {
        storedFile = file;
        storedFileTime = file.getLastModificationTime();
        if ((storedPreset = createPresetFromFile (file)) != nullptr)
            comparable (*storedPreset);
    }

    auto present = source->createPreset (this, XmlAble::preset);
    if (storedPreset == nullptr || present == nullptr)
        return true;

    comparable (*present);
    // Nor can a kind of part the file holds none of (an exported state holds no editor
    // state): loading it leaves those parts as they are.
    for (int i = present->getNumChildElements(); --i >= 0;)
        if (storedPreset->getChildByName (present->getChildElement (i)->getTagName()) == nullptr)
            present->removeChildElement (present->getChildElement (i), true);
    unmodifiedCache = present->equals (*storedPreset) ? 1 : 0;
    return unmodifiedCache == 1;
}

bool PresetListBase::isPresetOfThisType (const juce::XmlElement& element) const
{
    return element.getStringAttribute (ids::type).equalsIgnoreCase (type)
        || element.getTagName().equalsIgnoreCase (type);
}

bool PresetListBase::isPresetFile (const juce::File& file) const
{
    const auto root = PresetFiles::readRootElement (file);
    return root != nullptr && isPresetOfThisType (*root);
}

std::unique_ptr<Preset> PresetListBase::readPresetFile (const juce::File& file, const juce::String& title)
{
    if (auto preset = createPresetFromFile (file); preset != nullptr && isPresetOfThisType (*preset))
        return preset;

    OkCancelBox::tell (juce::MessageBoxIconType::WarningIcon, title,
                       "\"" + file.getFileName() + "\" holds no " + type + " preset. nothing was changed.", nullptr);
    return nullptr;
}

juce::String PresetListBase::getMenuText (const juce::XmlElement& root, const juce::File& file)
{
    for (const auto* attribute : { ids::presetName, ids::name })
        if (const auto text = root.getStringAttribute (attribute); text.isNotEmpty())
            return text;
    return file.getFileNameWithoutExtension();
}

std::unique_ptr<Preset> PresetListBase::unwrapExportedState (std::unique_ptr<Preset> read)
{
    if (read == nullptr || read->hasAttribute (ids::type) || ! read->getTagName().equalsIgnoreCase (type))
        return read;

    const auto* source = dynamic_cast<XmlAble*> (getPresetSource());
    const auto* state = source != nullptr ? source->findXml (*read) : nullptr;
    if (state == nullptr)
        return read;

    // The source's element holds what its presets hold, under the source's own type.
    auto preset = createPresetFromXml (state);
    preset->setTagName (ids::preset);
    preset->setAttribute (ids::type, type);
    preset->setAttribute (ids::presetName, read->getFile().getFileNameWithoutExtension());
    preset->setFile (read->getFile());
    return preset;
}

const juce::XmlElement* PresetListBase::applyPreset (std::unique_ptr<Preset> preset, VEXOHistory* history, int mode)
{
    if (preset == nullptr || ! isPresetOfThisType (*preset))
        return nullptr;

    try
    {
        // An undo manager refuses new actions while it undoes or redoes: then the preset
        // is applied directly, without steps.
        bool recorded = false;
        if (history != nullptr && ! history->isPerformingUndoRedo())
        {
            auto old = currentPreset != nullptr ? std::make_unique<Preset> (*currentPreset) : nullptr;
            if (old != nullptr)
                old->setFile (currentPreset->getFile());
            auto next = std::make_unique<Preset> (*preset);
            next->setFile (preset->getFile());
            recorded = history->perform (new PresetChange (*this, std::move (old), std::move (next)));
        }
        if (! recorded)
        {
            history = nullptr;
            auto current = std::make_unique<Preset> (*preset);
            current->setFile (preset->getFile());
            setCurrentPreset (std::move (current));
        }

        setLastFile (preset->getFile());

        // The listeners get a preset of their own: one of them might replace the current
        // preset while it reads.
        const juce::WeakReference<PresetListBase> alive (this);
        for (int i = listeners.size(); --i >= 0 && alive != nullptr;)
            if (auto* listener = listeners[i]; listener != nullptr && listener->acceptsPreset())
                listener->loadPreset (this, preset.get(), history, mode);

        if (alive == nullptr)
            return nullptr;

        sendChangeMessage();
        return currentPreset.get();
    }
    catch (...)
    {
        return nullptr;
    }
}

void PresetListBase::forgetCurrentPreset()
{
    setCurrentPreset (nullptr);
    setLastFile ({});
    sendChangeMessage();
}

void PresetListBase::savePresetDialog (std::function<void (const Preset*)> onDone)
{
    if (getPresetSource() == nullptr)
    {
        if (onDone)
            onDone (nullptr);
        return;
    }

    // A preset is saved where the preset menu finds it: a user preset's own file is offered
    // again; any other (a factory preset, a file opened from elsewhere) offers its name in
    // the user folder.
    const auto folder = AsyncFileChooser::folderToStartIn (getUserFolder());
    auto start = folder;
    if (currentPreset != nullptr)
    {
        const auto file = currentPreset->getFile();
        if (file.existsAsFile() && PresetFiles::isInsideFolder (file, getUserFolder()))
            start = file;
        else if (const auto name = juce::File::createLegalFileName (getDisplayName()); name.isNotEmpty())
            start = folder.getChildFile (name + PresetFiles::extension);
    }
    const juce::WeakReference<PresetListBase> weak (this);

    AsyncFileChooser::chooseFileToSave ("save preset", start, "*.xml", true, [weak, onDone] (const juce::File& chosen)
    {
        if (chosen == juce::File())
        {
            if (onDone)
                onDone (nullptr);
            return;
        }

        // The chooser asked before replacing the name typed; a name typed without ".xml"
        // is written with it ("drum bus" as "drum bus.xml"), which may be another preset.
        const auto file = PresetFiles::withExtension (chosen);
        OkCancelBox::askBeforeReplacingAnother (chosen, file, "save preset", [weak, onDone, chosen, file] (bool ok)
        {
            const Preset* written = nullptr;
            if (ok && weak != nullptr)
            {
                written = weak->writePreset (chosen);
                // A full disk or a folder that takes no files: the user hears of it.
                if (written == nullptr)
                    OkCancelBox::tell (juce::MessageBoxIconType::WarningIcon, "save preset",
                                       "\"" + file.getFullPathName() + "\" could not be written. nothing was saved.", nullptr);
            }
            if (onDone)
                onDone (written);
        });
    });
}

const Preset* PresetListBase::writePreset (const juce::File& requested)
{
    auto* source = getPresetSource();
    if (source == nullptr)
        return nullptr;

    auto preset = source->createPreset (this, XmlAble::preset);
    if (preset == nullptr)
        return nullptr;

    // The preset's name is the name typed: ".xml" is added to it, never put in place of a
    // dot of its own ("drum bus v1.2" must not become "drum bus v1").
    const auto file = PresetFiles::withExtension (requested);
    preset->setFile (file);
    preset->setAttribute (ids::presetName, file.getFileNameWithoutExtension());

    // writeTo goes through a temporary file that replaces the target only when complete.
    juce::XmlElement::TextFormat format;
    format.lineWrapLength = 60;
    if (! file.getParentDirectory().createDirectory() || ! preset->writeTo (file, format))
        return nullptr;

    setCurrentPreset (std::move (preset));
    setLastFile (file);
    sendChangeMessage();
    return currentPreset.get();
}

bool PresetListBase::canHandle (TaggedItemBase* item)
{
    return item != nullptr && item->getTag().equalsIgnoreCase (type);
}

std::unique_ptr<TaggedItemBase> PresetListBase::createTaggedItem()
{
    // A dialog that answers later finds nobody waiting: the drag then carries nothing.
    auto item = std::make_shared<std::unique_ptr<TaggedItemBase>>();
    savePresetDialog ([item, tag = type] (const Preset* written)
    {
        if (written != nullptr)
            *item = std::make_unique<SimpleTaggedItem> (written->getFile(), tag, written->getName());
    });
    return std::move (*item);
}

void PresetListBase::changeListenerCallback (juce::ChangeBroadcaster*)
{
    unmodifiedCache = -1;
    sendChangeMessage();
}
