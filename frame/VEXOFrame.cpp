/*
 * Hosts a Product as a JUCE audio processor. Name, playback preparation, release and reset go to
 * the product when one is set, and programs come from a FactoryPrograms over a preset list. Bus
 * layouts come from the channelConfigurations text, and the power switch stands for bypass. The
 * command manager is made on first request, and key mappings restored earlier are held until then.
 * Teardown releases the programs and the product before the history, switches and command manager
 * they may use.
 */
#include "frame/VEXOFrame.h"

#include "frame/AudioFormatManagerEx.h"
#include "frame/FactoryPrograms.h"
#include "frame/Product.h"
#include "model/ContextEditorManager.h"
#include "model/ContextEditorManagerScene.h"
#include "model/Identifiers.h"
#include "model/NumberText.h"
#include "model/OnOffParameter.h"
#include "model/Translate.h"
#include "model/VEXOHistory.h"

#include <cmath>

namespace
{
    // Key of the help text of "power" in the default section of the text table.
    constexpr int powerHelpKey = 14;

    int busChannelCount (const juce::Array<juce::AudioChannelSet>& buses)
    {
        // Only the first bus counts; a side with no buses has 0 channels.
        return buses.isEmpty() ? 0 : buses.getReference (0).size();
    }
}

// Configurations are "inputs_outputs" pairs joined by "__". For example, "2_2__1_2" becomes
// "2_2;1_2" and yields (2, 2) and (1, 2). A token with fewer than two counts is skipped, and a
// count that isn't a number reads as 0.
juce::Array<std::pair<int, int>> VEXOFrame::parseConfigurations (const juce::String& text)
{
    juce::Array<std::pair<int, int>> result;
    auto configurations = juce::StringArray::fromTokens (text.replace ("__", ";"), ";", {});
    for (auto& c : configurations)
    {
        auto counts = juce::StringArray::fromTokens (c, "_", {});
        if (counts.size() >= 2)
            result.add ({ counts[0].getIntValue(), counts[1].getIntValue() });
    }
    return result;
}

juce::AudioProcessor::BusesProperties VEXOFrame::makeBuses (const juce::String& configurations)
{
    BusesProperties buses;
    const auto parsed = parseConfigurations (configurations);
    if (parsed.isEmpty())
        return buses;

    // Only the first configuration shapes the buses, as stereo pairs: "2_4" gives input1 plus
    // output1 and output2, with only the first of each enabled. An odd count drops its last
    // channel, so 1 gives no bus.
    const auto [inputs, outputs] = parsed.getFirst();
    for (int i = 1; i <= inputs / 2; ++i)
        buses = buses.withInput ("input" + juce::String (i), juce::AudioChannelSet::stereo(), i == 1);
    for (int i = 1; i <= outputs / 2; ++i)
        buses = buses.withOutput ("output" + juce::String (i), juce::AudioChannelSet::stereo(), i == 1);
    return buses;
}

VEXOFrame::VEXOFrame()
    : AudioProcessorLight (makeBuses (channelConfigurations))
{
    contextEditorManager = std::make_unique<ContextEditorManager>();
    contextEditorScene = std::make_unique<ContextEditorManagerScene> (*contextEditorManager);

    history = std::make_unique<VEXOHistory> (&processingLock);
    historyKept = true;
    maximizable = true;

    power = std::make_unique<OnOffParameter> ("power", true);
    power->setIconName ("power");
    showHelp = std::make_unique<OnOffParameter> ("showHelp", false);
    showHelp->setIconName ("help");

    // This must follow power's creation, since it writes power's help text.
    readTexts();

    contextEditorManager->setCurrentScene (contextEditorScene.get());

    AudioFormatManagerEx::getInstance()->ensureBasicFormats();

    fullScreen = false;
    editorWidth = defaultEditorWidth;
    editorHeight = defaultEditorHeight;

    history->clearHistory();
}

VEXOFrame::~VEXOFrame()
{
    holdMessageThread();
    programs.reset();
    // The product and its effect element go first, while everything they may still use
    // (history, lock, switches) exists; during this, getProduct() reads null.
    {
        std::unique_ptr<Product> leaving (std::move (product));
        leaving.reset();
    }

    // The parameter list is emptied without deleting what it points to; power and showHelp are
    // released below through their own pointers.
    getPluginParameters().clearWithoutDeleting();
    masterReference.clear();
    history.reset();
    contextEditorScene.reset();
    contextEditorManager.reset();
    showHelp.reset();
    power.reset();
    // The processor stops watching the command manager before the manager is destroyed.
    setApplicationCommandManagerToWatch (nullptr);
    commandManager.reset();
}

//==============================================================================
const juce::String VEXOFrame::getName() const
{
    return product != nullptr ? product->getName() : AudioProcessorLight::getName();
}

void VEXOFrame::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    if (product != nullptr)
        product->prepareToPlay (sampleRate, maximumBlockSize);
}

void VEXOFrame::releaseResources()
{
    if (product != nullptr)
        product->releaseResources();
}

void VEXOFrame::setProgramSource (PresetListBase& presets)
{
    programs.reset();
    programs = std::make_unique<FactoryPrograms> (presets, history.get());
}

int VEXOFrame::getNumPrograms()
{
    // Hosts always see at least one program, even with no program source or an empty one; its name
    // is then the processor's.
    return programs != nullptr && programs->size() > 0 ? programs->size() : 1;
}

int VEXOFrame::getCurrentProgram()
{
    return programs != nullptr ? programs->getCurrent() : 0;
}

void VEXOFrame::setCurrentProgram (int index)
{
    if (programs != nullptr)
        programs->choose (index);
}

const juce::String VEXOFrame::getProgramName (int index)
{
    if (programs != nullptr && programs->size() > 0)
        return programs->getName (index);
    return getName();
}

bool VEXOFrame::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const int inputs = busChannelCount (layouts.inputBuses);
    const int outputs = busChannelCount (layouts.outputBuses);

    const auto configurations = parseConfigurations (channelConfigurations);
    // A layout is supported when its first buses match any configuration, not only the one the
    // default buses were made from.
    for (int i = configurations.size(); --i >= 0;)
        if (configurations[i].first == inputs && configurations[i].second == outputs)
            return true;
    return false;
}

//==============================================================================
juce::ApplicationCommandManager& VEXOFrame::getCommandManager()
{
    if (commandManager == nullptr)
    {
        commandManager = std::make_unique<juce::ApplicationCommandManager>();
        setApplicationCommandManagerToWatch (commandManager.get());
        // The held mappings are moved out, so they are applied once and then freed.
        if (auto mappings = std::move (keyMappingsToRestore))
            commandManager->getKeyMappings()->restoreFromXml (*mappings);
    }
    return *commandManager;
}

std::unique_ptr<juce::XmlElement> VEXOFrame::createKeyMappingsXml()
{
    if (commandManager != nullptr)
        return commandManager->getKeyMappings()->createXml (true);

    // What JUCE's set writes without a command: the frame registers none, so nothing that
    // was restored into a manager not made yet could be written back either.
    auto mappings = std::make_unique<juce::XmlElement> (ids::keyMappings);
    mappings->setAttribute ("basedOnDefaults", true);
    return mappings;
}

void VEXOFrame::restoreKeyMappings (const juce::XmlElement& mappings)
{
    // Elements with another tag are ignored. Without a manager, a copy waits for
    // getCommandManager.
    if (mappings.getTagName() != ids::keyMappings)
        return;
    if (commandManager != nullptr)
        commandManager->getKeyMappings()->restoreFromXml (mappings);
    else
        keyMappingsToRestore = std::make_unique<juce::XmlElement> (mappings);
}

juce::StringArray VEXOFrame::getMenuBarNames()
{
    return commandManager != nullptr ? commandManager->getCommandCategories() : juce::StringArray();
}

juce::PopupMenu VEXOFrame::getMenuForIndex (int, const juce::String& menuName)
{
    juce::PopupMenu menu;
    if (commandManager != nullptr)
        for (auto command : commandManager->getCommandsInCategory (menuName))
            menu.addCommandItem (commandManager.get(), command);
    return menu;
}

//==============================================================================
void VEXOFrame::setProduct (Product* newProduct)
{
    // Without this check, product.reset would destroy the very object being set.
    if (newProduct == product.get())
        return;
    // The programs were the previous product's presets.
    programs.reset();
    // The frame owns newProduct from here. The old product is destroyed only once the new one is
    // in place.
    std::unique_ptr<Product> previous (std::move (product));
    product.reset (newProduct);
    previous.reset();
}

bool VEXOFrame::isBypassed() const
{
    // Any nonzero value means on; NaN counts as off.
    const double v = power->getValue();
    return v == 0.0 || std::isnan (v);
}

void VEXOFrame::setBypassed (bool shouldBeBypassed)
{
    const bool on = power->getValue() != 0.0;
    if (on == ! shouldBeBypassed)
        return;
    power->setValue (nullptr, {}, true, shouldBeBypassed ? 0.0 : 1.0);
    sendChangeMessage();
}

void VEXOFrame::readTexts()
{
    power->setHelpText (Translate::getInstance()->getNumberedText ({}, powerHelpKey));
}

bool VEXOFrame::resetToDefaults()
{
    // Listeners get a synchronous message both before and after the reset. The result is always
    // true.
    sendSynchronousChangeMessage();
    if (product != nullptr)
        product->reset();
    history->clearHistory();
    sendSynchronousChangeMessage();
    return true;
}

//==============================================================================
void VEXOFrame::setEditorSize (int width, int height)
{
    // Each side is clamped on its own, so 10 × 5000 becomes minEditorSize × maxEditorSize.
    editorWidth = juce::jlimit (minEditorSize, maxEditorSize, width);
    editorHeight = juce::jlimit (minEditorSize, maxEditorSize, height);
}

void VEXOFrame::restoreEditorSize (const juce::XmlElement& state)
{
    auto read = [&state] (const char* attribute, int present)
    {
        double v = 0.0;
        // A missing, unreadable or NaN attribute keeps the present size. Otherwise the value is
        // floored, then clamped, so "812.7" gives 812 and a huge value gives maxEditorSize.
        if (! state.hasAttribute (attribute) || ! textToNumber (state.getStringAttribute (attribute).trim(), v)
            || std::isnan (v))
            return present;
        return (int) juce::jlimit ((double) minEditorSize, (double) maxEditorSize, std::floor (v));
    };
    editorWidth = read (ids::guiw, editorWidth);
    editorHeight = read (ids::guih, editorHeight);
}

void VEXOFrame::setAboutRequested (bool shouldShow)
{
    aboutRequested = shouldShow;
    sendChangeMessage();
}

void VEXOFrame::toggleFullScreen()
{
    fullScreen = ! fullScreen;
    sendChangeMessage();
}
