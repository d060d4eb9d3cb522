#pragma once

#include "dsp/MultiOverSampler.h"

/** The renderer of one channel pair, attached to the effective setting of an oversampler
    setting: each rate announcement of that setting rebuilds its filters from the
    setting's layout (on the announcing thread, never the audio thread). Until the first
    announcement it passes samples through. */
class MultiOverSampler::Renderer : public MultiOverSampler::Listener,
                                   public OversamplingRenderer
{
public:
    /** Attaches to the setting; builds nothing until the setting announces a rate. */
    explicit Renderer (MultiOverSampler& setting);
    /** Detaches from the target when it still exists. */
    ~Renderer() override;

    /** Moves to the effective setting of `setting` (its sync source while "sync" is on);
        nothing when already there. Builds nothing: the caller notifies the new target. */
    void attachTo (MultiOverSampler* setting);

    /** The setting attached to, or null once it is gone. */
    MultiOverSampler* getTarget() const { return target.get(); }

    /** Rebuilds from the target's layout; the rate itself is not needed. */
    void oversampledRateChanged (double rate) override;

private:
    juce::WeakReference<MultiOverSampler> target;

    JUCE_DECLARE_NON_COPYABLE (Renderer)
};
