#pragma once

#include "dsp/MultiOverSampler.h"

#include <atomic>
#include <functional>

/** The renderer of one channel pair, attached to the effective setting of an oversampler
    setting: each rate announcement of that setting rebuilds its filters from the
    setting's layout (on the announcing thread, never the audio thread). Until the first
    announcement it passes samples through.

    While its owner holds rebuilds back (a state restored beside running audio), an
    announcement only marks the renderer stale: the owner builds the replacement away
    from the audio thread and swaps it in between two blocks (swapWith). */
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

    /** Rebuilds from the target's layout, or only marks the renderer stale while rebuilds
        are held back; the rate itself is not needed. */
    void oversampledRateChanged (double rate) override;

    /** Builds a renderer's filters for a layout (the owner's designer); rebuild by default. */
    using Design = std::function<void (OversamplingRenderer&, const OversamplingLayout&)>;
    void setDesign (Design d) { design = std::move (d); }

    /** Holds rebuilds back (true) or lets announcements rebuild again (false). */
    void holdRebuilds (bool shouldHold) noexcept { held.store (shouldHold, std::memory_order_relaxed); }
    /** Marks the renderer as needing the target's layout. */
    void markStale() noexcept { stale.store (true, std::memory_order_relaxed); }
    bool isStale() const noexcept { return stale.load (std::memory_order_relaxed); }
    /** Clears the mark and tells whether it was set. */
    bool takeStale() noexcept { return stale.exchange (false, std::memory_order_relaxed); }

private:
    juce::WeakReference<MultiOverSampler> target;
    Design design;
    std::atomic<bool> held { false };   // announcements only mark
    std::atomic<bool> stale { false };  // an announcement came while held

    JUCE_DECLARE_NON_COPYABLE (Renderer)
};
