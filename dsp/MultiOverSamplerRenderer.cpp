/*
 * Keeps a renderer attached as a listener to its setting's effective target. It rebuilds the
 * filters from the target's layout on each announcement, or only marks the renderer stale while
 * rebuilds are held.
 */
#include "dsp/MultiOverSamplerRenderer.h"

MultiOverSampler::Renderer::Renderer (MultiOverSampler& setting)
{
    attachTo (&setting);
}

MultiOverSampler::Renderer::~Renderer()
{
    if (auto* t = target.get())
        t->removeListener (this);
}

void MultiOverSampler::Renderer::attachTo (MultiOverSampler* setting)
{
    if (setting == nullptr)
        return;
    auto* newTarget = &setting->getEffectiveSetting();
    // Returning early here means the same target never gets this listener twice.
    if (newTarget == target.get())
        return;
    if (auto* old = target.get())
        old->removeListener (this);
    target = newTarget;
    newTarget->addListener (this);
}

void MultiOverSampler::Renderer::oversampledRateChanged (double)
{
    if (held.load (std::memory_order_relaxed))
        markStale();
    else if (auto* t = target.get())
    {
        if (design)
            design (*this, t->getLayout());
        else
            rebuild (t->getLayout());
    }
}
