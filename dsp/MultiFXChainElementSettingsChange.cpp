#include "dsp/MultiFXChainElementSettingsChange.h"

MultiFXChainElement::SettingsChange::SettingsChange (MultiFXChainElement& e, juce::CriticalSection& lock)
    : element (e), blocksLock (lock)
{
    // Under the settings' locks, so that no announcement is half way through meanwhile.
    const juce::ScopedLock realtimeLock (element.realtimeOversampler.getLock());
    const juce::ScopedLock offlineLock (element.offlineOversampler.getLock());
    if (element.settingsChanges.fetch_add (1, std::memory_order_relaxed) == 0)
        setHeld (true);
}

MultiFXChainElement::SettingsChange::~SettingsChange()
{
    for (;;)
    {
        {
            const juce::ScopedLock realtimeLock (element.realtimeOversampler.getLock());
            const juce::ScopedLock offlineLock (element.offlineOversampler.getLock());
            if (installed == replacements.size() && ! anyHeldBack())
            {
                if (element.settingsChanges.fetch_sub (1, std::memory_order_relaxed) == 1)
                    setHeld (false);
                break;
            }
        }
        // A setting changed after prepare, or the caller never installed.
        prepare();
        const juce::ScopedLock blocks (blocksLock);
        install();
    }
    // The replaced filters are freed with `replacements`, after the lock. The host hears of
    // the latency after it too: hosts answer with calls of their own (a VST3 host may
    // restart the plug-in), which must not keep blocks waiting.
    if (latencyToReport)
        element.sendLatencyChanged();
}

bool MultiFXChainElement::SettingsChange::anyHeldBack()
{
    if (element.syncChangeHeld.load (std::memory_order_relaxed))
        return true;
    for (auto& set : element.renderers)
        for (auto* r : set)
            if (r->isStale())
                return true;
    return false;
}

void MultiFXChainElement::SettingsChange::setHeld (bool shouldHold)
{
    for (auto& set : element.renderers)
        for (auto* r : set)
            r->holdRebuilds (shouldHold);
}

void MultiFXChainElement::SettingsChange::prepare()
{
    const size_t firstNew = replacements.size();
    {
        const juce::ScopedLock realtimeLock (element.realtimeOversampler.getLock());
        const juce::ScopedLock offlineLock (element.offlineOversampler.getLock());

        // The offline renderers serve the offline setting's effective setting, which "sync"
        // decides; every one of them is rebuilt from its new target.
        if (element.syncChangeHeld.exchange (false, std::memory_order_relaxed))
            for (auto* r : element.renderers[1])
            {
                r->attachTo (&element.offlineOversampler);
                r->markStale();
            }

        for (int set = 0; set < 2; ++set)
            for (auto* r : element.renderers[set])
                if (r->takeStale())
                    if (auto* target = r->getTarget())
                        replacements.push_back ({ r, set, target->getLayout(), nullptr });
    }

    // The slow part, under none of the locks the blocks take.
    for (size_t i = firstNew; i < replacements.size(); ++i)
    {
        auto& r = replacements[i];
        r.built = std::make_unique<OversamplingRenderer>();
        element.buildRenderer (*r.built, r.layout);
    }
}

void MultiFXChainElement::SettingsChange::install() noexcept
{
    // The processing lock first (the caller's), then the settings' own, as a block and the
    // real-time/offline switch take them.
    const juce::ScopedLock realtimeLock (element.realtimeOversampler.getLock());
    const juce::ScopedLock offlineLock (element.offlineOversampler.getLock());

    const int set = element.offlineInUse() ? 1 : 0;
    const bool switched = set != element.rendererSetInUse.exchange (set, std::memory_order_relaxed);
    bool inUseReplaced = false;
    const bool any = switched || installed < replacements.size();

    for (; installed < replacements.size(); ++installed)
    {
        auto& r = replacements[installed];
        r.renderer->swapWith (*r.built);
        inUseReplaced = inUseReplaced || r.set == set;
    }

    if (switched)
        for (auto* r : element.renderers[set])
            r->reset(); // they sat idle with the histories of their last use

    if (switched || inUseReplaced)
        element.reset (element.getOversampledRate());
    latencyToReport = latencyToReport || any;
}
