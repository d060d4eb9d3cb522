/*
 * Checks Noise from three sides: clearBuffer writes only the first two-lane slot of the storage it
 * is given, the class exposes one gain parameter with its range and default, and a block of
 * silence run through prepareToPlay and processBlock comes back holding noise whose peak fits the
 * gain.
 */
#include "dsp/Noise.h"

#include <gtest/gtest.h>

namespace
{
    TEST (Noise, ClearBufferWritesExactlyTheSeedPairAndNothingElse)
    {
        Noise noise;
        Vec2d storage[2] = { Vec2d (5.0, 6.0), Vec2d (7.0, 8.0) };
        noise.clearBuffer (storage);
        EXPECT_EQ (storage[0].get0(), 200.0 / 11.0);
        EXPECT_EQ (storage[0].get1(), 1900.0 / 99.0);
        // The second slot keeps the values it was given, so clearBuffer writes one Vec2d and no
        // more.
        EXPECT_EQ (storage[1].get0(), 7.0);
        EXPECT_EQ (storage[1].get1(), 8.0);
    }

    TEST (Noise, HasOneGainParameter)
    {
        Noise noise;
        const auto all = noise.getParameters();
        ASSERT_EQ (all.size(), 1);
        EXPECT_EQ (all[0]->getName(), "gain");
        EXPECT_EQ (all[0]->getMinimum(), -240.0);
        EXPECT_EQ (all[0]->getMaximum(), 0.0);
        EXPECT_EQ (all[0]->getValue(), -90.0);
    }

    TEST (Noise, ItsBlockPathAddsNoiseAtItsGain)
    {
        Noise noise;
        // At -6 the gain factor is 10^(-6/20), about 0.501, which sets the upper bound checked
        // below.
        noise.getGainParameter().setValue (nullptr, {}, true, -6.0);
        noise.prepareToPlay (44100.0, 64);
        juce::AudioBuffer<float> b (2, 64);
        b.clear();
        noise.processBlock (b);
        float largest = 0.0f;
        for (int s = 0; s < 64; ++s)
            largest = std::max (largest, std::abs (b.getSample (0, s)));
        // The lower bound only shows that noise was added at all; 64 samples of silence would
        // leave the peak at 0.
        EXPECT_GT (largest, 0.05f);
        EXPECT_LE (largest, 0.51f); // (x - 1/2) · 2 · 10^(-6/20)
    }
}
