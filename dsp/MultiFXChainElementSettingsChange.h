#pragma once

#include "dsp/MultiFXChainElement.h"

#include <memory>
#include <vector>

/** A change of an element's oversampling settings made beside running audio, such as a
    state restored while the host plays. Designing filters takes far longer than a block,
    so it must neither run on the audio thread nor keep blocks waiting:

    - from construction, the settings' announcements only mark the renderers they concern
      (and the element's reset and "sync" switch wait as well), so the blocks go on with
      the renderers, rate and latency they have;
    - prepare() builds every marked renderer's replacement on the calling thread, under
      no lock the blocks take;
    - install(), called while the caller keeps blocks out (the processing lock), swaps the
      replacements in and resets what now runs from silence; it allocates nothing and
      takes time in proportion to the number of renderers only.

    Whatever is still marked when the change ends (a setting changed after prepare) is
    built and handed over then, under the lock given at construction; the filters
    replaced go with the change, and the new latency is reported then, off that lock.
    Changes may nest. */
class MultiFXChainElement::SettingsChange
{
public:
    /** blocksLock: the lock the blocks run under (the frame's processing lock). */
    SettingsChange (MultiFXChainElement& element, juce::CriticalSection& blocksLock);
    ~SettingsChange();

    /** Builds the replacements of the renderers marked so far. */
    void prepare();

    /** Swaps the prepared replacements in; the caller holds blocksLock. */
    void install() noexcept;

private:
    struct Replacement
    {
        MultiOverSampler::Renderer* renderer = nullptr;
        int set = 0;                                   // 0 real-time, 1 offline
        OversamplingLayout layout;                     // the target's, when marked
        std::unique_ptr<OversamplingRenderer> built;   // once installed: the filters replaced
    };

    bool anyHeldBack();
    void setHeld (bool shouldHold);

    MultiFXChainElement& element;
    juce::CriticalSection& blocksLock;
    std::vector<Replacement> replacements; // the first `installed` hold the filters replaced
    size_t installed = 0;
    bool latencyToReport = false;          // something was handed over

    JUCE_DECLARE_NON_COPYABLE (SettingsChange)
};
