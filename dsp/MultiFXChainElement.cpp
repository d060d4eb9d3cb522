/*
 * Base of a chain element. It holds the mono, dry and wet parameters, a real-time and an offline
 * oversampling setting, and one renderer set built from each setting. rendererSetInUse selects
 * which set serves audio. SettingWatcher forwards each setting's rate announcements, and
 * SyncWatcher forwards changes to the offline setting's sync. setNonRealtime and
 * offlineSyncChanged choose the set under both settings' locks, then reset the path and tell
 * latency listeners. While settingsChanges is above zero, announcements are ignored and a sync
 * change is only recorded in syncChangeHeld. The element also saves its state to XML, reading an
 * older name for its parameter list, and provides presets, property panels and modulation
 * connections.
 */
#include "dsp/MultiFXChainElement.h"

#include "dsp/MultiFXChainElementFactory.h"
#include "model/Identifiers.h"
#include "model/Preset.h"
#include "model/PresetList.h"
#include "model/TarnwellTreeItemDragAndDropComponent.h"
#include "model/Translate.h"

/** Forwards one setting's rate announcements, saying which setting spoke. */
class MultiFXChainElement::SettingWatcher : public MultiOverSampler::Listener
{
public:
    // Registers on construction and unregisters on destruction. The flag tells settingAnnounced
    // which of the two settings spoke.
    SettingWatcher (MultiFXChainElement& e, MultiOverSampler& s, bool isOffline)
        : element (e), setting (s), offline (isOffline)
    {
        setting.addListener (this);
    }
    ~SettingWatcher() override { setting.removeListener (this); }
    // settingAnnounced passes the rate on only when this setting is the one in use and no settings
    // change is holding announcements back.
    void oversampledRateChanged (double rate) override { element.settingAnnounced (offline, rate); }

private:
    MultiFXChainElement& element;
    MultiOverSampler& setting;
    const bool offline;
};

/** Follows the offline setting's "sync", which decides what the offline renderers serve. */
class MultiFXChainElement::SyncWatcher : public ParameterListener
{
public:
    explicit SyncWatcher (MultiFXChainElement& e) : element (e)
    {
        // Any change to the sync parameter, whatever its new value, goes to offlineSyncChanged.
        element.offlineOversampler.getSyncParameter().addParameterListener (this);
    }
    void parameterChanged (Parameter*, VEXOHistory*) override { element.offlineSyncChanged(); }

private:
    MultiFXChainElement& element;
};

//==============================================================================
MultiFXChainElement::MultiFXChainElement (int numStateValues)
    : stateSize (juce::jmax (0, numStateValues))
{
    SimpleNamableObject::setName ("routingnode", false);

    dry = std::make_unique<PercentageParameter> ("dry", 0.0, 0.0, 1.0);
    wet = std::make_unique<PercentageParameter> ("wet", 1.0, 0.0, 1.0);
    parameters.setName ("parameters");

    auto* texts = Translate::getInstance();
    mono.setLabel ("signal is mono");
    mono.setHelpText (texts->getText ("shared", "signalIsMono"));

    realtimeOversampler.setName ("realtime oversampling", false);
    offlineOversampler.setName ("offline oversampling", false);
    offlineOversampler.setSyncSource (&realtimeOversampler);
    offlineOversampler.setXmlName ("offline");

    // One renderer per set to start with; the offline set serves the offline setting's
    // effective setting (the real-time one while "sync" is on).
    addRenderers();
    // rendererInUse reads index 0 of the selected set without a bounds check, so each set needs
    // this entry before any rate or latency query.
    for (int set = 0; set < 2; ++set)
        rendererPointers[set].add (renderers[set][0]);

    dry->setLabel ("dry through");
    dry->setHelpText (texts->getText ("shared", "dryThrough"));
    dry->setIconName ("dry");
    wet->setLabel ("wet through");
    wet->setHelpText (texts->getText ("shared", "wetThrough"));
    wet->setIconName ("wet");

    setFactory (nullptr);

    // Created after the renderers and parameters exist, because an announcement calls straight
    // back into the element.
    realtimeWatcher = std::make_unique<SettingWatcher> (*this, realtimeOversampler, false);
    offlineWatcher = std::make_unique<SettingWatcher> (*this, offlineOversampler, true);
    syncWatcher = std::make_unique<SyncWatcher> (*this);

    setNonRealtime (false);
}

MultiFXChainElement::~MultiFXChainElement()
{
    // The derived element owns its parameters and has destroyed them already.
    parameters.clearWithoutDeleting();
    // The watchers go first, so their listeners leave the settings while the rest of the element
    // still exists.
    syncWatcher.reset();
    offlineWatcher.reset();
    realtimeWatcher.reset();
    elementPresetList.reset();
}

//==============================================================================
void MultiFXChainElement::writeXml (juce::XmlElement& element, int mode)
{
    writeExtraXml (element, mode);
    if (auto* factory = getFactory())
        element.setAttribute (ids::elementTypeName, factory->getName());
    // The same three parameters, in the same order, that readXml reads back.
    for (auto* p : { static_cast<Parameter*> (&mono), static_cast<Parameter*> (dry.get()), static_cast<Parameter*> (wet.get()) })
        p->writeToXml (element, mode, {});
    AudioItem::writeXml (element, mode);
    realtimeOversampler.save (element, mode);
    offlineOversampler.save (element, mode);
    parameters.writeToXml (element, mode);
}

void MultiFXChainElement::readXml (const juce::XmlElement& element, int mode, VEXOHistory* history)
{
    AudioItem::readXml (element, mode, history);
    // The oversampling settings are read only for a full state, although writeXml saves them in
    // every mode. Other modes keep the current settings.
    if (mode == fullState)
        readOversamplerSettings (element, history);
    for (auto* p : { static_cast<Parameter*> (&mono), static_cast<Parameter*> (dry.get()), static_cast<Parameter*> (wet.get()) })
        p->readFromXml (element, mode, history, {});

    // Older states saved the element's list under the host list's name. The caller's
    // element is left as it is: a renamed copy is read instead.
    for (auto* child : element.getChildIterator())
    {
        if (child->getStringAttribute (ids::name) == ids::legacyElementParameters)
        {
            // The whole element is copied because the caller's element is const. Every matching
            // child is renamed, and the early return stops the list being read a second time.
            juce::XmlElement renamed (element);
            for (auto* c : renamed.getChildIterator())
                if (c->getStringAttribute (ids::name) == ids::legacyElementParameters)
                    c->setAttribute (ids::name, ids::parameters);
            parameters.readFromXml (renamed, mode, history);
            return;
        }
    }
    parameters.readFromXml (element, mode, history);
}

void MultiFXChainElement::readOversamplerSettings (const juce::XmlElement& element, VEXOHistory* history)
{
    realtimeOversampler.load (element, fullState, history);
    offlineOversampler.load (element, fullState, history);
}

void MultiFXChainElement::addRenderers()
{
    // Every design goes through designRenderer, whichever thread announces.
    auto design = [this] (OversamplingRenderer& r, const OversamplingLayout& l) { buildRenderer (r, l); };
    // Set 0 follows the real-time setting and set 1 the offline one. Both design through
    // buildRenderer.
    renderers[0].add (new MultiOverSampler::Renderer (realtimeOversampler))->setDesign (design);
    renderers[1].add (new MultiOverSampler::Renderer (offlineOversampler))->setDesign (design);
}

void MultiFXChainElement::buildRenderer (OversamplingRenderer& renderer, const OversamplingLayout& layout)
{
    // The memory the blocks fill at the new factor too: a switch to these filters (offline
    // rendering, a restored state) must not map fresh pages on the audio thread.
    path.commit (layout.renderedFactor());
    designRenderer (renderer, layout);
}

//==============================================================================
bool MultiFXChainElement::offlineInUse() noexcept
{
    // For example, with nonRealtime true and sync at 1.0 this is false, so offline rendering uses
    // the real-time set. The offline set is used only when sync is exactly 0.
    return nonRealtime.load (std::memory_order_relaxed)
        && offlineOversampler.getSyncParameter().getValue() == 0.0;
}

MultiOverSampler& MultiFXChainElement::getOversamplerInUse() noexcept
{
    return offlineInUse() ? offlineOversampler : realtimeOversampler;
}

void MultiFXChainElement::setNonRealtime (bool offline)
{
    if (offline == nonRealtime.load (std::memory_order_relaxed))
        return;

    // Locked in the same order as in offlineSyncChanged: real-time first, then offline. The check
    // is repeated under the locks because another thread may have switched nonRealtime in between.
    const juce::ScopedLock realtimeLock (realtimeOversampler.getLock());
    const juce::ScopedLock offlineLock (offlineOversampler.getLock());
    if (offline == nonRealtime.load (std::memory_order_relaxed))
        return;

    nonRealtime.store (offline, std::memory_order_relaxed);
    const int set = offlineInUse() ? 1 : 0;
    rendererSetInUse.store (set, std::memory_order_relaxed);

    // Both sets were built by their settings' announcements: switching only restarts the
    // filters in use from silence, which allocates nothing.
    for (auto* r : renderers[set])
        r->reset();
    // Clears the path at the rate of the newly selected set's first renderer, then tells
    // listeners, since latency may differ between sets.
    reset (getOversampledRate());
    sendLatencyChanged();
}

void MultiFXChainElement::offlineSyncChanged()
{
    // A settings change is in progress, and it re-attaches the renderers itself, so only the fact
    // that sync changed is recorded.
    if (settingsChanges.load (std::memory_order_relaxed) > 0)
    {
        syncChangeHeld.store (true, std::memory_order_relaxed); // the change re-attaches them
        return;
    }

    const juce::ScopedLock realtimeLock (realtimeOversampler.getLock());
    const juce::ScopedLock offlineLock (offlineOversampler.getLock());
    // Every offline renderer is re-attached and rebuilt, even when the set in use stays the same.
    for (auto* r : renderers[1])
    {
        r->attachTo (&offlineOversampler);
        r->oversampledRateChanged (0.0); // rebuilds from the new target's layout
    }

    const int set = offlineInUse() ? 1 : 0;
    // exchange returns the previous set. The path is reset and latency reported only when the
    // selection actually changes.
    if (set != rendererSetInUse.exchange (set, std::memory_order_relaxed))
    {
        reset (getOversampledRate());
        sendLatencyChanged();
    }
}

void MultiFXChainElement::settingAnnounced (bool fromOffline, double rate)
{
    // While held back, the renderers have not changed yet: the change resets on handover.
    if (settingsChanges.load (std::memory_order_relaxed) == 0 && fromOffline == offlineInUse())
        oversampledRateChanged (rate);
}

int MultiFXChainElement::getLatencySamples()
{
    // The settings' latency is what the renderers will have after their rebuild; while a
    // change holds the rebuild back, the blocks still run (and delay by) the old ones.
    if (settingsChanges.load (std::memory_order_relaxed) > 0)
        return rendererInUse().getLayout().latencySamples();
    // With no change held back, the setting in use already describes the renderers the blocks run.
    return getOversamplerInUse().getLatencySamples();
}

int MultiFXChainElement::getMaximumLatencySamples()
{
    // Only the linear-phase path has latency, its whole filter length.
    return juce::jmax (0, realtimeOversampler.getFirLength(), offlineOversampler.getFirLength());
}

double MultiFXChainElement::getOversampledRate()
{
    // For example, a rendered factor of 4 at a sampleRate of 48000 gives 192000.
    return rendererInUse().getRenderedFactor() * sampleRate;
}

OversamplingRenderer& MultiFXChainElement::rendererInUse() noexcept
{
    // Index 0 of the selected set. The constructor adds one entry to each set.
    return *rendererPointers[rendererSetInUse.load (std::memory_order_relaxed)].getUnchecked (0);
}

void MultiFXChainElement::addOversamplerListener (MultiOverSampler::Listener* listener)
{
    realtimeOversampler.addListener (listener);
    offlineOversampler.addListener (listener);
}

MultiOverSampler::Renderer* MultiFXChainElement::getRenderer (int pair) noexcept
{
    // Indexes renderers, not rendererPointers, of the set in use. pair must be a valid index in
    // that set.
    return renderers[rendererSetInUse.load (std::memory_order_relaxed)][pair];
}

void MultiFXChainElement::reset (double)
{
    // The rate is ignored: only the path is cleared.
    path.reset();
}

void MultiFXChainElement::sendLatencyChanged()
{
    // Listeners are called from the last to the first.
    for (int i = elementListeners.size(); --i >= 0;)
        elementListeners.getUnchecked (i)->elementLatencyChanged();
}

//==============================================================================
juce::Array<Parameter*> MultiFXChainElement::getMainParameters()
{
    auto all = getParameters();
    // Keeps the first five parameters. JUCE clamps the range, so with five or fewer parameters all
    // of them are kept.
    all.removeRange (5, all.size());
    return all;
}

juce::Array<std::pair<juce::String, juce::Array<Parameter*>>> MultiFXChainElement::getParameterGroups() const
{
    // A single unnamed group that holds every parameter.
    return { { juce::String(), getParameters() } };
}

MultiFXChainElementFactory* MultiFXChainElement::getElementFactory() const
{
    return dynamic_cast<MultiFXChainElementFactory*> (getFactory());
}

bool MultiFXChainElement::getFactoryFlag() const
{
    auto* factory = getElementFactory();
    // False when there is no factory or the factory is not an element factory.
    return factory != nullptr && factory->getFactoryFlag();
}

MultiFXChainElement* MultiFXChainElement::findDraggedElement (TarnwellTreeItemDragAndDropComponent* drag)
{
    if (drag == nullptr)
        return nullptr;
    const auto& objects = drag->getDraggedObjects();
    // Searches from the last dragged object back, so the last element in the drag is returned.
    for (int i = objects.size(); --i >= 0;)
        if (auto* element = dynamic_cast<MultiFXChainElement*> (objects.getUnchecked (i)))
            return element;
    return nullptr;
}

PresetList<Preset>* MultiFXChainElement::getElementPresetList()
{
    // Created on first use, and only when a factory exists. Without one the result is null, and
    // the next call tries again.
    if (elementPresetList == nullptr)
    {
        if (auto* factory = getFactory())
        {
            elementPresetList = std::make_unique<PresetList<Preset>> (factory->getName(), juce::String(),
                                                                      factory->getName() + "/presets");
            elementPresetList->addListener (this);
            elementPresetList->setPresetSource (this);
        }
    }
    return elementPresetList.get();
}

juce::String MultiFXChainElement::getIconName() const
{
    if (auto* factory = getFactory())
        return factory->getIconName();
    return AudioItem::getIconName();
}

juce::String MultiFXChainElement::getPropertySectionTitle()
{
    if (auto* factory = getFactory())
        return factory->getName();
    return getName();
}

juce::Array<juce::PropertyComponent*> MultiFXChainElement::getPropertyComponents()
{
    // release hands ownership of the new component to the caller.
    return { mono.createPropertyComponent().release() };
}

void MultiFXChainElement::addPropertiesTo (juce::PropertyPanel& panel)
{
    PropertySource::addPropertiesTo (panel);
    realtimeOversampler.addPropertiesTo (panel);
    offlineOversampler.addPropertiesTo (panel);
}

void MultiFXChainElement::toggleSettingsVisible()
{
    // The flag flips on each call, and the change notification follows.
    settingsVisible = ! settingsVisible;
    notifyElementChanged();
}

void MultiFXChainElement::listChanged (List*)
{
    // The parent chain would follow a chain list; no chain exists in this system, and the
    // element keeps no audio-item list either.
}

void MultiFXChainElement::willMoveToTrash (VEXOHistory* history)
{
    AudioItem::willMoveToTrash (history);
    // Each parameter's modulations are removed with the given history, after AudioItem's own
    // handling.
    for (int i = parameters.size(); --i >= 0;)
        parameters.getUnchecked (i)->removeAllModulations (history);
}

juce::Array<ModulationConnection*> MultiFXChainElement::getAllModulationConnections()
{
    juce::Array<ModulationConnection*> all;
    // A connection that reaches several of the element's own targets is listed only once.
    for (auto* target : ownTargets)
        for (auto* c : target->getTargetConnections())
            all.addIfNotAlreadyThere (c);
    return all;
}

void MultiFXChainElement::infoChanged()
{
    // Each own target takes its information again from this element.
    for (int i = ownTargets.size(); --i >= 0;)
        ownTargets.getUnchecked (i)->setFrom (*this);
}
