#pragma once

#include "dsp/ElementSignalPath.h"
#include "dsp/MultiOverSamplerRenderer.h"
#include "model/AudioItem.h"
#include "model/ModulationConnectionSource.h"
#include "model/ModulationInfo.h"
#include "model/OnOffParameter.h"
#include "model/ParameterList.h"
#include "model/PercentageParameter.h"

#include <atomic>
#include <memory>
#include <vector>

class MultiFXChainElementFactory;
class Preset;
template <class PresetType> class PresetList;
class TarnwellTreeItemDragAndDropComponent;

/** A chain of elements. The framework knows the type, but this system never makes one,
    so an element's parent chain is always null. */
class MultiFXChain
{
public:
    virtual ~MultiFXChain() = default;
    virtual bool getChainFlag() const { return false; }
};

/** The base of every effect element. It turns a kernel that works on blocks of two-lane
    doubles at one rate (`process`) into a complete effect: the mix parameters "mono",
    "dry" and "wet", a list for the element's own parameters, two oversampler settings
    (real-time and offline rendering, the offline one following the real-time one by
    default), the block path around the kernel, persistence, a preset list of its own,
    and the hooks through which the editor builds its views.

    Block path: processBlock (or the three stages processInput, process, processOutput
    for blocks of at most getMaximumBlockSize samples) runs host floats → pairs of
    doubles → up-sampling → kernel → dry/wet at the oversampled rate → down-sampling →
    floats. Everything it needs is sized by prepareToPlay, for the largest block and
    factor either setting can reach, so no block allocates.

    Latency: the oversampler in use reports it (48 host samples on the linear-phase
    path, else 0); the kernel's own latency (getEffectLatency) only delays the dry path. */
class MultiFXChainElement : public AudioItem,
                            public ModulationInfo,
                            public MultiOverSampler::Listener,
                            public ModulationConnectionSource,
                            public virtual PropertySource
{
public:
    /** Told that the element's latency may have changed. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void elementLatencyChanged() = 0;
    };

    /** stateSize: two-lane values the derived kernel keeps between blocks. */
    explicit MultiFXChainElement (int stateSize);
    ~MultiFXChainElement() override;

    XMLABLE_CLASS ("MultiFXChainElement")

    //==============================================================================
    // Persistence
    /** "typename" (with a factory), "mono", "dry", "wet", the item's attributes, both
        oversampler settings, then the parameter list. */
    void writeXml (juce::XmlElement& element, int mode) override;
    /** The item's attributes; the oversampler settings only in full-state mode (a preset
        never changes oversampling); "mono", "dry", "wet"; the parameter list. */
    void readXml (const juce::XmlElement& element, int mode, VEXOHistory* history) override;
    /** The two oversampler settings, as readXml reads them in full-state mode. */
    void readOversamplerSettings (const juce::XmlElement& element, VEXOHistory* history);
    /** The first step of writeXml; nothing here. */
    virtual void writeExtraXml (juce::XmlElement&, int) {}

    //==============================================================================
    // Preparation and the block path
    /** The default largest host block when the host names none. */
    static constexpr int defaultMaximumBlockSize = 4096;

    /** Sizes everything for blocks of up to maximumBlockSize host samples at this rate,
        clears the state and hands the rate to both oversampler settings (whose
        announcements rebuild the renderers and reset the element). Not on the audio
        thread. */
    virtual void prepareToPlay (double sampleRate, int maximumBlockSize);
    void prepareToPlay (double sampleRate) override { prepareToPlay (sampleRate, maximumBlockSize); }
    void releaseResources() override {}

    /** Sizes the modulation records and the state, and clears the state. */
    void prepareModulationBuffers();
    /** Renderers and buffers for the stored channel counts; then the host rate to both settings. */
    virtual void prepareChannelPairs();

    /** The whole path for a host block of any length (cut into pieces of at most
        getMaximumBlockSize samples); "mono", "dry" and "wet" are read once. */
    void processBlock (juce::AudioBuffer<float>& buffer) noexcept;
    /** processBlock while holding both oversampler locks (real-time first). */
    virtual void processBlockLocked (juce::AudioBuffer<float>& buffer);

    /** Input stage of a block of at most getMaximumBlockSize samples; reads "mono",
        "dry" and "wet" for the block. */
    virtual void processInput (juce::AudioBuffer<float>& buffer) noexcept;
    /** The kernel: transforms the block's vectors in place at the oversampled rate. */
    virtual void process (SSE2Buffer* block, Vec2d* state) noexcept { juce::ignoreUnused (block, state); }
    /** Output stage of the same block: dry/wet, down-sampling, floats. */
    virtual void processOutput (juce::AudioBuffer<float>& buffer) noexcept;

    /** Pair 0's oversampled buffer of the block in progress, or null. */
    SSE2Buffer* getBlockBuffer() const noexcept { return blockBuffer; }
    /** The state's storage (stateSize vectors). */
    Vec2d* getStateStorage() noexcept { return state.data(); }

    /** Zeroes the state; Noise writes its seed instead. */
    virtual void clearBuffer (Vec2d* stateStorage) noexcept;
    /** The kernel's own latency in oversampled samples; it delays the dry path. */
    virtual int getEffectLatency() const { return 0; }

    int getMaximumBlockSize() const noexcept { return maximumBlockSize; }

    // Whole-block entries: complete paths for other hosts of a kernel; the product's
    // path does not use them. Each holds both setting locks and works through pieces of
    // at most getMaximumBlockSize samples.
    /** Host-rate pairs in place: up-sampling, dry copy, kernel, dry/wet, down-sampling. */
    virtual void processDoubleBlock (SSE2Buffer& hostBlock);
    /** Fills the parameters' modulation buffers with their neutral values, then processOversampled. */
    virtual void processWithModulation (float* first, float* second, int numSamples);
    /** Two float channels through up-sampling, the kernel and down-sampling; no mono, dry or wet. */
    virtual void processOversampled (float* first, float* second, int numSamples, Vec2d* stateStorage);

    //==============================================================================
    // Channels
    /** Stores new counts and calls channelCountsChanged; nothing when both are as stored. */
    virtual void setChannelCounts (int numInputs, int numOutputs);
    virtual void channelCountsChanged() {}
    virtual int getNumInputChannels() const  { return numInputChannels.load (std::memory_order_relaxed); }
    virtual int getNumOutputChannels() const { return numOutputChannels.load (std::memory_order_relaxed); }
    /** An even input count with "mono" off. */
    virtual bool canPairInputs() const;
    /** An even output count; "mono" plays no part. */
    virtual bool canPairOutputs() const;

    //==============================================================================
    // Real-time and offline rendering
    /** Switches between the real-time and the offline setting. An unchanged flag returns
        at once (hosts call this before every block); a change swaps to renderers built
        beforehand, so it allocates nothing and may come from the audio thread. The caller
        keeps blocks out meanwhile (the frame's processing lock); both setting locks are
        held while it switches. */
    void setNonRealtime (bool offline);
    bool isNonRealtime() const noexcept { return nonRealtime.load (std::memory_order_relaxed); }

    /** The offline setting while rendering offline with its "sync" off, else the real-time one. */
    MultiOverSampler& getOversamplerInUse() noexcept;
    MultiOverSampler& getRealtimeOversampler() noexcept { return realtimeOversampler; }
    MultiOverSampler& getOfflineOversampler() noexcept  { return offlineOversampler; }
    /** Host samples of delay, from the setting in use; while a SettingsChange holds the
        renderers back, from the renderers the blocks still run. */
    virtual int getLatencySamples();
    /** The largest getLatencySamples either setting can report, whatever its parameters
        and the host rate: what latency compensation must make room for. An element that
        adds latency of its own overrides both. */
    virtual int getMaximumLatencySamples();
    /** The rate the kernel runs at: the rendered factor of the renderers in use × the host
        rate (the setting in use's, except while a SettingsChange holds them back); 0
        before preparation. */
    double getOversampledRate();
    double getSampleRate() const noexcept { return sampleRate; }
    /** Adds a listener to both settings (the product, for the latency). */
    void addOversamplerListener (MultiOverSampler::Listener* listener);
    /** Renderer of a pair in the set in use (for tests and views). */
    MultiOverSampler::Renderer* getRenderer (int pair) noexcept;

    /** A change of the oversampling settings beside running audio (see
        MultiFXChainElementSettingsChange.h). */
    class SettingsChange;

    /** Builds a renderer's filters for a layout: every rebuild of the renderers, on the
        announcing thread, and, on its own thread and never under the processing lock, every
        replacement a SettingsChange builds. */
    virtual void designRenderer (OversamplingRenderer& renderer, const OversamplingLayout& layout) { renderer.rebuild (layout); }

    /** Clears the processing state; also the reaction to a rate announcement of the
        setting in use. The rate is the new oversampled rate. */
    virtual void reset (double oversampledRate);
    void oversampledRateChanged (double rate) override { reset (rate); }

    //==============================================================================
    // Parameters
    OnOffParameter& getMonoParameter() noexcept { return mono; }
    PercentageParameter& getDryParameter() noexcept { return *dry; }
    PercentageParameter& getWetParameter() noexcept { return *wet; }
    ParameterList& getParameterList() noexcept { return parameters; }
    /** The element's own parameters, in list order. */
    virtual juce::Array<Parameter*> getParameters() const { return parameters.getParameters(); }
    /** The first five parameters, or all when there are fewer. */
    virtual juce::Array<Parameter*> getMainParameters();
    virtual juce::Array<Parameter*> getToolbarParameters() { return {}; }
    /** One group of every parameter under an empty name. */
    virtual juce::Array<std::pair<juce::String, juce::Array<Parameter*>>> getParameterGroups() const;

    //==============================================================================
    // Listeners, factory, presets, views
    void addElementListener (Listener* l)    { elementListeners.addIfNotAlreadyThere (l); }
    void removeElementListener (Listener* l) { elementListeners.removeFirstMatchingValue (l); }
    /** Tells every element listener, last first. */
    virtual void sendLatencyChanged();
    /** Sends the element's change message. */
    virtual void notifyElementChanged() { sendChangeMessage(); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { notifyElementChanged(); }

    /** The factory's answer; false without a factory. */
    bool getFactoryFlag() const;
    MultiFXChainElementFactory* getElementFactory() const;
    MultiFXChain* getParentChain() const noexcept { return nullptr; }
    /** The last dragged object that is an element, or null. */
    static MultiFXChainElement* findDraggedElement (TarnwellTreeItemDragAndDropComponent* drag);

    /** The element's own preset list (presets below "<factory name>/presets"), made on the
        first call; null without a factory. */
    PresetList<Preset>* getElementPresetList();

    juce::String getIconName() const override;
    juce::String getPropertySectionTitle() override;
    /** One row for "mono". */
    juce::Array<juce::PropertyComponent*> getPropertyComponents() override;
    /** The element's section, then the real-time and the offline setting's sections. */
    void addPropertiesTo (juce::PropertyPanel& panel) override;

    bool isSettingsVisible() const noexcept { return settingsVisible; }
    void toggleSettingsVisible();

    /** The element's context editor (a MultiFXEditorII around getCustomEditor). */
    virtual std::unique_ptr<juce::Component> createEditor();
    std::unique_ptr<juce::Component> createContextEditor() override { return createEditor(); }
    /** Deletes the given component, then makes the default editor. */
    virtual std::unique_ptr<juce::Component> createDefaultEditor (std::unique_ptr<juce::Component> old);
    virtual std::unique_ptr<juce::Component> getCustomEditor (juce::Component*) { return nullptr; }
    /** The element's list row (a MultiFXChainElemtGUI), owned by the caller. */
    virtual std::unique_ptr<juce::Component> createItemComponent();
    /** The list row, as for every list item. */
    std::unique_ptr<juce::Component> createComponent() override { return createItemComponent(); }
    virtual std::unique_ptr<juce::Component> createToolbar (juce::Component*) { return nullptr; }
    virtual std::unique_ptr<juce::Component> getToolbarComponent() { return nullptr; }
    /** Message thread: whether an editor that may show the element's readings (meters)
        is open; readings that need a timer run it only meanwhile. Nothing here. */
    virtual void setReadingsShown (bool) {}

    void listChanged (List* newList) override;
    void willMoveToTrash (VEXOHistory* history) override;
    juce::Array<ModulationConnection*> getAllModulationConnections() override;
    /** Hands the element's modulation offer on to its own targets. */
    void infoChanged() override;

private:
    class SettingWatcher;
    class SyncWatcher;
    struct ModulationRecord { float neutral[2] { 0.0f, 0.0f }; int counter = 0; };

    void settingAnnounced (bool fromOffline, double rate);
    void offlineSyncChanged();
    bool offlineInUse() noexcept;
    ElementSignalPath::Block startBlock (int start, int numSamples) noexcept;
    void runBlock (juce::AudioBuffer<float>& buffer, const ElementSignalPath::Block& block) noexcept;
    int numRenderers() const noexcept { return renderers[0].size(); }
    /** One more renderer in each set, designed through buildRenderer. */
    void addRenderers();
    /** designRenderer, after the block path has made ready the memory the layout's factor
        fills (ElementSignalPath::commit). */
    void buildRenderer (OversamplingRenderer& renderer, const OversamplingLayout& layout);
    /** Pair 0's renderer in the set in use: what the blocks run. */
    OversamplingRenderer& rendererInUse() noexcept;

    std::unique_ptr<PercentageParameter> dry, wet;
    OnOffParameter mono { "mono", false };
    ParameterList parameters;
    juce::Array<ModulationTarget*> ownTargets;      // not owned; empty in this system
    juce::OwnedArray<MultiOverSampler::Renderer> renderers[2]; // [0] real-time set, [1] offline set; one per pair
    juce::Array<OversamplingRenderer*> rendererPointers[2];   // the same renderers as the path sees them
    SSE2Buffer state;
    std::vector<ModulationRecord> modulationRecords;
    juce::Array<Listener*> elementListeners;       // not owned
    std::unique_ptr<PresetList<Preset>> elementPresetList;
    std::atomic<int> numInputChannels { 2 }, numOutputChannels { 2 };
    MultiOverSampler realtimeOversampler { 48 }, offlineOversampler { 48 };
    ElementSignalPath path;
    ElementSignalPath::Block currentBlock;          // the block between processInput and processOutput
    SSE2Buffer* blockBuffer = nullptr;
    const int stateSize;
    std::atomic<bool> nonRealtime { true };         // true until construction ends
    std::atomic<int> rendererSetInUse { 0 };         // 0 real-time, 1 offline
    std::atomic<int> settingsChanges { 0 };          // SettingsChanges alive: rebuilds held back
    std::atomic<bool> syncChangeHeld { false };      // the offline "sync" changed while held back
    bool settingsVisible = false;
    double sampleRate = 0.0;                        // Hz, of the last preparation
    int maximumBlockSize = defaultMaximumBlockSize; // host samples per piece
    std::unique_ptr<SettingWatcher> realtimeWatcher, offlineWatcher;
    std::unique_ptr<SyncWatcher> syncWatcher;
    SSE2Buffer workBuffers[2];                      // whole-block entries: oversampled, host rate

    JUCE_DECLARE_WEAK_REFERENCEABLE (MultiFXChainElement)
    JUCE_DECLARE_NON_COPYABLE (MultiFXChainElement)
};
