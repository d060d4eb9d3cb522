/*
 * Adds chaotic-map noise. Each step's output lies in 0 to 1, so (x − 0.5) × 2 × gain spans −gain
 * to gain. The map's state carries across blocks in state[0].
 */
#include "dsp/Noise.h"

#include "dsp/NoiseMap.h"

Noise::Noise()
    : MultiFXChainElement (1)
{
    getParameterList().addParameter (&gain);
}

Noise::~Noise()
{
    // gain is a member, so the list is emptied without deleting it.
    getParameterList().clearWithoutDeleting();
}

void Noise::clearBuffer (Vec2d* stateStorage) noexcept
{
    if (stateStorage != nullptr)
        stateStorage[0] = noisemap::seed();
}

void Noise::process (SSE2Buffer* block, Vec2d* state) noexcept
{
    if (block == nullptr || state == nullptr)
        return;
    const auto level = Vec2d::broadcast (2.0 * gain.getGain());
    const auto half = Vec2d::broadcast (0.5);
    auto x = state[0];
    Vec2d* v = block->data();
    for (int i = 0; i < block->size(); ++i)
    {
        x = noisemap::step (x);
        v[i] = v[i] + (x - half) * level;
    }
    state[0] = x;
}
