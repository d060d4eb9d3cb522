#pragma once

#include "dsp/MultiFXChainElement.h"
#include "model/DBParameter.h"

/** An effect element standing for a chaotic-map noise source. Its one use here: the
    clipper owns one and asks it, at every reset, for the seed of its own noise state
    (clearBuffer). Its own block path adds the map's output at "gain". */
class Noise : public MultiFXChainElement
{
public:
    Noise();
    ~Noise() override;

    /** Writes the seed pair (lane 0 = 200/11, lane 1 = 1900/99) into the first vector;
        touches nothing else. */
    void clearBuffer (Vec2d* stateStorage) noexcept override;

    /** Adds noise at "gain" (the map's output, centred on 0) and advances the map per sample. */
    void process (SSE2Buffer* block, Vec2d* state) noexcept override;

    DBParameter& getGainParameter() noexcept { return gain; }

private:
    DBParameter gain { "gain", -240.0, 0.0, -90.0 };

    JUCE_DECLARE_NON_COPYABLE (Noise)
};
