#pragma once

#include "dsp/OversamplingRenderer.h"
#include "model/Identifiers.h"
#include "model/OnOffParameter.h"
#include "model/ParameterListener.h"
#include "model/PropertySource.h"
#include "model/SimpleNamableObject.h"
#include "model/SimpleParameter.h"
#include "model/XmlAble.h"

#include <atomic>

/** One oversampling setting of an effect element: the exponent (1x to 64x), the filter
    family, a minimum working rate that can raise the factor, and (for the offline
    setting) the switch to follow another setting instead.

    From these and the host rate it derives the factor, the number of 2x stages and the
    filter type, tells its listeners the oversampled rate the renderers will actually
    run at, and reports the latency of its filters: firLength host samples on the
    linear-phase path, 0 otherwise. Derived values change under its lock, on the thread
    that edits a parameter or prepares; they are atomics because the audio thread may
    read them too. */
class MultiOverSampler : public XmlAble,
                         public PropertySource,
                         public ParameterListener,
                         public SimpleNamableObject
{
public:
    /** Told of every change of the oversampled rate, under the setting's lock. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** rate: oversampled rate in Hz (0 while the host rate is unknown). */
        virtual void oversampledRateChanged (double rate) = 0;
    };

    /** Up- and down-sampling for one channel pair, rebuilt from the setting it serves
        (see MultiOverSamplerRenderer.h). */
    class Renderer;

    /** firLength: host samples the linear-phase filter spans (the element passes 48). */
    explicit MultiOverSampler (int firLength);
    ~MultiOverSampler() override;

    XMLABLE_CLASS ("MultiOverSampler")

    //==============================================================================
    /** Recomputes filter type, exponent and factor from the parameters and the host rate,
        then tells every listener the effective setting's rendered rate. */
    void updateRatio();

    /** Stores the host rate (Hz) and recomputes as updateRatio does, since the minimum
        working rate depends on it. */
    void setHostSampleRate (double rate);

    /** Tells every listener the effective setting's rendered rate; the caller holds the lock. */
    void notifyListeners();

    /** The setting to follow while "sync" is on (weakly held), or null. Tells nobody. */
    void setSyncSource (MultiOverSampler* source);
    MultiOverSampler* getSyncSource() const { return syncSource.get(); }

    /** The sync source while it exists and "sync" is on, else this setting. */
    MultiOverSampler& getEffectiveSetting();

    /** Adds a listener once; removing an absent one does nothing. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);
    int getNumListeners() const { return listeners.size(); }

    //==============================================================================
    /** The "type" parameter rounded: 0 polyphase, 1 linear phase. */
    virtual int getFilterType() const;
    int getExponent() const noexcept   { return exponent.load (std::memory_order_relaxed); }
    /** This setting's factor (not the effective one's); may be other than a power of two. */
    int getFactor() const noexcept     { return factor.load (std::memory_order_relaxed); }
    int getFirLength() const noexcept  { return firLength; }
    double getHostSampleRate() const noexcept { return hostSampleRate.load (std::memory_order_relaxed); }
    /** The derived values as a renderer needs them. */
    OversamplingLayout getLayout() const noexcept;
    /** Oversampled samples per host sample the renderers produce for this setting. */
    int getRenderedFactor() const noexcept { return getLayout().renderedFactor(); }
    /** Host samples: firLength on the linear-phase path when oversampling, else 0. */
    int getLatencySamples() const noexcept;

    /** The largest rendered factor any combination of this setting's parameters can ask
        for at the host rate: size oversampled buffers for it. */
    static int maxRenderedFactor (double hostRate) noexcept;

    juce::CriticalSection& getLock() noexcept { return lock; }

    SimpleParameter& getRatioParameter() noexcept   { return ratio; }
    SimpleParameter& getTypeParameter() noexcept    { return type; }
    SimpleParameter& getMinRateParameter() noexcept { return minRate; }
    OnOffParameter& getSyncParameter() noexcept     { return sync; }

    //==============================================================================
    /** Runs updateRatio; both arguments are ignored. */
    void parameterChanged (Parameter* parameter, VEXOHistory* history) override;

    juce::String getPropertySectionTitle() override { return getName(); }
    /** "sync" (only while the sync source exists), "ratio", "type", "minRate". */
    juce::Array<juce::PropertyComponent*> getPropertyComponents() override;

    void readXml (const juce::XmlElement& element, int mode, VEXOHistory* history) override;
    void writeXml (juce::XmlElement& element, int mode) override;

    /** Limits of the "minRate" parameter (Hz). */
    static constexpr double lowestMinRate = 20000.0, highestMinRate = 1000000.0;

private:
    /** A parameter of the setting whose controls, while the setting follows another, show
        the other's value, disabled: the row shows the value that is in effect, and this
        setting's own value, which is not, cannot be changed there unnoticed. */
    class Shown : public SimpleParameter
    {
    public:
        using Getter = SimpleParameter& (MultiOverSampler::*)() noexcept;
        Shown (MultiOverSampler& owner, Getter inSource, const char* name, double minimum, double maximum, double defaultValue);
        juce::String getDisplayText() override;
        double getDisplayNormalisedValue() override;

    private:
        MultiOverSampler& owner;
        Getter inSource;
    };

    /** Tells the rows to show their text (and whether they follow) again when what they
        show changes: the sync switch, or a parameter of the setting followed. */
    struct RowRefresher : ParameterListener
    {
        explicit RowRefresher (MultiOverSampler& o) : owner (o) {}
        void parameterChanged (Parameter*, VEXOHistory*) override;
        MultiOverSampler& owner;
    };

    void computeDerived();
    MultiOverSampler* effectiveSetting();
    /** Disables "ratio", "type" and "minRate" while the setting follows another (their rows
        then show the other's values and take no edits), enables them otherwise. */
    void showWhetherFollowing();

    Shown ratio { *this, &MultiOverSampler::getRatioParameter, ids::ratio, 0.0, 6.0, 0.0 };
    Shown type { *this, &MultiOverSampler::getTypeParameter, ids::type, 0.0, 1.0, 0.0 };
    Shown minRate { *this, &MultiOverSampler::getMinRateParameter, ids::minRate, lowestMinRate, highestMinRate, lowestMinRate };
    OnOffParameter sync { ids::sync, true };
    RowRefresher rowRefresher { *this };

    juce::CriticalSection lock;
    juce::Array<Listener*> listeners; // not owned, each at most once, told first to last

    std::atomic<int> exponent { 0 };   // 2x stages of the polyphase path, 0 when factor is 1
    std::atomic<int> factor { 1 };     // 1 .. OversamplingLayout::maxFactor
    std::atomic<int> filterType { 1 }; // 0 polyphase, 1 linear phase
    const int firLength;               // host samples, the linear-phase latency
    std::atomic<double> hostSampleRate { 0.0 }; // Hz, 0 until prepared
    juce::WeakReference<MultiOverSampler> syncSource;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MultiOverSampler)
    JUCE_DECLARE_NON_COPYABLE (MultiOverSampler)
};
