#include "frame/PluginState.h"

#include "frame/Product.h"
#include "frame/VEXOFrame.h"
#include "model/Identifiers.h"
#include "model/NumberText.h"
#include "model/OnOffParameter.h"
#include "model/PresetListBase.h"
#include "model/VEXOHistory.h"
#include "model/XmlAble.h"

std::unique_ptr<juce::XmlElement> PluginState::write (VEXOFrame& frame)
{
    auto* product = frame.getProduct();
    if (product == nullptr)
        return nullptr;

    auto state = std::make_unique<juce::XmlElement> (product->getName());
    state->addChildElement (frame.createKeyMappingsXml().release());

    state->setAttribute (ids::guiw, frame.getEditorWidth());
    state->setAttribute (ids::guih, frame.getEditorHeight());
    state->setAttribute (ids::bypassed, frame.isBypassed() ? 1 : 0);
    frame.getShowHelp().writeToXml (*state, XmlAble::fullState, {});
    product->getHelpDelay().writeToXml (*state, XmlAble::fullState, {});
    state->setAttribute (ids::version, floatToShortestText (product->getVersion()));

    if (auto* presets = product->getPresetList())
        presets->save (*state, XmlAble::fullState);
    else
        frame.getPluginParameters().writeToXml (*state, XmlAble::fullState);

    product->writeXml (*state, XmlAble::fullState);
    return state;
}

bool PluginState::read (VEXOFrame& frame, const juce::XmlElement& state)
{
    auto* product = frame.getProduct();
    if (product == nullptr || state.getTagName() != product->getName())
        return false;

    frame.restoreEditorSize (state);
    frame.getShowHelp().readFromXml (state, XmlAble::fullState, nullptr, {});
    product->getHelpDelay().readFromXml (state, XmlAble::fullState, nullptr, {});
    frame.setBypassed (state.getBoolAttribute (ids::bypassed, frame.isBypassed()));

    // Hosts restore beside running audio (autosave, undo), and the audio goes on meanwhile:
    // the product applies what the blocks read between two of them, under the processing
    // lock, and prepares anything slow before it takes the lock.

    // JUCE's key-mapping reader takes only its own element; the frame leaves anything else alone.
    if (auto* mappings = state.getFirstChildElement())
        frame.restoreKeyMappings (*mappings);

    if (auto* presets = product->getPresetList())
    {
        presets->load (state, XmlAble::fullState, nullptr);
    }
    else
    {
        const auto designsHeld = frame.holdSlowWork(); // goes after the lock
        const juce::ScopedLock processing (frame.getLock());
        frame.getPluginParameters().readFromXml (state, XmlAble::fullState, nullptr);
        product->readXml (state, XmlAble::fullState, nullptr);
    }

    if (auto* history = frame.getHistory())
        history->clearHistory();
    frame.sendChangeMessage();
    return true;
}
