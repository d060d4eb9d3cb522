#include "frame/MultiFxProduct.h"

#include "dsp/MultiFXChainElementSettingsChange.h"
#include "model/DataFolders.h"
#include "frame/MultiFxFrame.h"
#include "frame/SkinFiles.h"
#include "frame/VEXOSkin.h"
#include "model/Identifiers.h"
#include "model/NumberText.h"
#include "model/OnOffParameter.h"
#include "model/SimpleParameter.h"
#include "model/XmlChildren.h"

#include <algorithm>
#include <optional>

MultiFxProduct::MultiFxProduct (MultiFxFrame& f, std::unique_ptr<MultiFXChainElementFactory> x)
    : SimpleProduct<Preset> (f, x->getName()),
      frame (&f),
      factory (std::move (x))
{
    f.setMultiFxProduct (this);

    element = factory->createTypedProduct (nullptr);
    jassert (element != nullptr); // the factory must make an effect element
    if (element != nullptr)
    {
        element->addElementListener (this);
        element->setFactory (factory.get());
        element->addOversamplerListener (this);

        // The host's parameter order: the element's list from its last entry to its first.
        const auto parameters = element->getParameters();
        for (int i = parameters.size(); --i >= 0;)
            if (! parameters[i]->isReadOnly())
                f.addPluginParameter (parameters[i]);
    }

    skin = std::make_unique<VEXOSkin>();
    selectSkin (defaultSkinName);
    factoryState = createPreset (nullptr, XmlAble::fullState);
    loadDefaultState();
}

MultiFxProduct::~MultiFxProduct()
{
    watchPresetState (false);
    masterReference.clear();
    frame = nullptr;
    skinsParameter.reset();
    element.reset();
    factory.reset();
    skin.reset();
}

void MultiFxProduct::watchPresetState (bool watch)
{
    if (element == nullptr || watch == presetStateWatched)
        return;
    presetStateWatched = watch;

    auto watched = element->getParameters();
    watched.add (&element->getMonoParameter(), &element->getDryParameter(), &element->getWetParameter());
    for (auto* parameter : watched)
    {
        // What the element measures is no part of a preset, and changes with every block.
        if (parameter->isReadOnly())
            continue;
        if (watch)
            parameter->addChangeListener (&presetList);
        else
            parameter->removeChangeListener (&presetList);
    }

    // The state may have changed unheard meanwhile.
    if (watch)
        presetList.changeListenerCallback (nullptr);
}

//==============================================================================
void MultiFxProduct::processProduct (juce::AudioBuffer<float>& buffer) noexcept
{
    element->processInput (buffer);
    element->process (element->getBlockBuffer(), element->getStateStorage());
    element->processOutput (buffer);
}

void MultiFxProduct::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    if (element == nullptr)
        return;
    element->prepareToPlay (sampleRate, maximumBlockSize);
    element->prepareModulationBuffers();
    updateLatency();
}

void MultiFxProduct::releaseResources()
{
    if (element != nullptr)
        element->releaseResources();
}

void MultiFxProduct::reset()
{
    // Whatever default.xml leaves out stays as a new instance has it. The state a new
    // instance writes names no skin scale (its skin is not shown yet): the skin is given
    // back the scale a new instance's has.
    if (skin != nullptr)
        skin->forgetScale();
    loadPreset (nullptr, factoryState.get(), nullptr, XmlAble::fullState);
    loadDefaultState();
    presetList.forgetCurrentPreset();
}

void MultiFxProduct::updateLatency()
{
    if (element == nullptr)
        return;
    if (auto* f = frame.get())
        f->setLatency (element->getLatencySamples());
}

void MultiFxProduct::parameterChanged (Parameter* parameter, VEXOHistory*)
{
    if (parameter == nullptr || parameter != skinsParameter.get())
        return;
    if (auto* option = parameter->getCurrentOption())
        selectSkin (option->getName());
}

//==============================================================================
juce::File MultiFxProduct::getSkinsFolder() const
{
    return getProductDataFolder().getChildFile (skinsFolderName);
}

juce::File MultiFxProduct::findSkinFile (const juce::String& name) const
{
    return withShippedFallback (getSkinsFolder().getChildFile (name).getChildFile (skinFileName));
}

juce::Array<juce::File> MultiFxProduct::findSkinFolders() const
{
    auto folders = getSkinsFolder().findChildFiles (juce::File::findDirectories, false, "*");
    const auto installed = folders;
    for (const auto& folder : shippedCopyOf (getSkinsFolder()).findChildFiles (juce::File::findDirectories, false, "*"))
        if (! std::any_of (installed.begin(), installed.end(),
                           [&] (const juce::File& f) { return f.getFileName() == folder.getFileName(); }))
            folders.add (folder);
    return folders;
}

juce::String MultiFxProduct::skinNameFromAttribute (const juce::String& attribute)
{
    auto text = attribute.trim().replaceCharacter ('\\', '/');
    if (text.containsChar ('/'))
        text = text.upToLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("/", false, false);

    if (text.isEmpty() || text == "." || text == ".." || text.containsAnyOf ("/\\:"))
        return {};
    return text;
}

void MultiFxProduct::selectSkin (const juce::String& skinName)
{
    const auto name = skinNameFromAttribute (skinName);
    if (name.isEmpty() || name != skinName.trim())
        return;
    skinFile = findSkinFile (name);
    reloadSkin();
}

void MultiFxProduct::reloadSkin()
{
    if (skin == nullptr || ! skinFile.existsAsFile() || skinFile == skin->getFile())
        return;

    const auto folder = skinFile.getParentDirectory();
    skin->loadSkin (folder.getParentDirectory(), folder.getFileName());
    if (element != nullptr)
        skin->bindParameters (element->getParameters());
}

bool MultiFxProduct::hasSkin()
{
    return skin != nullptr && skin->getFile().existsAsFile();
}

juce::Rectangle<float> MultiFxProduct::getEditorSize()
{
    if (! hasSkin() || skin->getWidth() <= 0 || skin->getHeight() <= 0)
        return {};

    // A skin that no page has scaled yet opens at the scale a new page gives it.
    double scale = skin->getScale();
    if (! (scale > 0.0))
        scale = juce::jlimit (Skin::minScale, skin->getLargestScale(), skin->getDefaultScale());
    return { 0.0f, 0.0f, (float) (int) (skin->getWidth() * scale), (float) (int) (skin->getHeight() * scale) };
}

bool MultiFxProduct::chooseSkinFile (const juce::File& file)
{
    const auto name = file.getParentDirectory().getFileName();
    if (file.getFileName() != skinFileName || ! SkinFiles::isPlainName (name))
        return false;

    // Only a skin of the skins folder, or one shipped with the plug-in, by its folder name.
    const auto installed = getSkinsFolder().getChildFile (name).getChildFile (skinFileName);
    if (file != installed && file != shippedCopyOf (installed))
        return false;

    selectSkin (name);
    return skin->getFile() == findSkinFile (name);
}

juce::Array<juce::PropertyComponent*> MultiFxProduct::getGlobalSettingsComponents()
{
    auto rows = Product::getGlobalSettingsComponents();
    if (auto* f = frame.get())
        rows.add (f->getCompensate().createPropertyComponent().release());
    return rows;
}

void MultiFxProduct::addPropertiesTo (juce::PropertyPanel& panel)
{
    PropertySource::addPropertySection (panel, getGlobalSettingsComponents(), getGlobalSettingsName());

    if (skin != nullptr)
    {
        auto rows = skin->getPropertyComponents();
        const auto folders = findSkinFolders();
        if (folders.size() >= 2)
        {
            skinsParameter = std::make_unique<SimpleParameter> ("skins", 1.0, (double) folders.size(), 1.0);
            skinsParameter->setShowAsChoice (false);
            skinsParameter->addParameterListener (this);
            for (int i = 0; i < folders.size(); ++i)
                skinsParameter->addOption (new ParameterOption (folders[i].getFileName(), nullptr, 0, (double) (i + 1)));
            for (int i = 0; i < folders.size(); ++i)
                if (folders[i] == skinFile.getParentDirectory())
                    skinsParameter->setValue (nullptr, {}, true, (double) (i + 1));
            rows.add (skinsParameter->createPropertyComponent().release());
        }

        if (! folders.isEmpty() || skin->getFile().existsAsFile())
            PropertySource::addPropertySection (panel, rows, skin->getPropertySectionTitle());
        else
            for (auto* row : rows)
                delete row;
    }

    if (element != nullptr)
        element->addPropertiesTo (panel);
}

//==============================================================================
std::unique_ptr<Preset> MultiFxProduct::createPreset (PresetListBase* list, int mode)
{
    auto preset = SimpleProduct<Preset>::createPreset (list, mode);
    juce::XmlElement& xml = *preset;
    writeXml (xml, mode);
    getOpenGL().writeToXml (xml, mode, {});
    xml.addChildElement (new juce::XmlElement (getUIState()));
    return preset;
}

void MultiFxProduct::loadPreset (PresetListBase*, const juce::XmlElement* preset, VEXOHistory* history, int mode)
{
    if (preset == nullptr)
        return;

    // What the editor shows: no block reads it.
    if (auto* ui = preset->getChildByName (ids::uistate))
        getUIState() = *ui;
    getOpenGL().readFromXml (*preset, mode, history, {});

    auto* f = frame.get();
    {
        // A whole state may change the oversampling. Its settings are read first, and the
        // filters they need are designed here, away from the processing lock, while the
        // blocks go on with the ones they have (hosts restore beside running audio).
        std::optional<MultiFXChainElement::SettingsChange> change;
        if (f != nullptr && element != nullptr && mode == XmlAble::fullState)
        {
            change.emplace (*element, f->getLock());
            element->readOversamplerSettings (*preset, history);
            change->prepare();
        }

        // The sound lands between blocks, whole: the processing lock first, then the
        // element's oversampler settings take their own, the order a block takes them in.
        // Reading the settings again here changes nothing.
        std::optional<juce::ScopedLock> processing;
        if (f != nullptr)
            processing.emplace (f->getLock());
        if (element != nullptr)
            element->readXml (*preset, mode, history);
        if (change)
            change->install();
    }   // the processing lock goes before the change frees the filters it replaced

    readSkinSettings (*preset, mode);
}

void MultiFxProduct::removeUnappliedParts (juce::XmlElement& preset)
{
    // Applied as a preset, the product keeps its skin settings (they follow the whole state
    // only), and a read-only parameter shows what the element measures.
    for (const auto* name : { ids::skinAttribute, ids::uiscale, ids::showPopups })
        preset.removeAttribute (name);
    // "openGL" is a setting of the machine's display, not of the sound.
    while (auto* openGL = preset.getChildByAttribute (ids::name, ids::openGL))
        preset.removeChildElement (openGL, true);

    if (element == nullptr)
        return;
    // Presets leave the oversampling settings as they are (the element reads them only
    // with a whole state).
    for (const auto& tag : { element->getRealtimeOversampler().getTagName(), element->getOfflineOversampler().getTagName() })
        while (auto* setting = preset.getChildByName (tag))
            preset.removeChildElement (setting, true);
    for (auto* list : preset.getChildWithTagNameIterator (ids::parameters))
        for (auto* parameter : element->getParameters())
            if (parameter->isReadOnly())
                while (auto* reading = list->getChildByAttribute (ids::name, parameter->getName()))
                    list->removeChildElement (reading, true);
}

void MultiFxProduct::writeXml (juce::XmlElement& xml, int mode)
{
    if (element != nullptr)
        element->writeXml (xml, mode);
    // The skin by its name: the same on every machine, wherever its folder lies.
    xml.setAttribute (ids::skinAttribute, skinFile.getParentDirectory().getFileName());
    if (skin != nullptr)
    {
        xml.setAttribute (ids::uiscale, skin->getScale());
        xml.setAttribute (ids::showPopups, skin->isShowingReadouts() ? 1 : 0);
    }
}

void MultiFxProduct::readXml (const juce::XmlElement& xml, int mode, VEXOHistory* history)
{
    if (element != nullptr)
        element->readXml (xml, mode, history);
    readSkinSettings (xml, mode);
}

void MultiFxProduct::readSkinSettings (const juce::XmlElement& xml, int mode)
{
    if (mode != XmlAble::fullState)
        return;

    if (xml.hasAttribute (ids::skinAttribute))
        if (const auto name = skinNameFromAttribute (xml.getStringAttribute (ids::skinAttribute)); name.isNotEmpty())
            skinFile = findSkinFile (name);
    reloadSkin();

    if (skin != nullptr)
    {
        // A state written while the skin had never been scaled holds −1: it names no scale,
        // and the skin keeps the one it opens with.
        if (const auto stored = doubleAttribute (xml, ids::uiscale, 1.0); stored > 0.0 && stored != skin->getScale())
        {
            // An open editor's page sizes itself from the restored scale at the skin's
            // message, rather than keeping the size it has.
            skin->viewBounds.setSize (0, 0);
            skin->setScale (stored, true);
        }
        skin->showReadouts = xml.getBoolAttribute (ids::showPopups, false);
    }
}
