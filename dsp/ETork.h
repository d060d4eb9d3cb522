#pragma once

#include "dsp/ClipperKernel.h"
#include "dsp/MultiFXChainElement.h"
#include "dsp/MultiFXChainElementFactory.h"
#include "dsp/Noise.h"
#include "dsp/SSE2Meter.h"
#include "model/DBParameter.h"
#include "model/OnOffParameter.h"
#include "model/PercentageParameter.h"
#include "model/SimpleParameter.h"

#include <memory>

/** The clipper: divides the input by the threshold gain, bends it with one of five curves
    ("classic", "noisy", "clean", "cleanII", "glassy") softened by the knee, applies the
    output gain (threshold × makeup; the ceiling with "autoGain"; the threshold alone
    while monitoring) and feeds the input/output ratio to the gain-reduction meter.

    Its parameters, in list order: "threshold", "knee", "makeup", "autoGain", "bypass",
    "monitor", "reduction" (the meter's read-only gauge), "ceiling", "type". Everything is
    read once per block; the curves run at the oversampled rate on the first channel pair.
    No latency of its own. */
class ETork : public MultiFXChainElement
{
public:
    /** Makes clippers under the type name "e-tork". */
    class Factory : public MultiFXChainElementFactory
    {
    public:
        juce::String getName() const override { return "e-tork"; }
        juce::String getIconName() const override { return "etorkIcon"; }
        bool getFactoryFlag() const override { return true; }
        std::unique_ptr<XmlAbleFactoryProduct> create (const juce::XmlElement* element) override;
    };

    ETork();
    ~ETork() override;

    /** "threshold", "knee", "makeup". */
    juce::Array<Parameter*> getMainParameters() override;
    /** "type", "ceiling". */
    juce::Array<Parameter*> getToolbarParameters() override;
    /** None: the clipper offers no "mono" row. */
    juce::Array<juce::PropertyComponent*> getPropertyComponents() override { return {}; }

    /** The element's reset, then a fresh noise seed and silent envelopes. */
    void reset (double oversampledRate) override;
    /** The clipper on one block at the oversampled rate; nothing while "bypass" is on. */
    void process (SSE2Buffer* block, Vec2d* state) noexcept override;

    /** The gain-reduction meter ticks only while an editor is open and its gauge can move. */
    void setReadingsShown (bool shown) override { meter.setShown (shown); }

    /** The settings a block would use now (type, knee, gains, rate). */
    ClipperSettings getBlockSettings() noexcept;

    const ClipperKernel& getKernel() const noexcept { return kernel; }
    SSE2Meter& getMeter() noexcept { return meter; }

    OnOffParameter bypass { "bypass", false };
    OnOffParameter autoGain { "autoGain", false };
    OnOffParameter monitor { "monitor", false };
    DBParameter threshold { "threshold", -24.0, 0.0, 0.0 };

private:
    std::unique_ptr<DBParameter> ceiling;
    std::unique_ptr<Noise> noiseSource;
    ClipperKernel kernel;              // envelopes A and B, and the running noise map
    std::unique_ptr<SimpleParameter> type;
    SSE2Buffer noiseState { 1 };       // the seed the noise source writes at every reset

public:
    DBParameter makeup { "makeup", 0.0, 24.0, 0.0 };
    PercentageParameter knee { "knee", 0.0, 0.0, 1.0 };
    DBParameter& getCeiling() noexcept { return *ceiling; }
    SimpleParameter& getType() noexcept { return *type; }

private:
    SSE2Meter meter;

    JUCE_DECLARE_NON_COPYABLE (ETork)
};
