/*
 * Tests the renderer attached to a MultiOverSampler setting. On construction the renderer
 * registers as a listener on its target, and it builds filters only when the target announces a
 * rate. It realises the target's factor with either a linear-phase filter or a half-band cascade,
 * chosen by the type parameter, and it can move to a following setting. Either object may be
 * destroyed first. The helpers push an impulse up and back down one block and locate the output
 * peak.
 */
#include "dsp/MultiOverSamplerRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
    void set (Parameter& p, double v) { p.setValue (nullptr, {}, true, v); }

    /** Up and down one block of an impulse at sample 10; returns the host-rate output of
        lane 0, checking the oversampled count on the way. */
    std::vector<double> impulseThrough (OversamplingRenderer& r, int n, int expectedOversampled)
    {
        // The impulse is in lane 0 at sample 10, and lane 1 stays zero. The upsampled buffer is
        // sized by the renderer: n × rendered factor, for example 200 × 2 = 400.
        SSE2Buffer host (n), over, back (n);
        host.clear();
        host[10] = Vec2d (1.0, 0.0);
        r.upsampleBlock (host, over);
        EXPECT_EQ (over.size(), expectedOversampled);
        r.downsampleBlock (over, back);
        std::vector<double> out;
        for (int i = 0; i < n; ++i)
            out.push_back (back[i].get0());
        return out;
    }

    int peakIndex (const std::vector<double>& x)
    {
        int best = 0;
        // The first sample of largest magnitude wins a tie.
        for (int i = 1; i < (int) x.size(); ++i)
            if (std::abs (x[(size_t) i]) > std::abs (x[(size_t) best]))
                best = i;
        return best;
    }

    TEST (MultiOverSamplerRenderer, BuildsNothingUntilTheSettingAnnouncesARate)
    {
        MultiOverSampler s (48);
        set (s.getRatioParameter(), 1);
        MultiOverSampler::Renderer r (s);
        EXPECT_EQ (r.getTarget(), &s);
        // The renderer registers itself once. Although the ratio asks for 2x, nothing is rendered
        // or built before a rate is announced.
        EXPECT_EQ (s.getNumListeners(), 1);
        EXPECT_EQ (r.getRenderedFactor(), 1);
        EXPECT_FALSE (r.hasLinearPhaseFilter());

        s.setHostSampleRate (44100);
        // Setting the host rate triggers the announcement, and only then is the 2x filter built.
        EXPECT_EQ (r.getRenderedFactor(), 2);
        EXPECT_EQ (r.getLinearPhaseFilter().getNumTaps(), 97);
        EXPECT_EQ (peakIndex (impulseThrough (r, 200, 400)), 58);
    }

    TEST (MultiOverSamplerRenderer, AMinimumRateFactorOfThreeIsRealisedByEachFamily)
    {
        MultiOverSampler s (48);
        MultiOverSampler::Renderer r (s);
        // At 48000, a minimum working rate of 96000 makes the setting choose factor 3, which is
        // not a power of two.
        set (s.getMinRateParameter(), 96000);
        s.setHostSampleRate (48000);
        ASSERT_EQ (s.getFactor(), 3);

        EXPECT_EQ (r.getLinearPhaseFilter().getNumTaps(), 145);
        EXPECT_EQ (peakIndex (impulseThrough (r, 200, 600)), 58);

        // The half-band cascade only does powers of two, so for factor 3 it renders 2: 200 samples
        // become 400, not 600.
        set (s.getTypeParameter(), 0);
        EXPECT_EQ (r.getRenderedFactor(), 2);
        impulseThrough (r, 200, 400);
    }

    TEST (MultiOverSamplerRenderer, AFollowingSettingHandsItsRenderersToTheSource)
    {
        MultiOverSampler realtime (48), offline (48);
        offline.setSyncSource (&realtime);
        MultiOverSampler::Renderer r (realtime);
        r.attachTo (&offline); // sync on: the effective setting is the realtime one
        EXPECT_EQ (r.getTarget(), &realtime);
        EXPECT_EQ (realtime.getNumListeners(), 1);
        EXPECT_EQ (offline.getNumListeners(), 0);

        // With sync off, the offline setting is in effect. Re-attaching moves the renderer's
        // single listener from the realtime setting to the offline one.
        set (offline.getSyncParameter(), 0);
        r.attachTo (&offline);
        EXPECT_EQ (r.getTarget(), &offline);
        EXPECT_EQ (realtime.getNumListeners(), 0);
        EXPECT_EQ (offline.getNumListeners(), 1);

        // Re-attaching builds nothing until the new target announces its rate.
        set (offline.getRatioParameter(), 2);
        // The new factor 4 (exponent 2) applies at once, while the filter waits for a rate.
        EXPECT_EQ (r.getRenderedFactor(), 4);
        offline.setHostSampleRate (44100);
        EXPECT_TRUE (r.hasLinearPhaseFilter());
    }

    TEST (MultiOverSamplerRenderer, SettingAndRendererMayGoInEitherOrder)
    {
        auto s = std::make_unique<MultiOverSampler> (48);
        auto r = std::make_unique<MultiOverSampler::Renderer> (*s);
        // Destroying the renderer first removes its listener from the setting.
        r.reset();
        EXPECT_EQ (s->getNumListeners(), 0);

        r = std::make_unique<MultiOverSampler::Renderer> (*s);
        // Destroying the setting first leaves the renderer with no target. A late announcement and
        // the renderer's own destruction must then not touch the setting.
        s.reset();
        EXPECT_EQ (r->getTarget(), nullptr);
        r->oversampledRateChanged (88200); // nothing to read: nothing happens
        r.reset();
    }

    // A state restored before the first preparation announces a rate while the host rate
    // is still 0: the renderer must stay silent and finite, then build for real when the
    // host rate arrives.
    TEST (MultiOverSamplerRenderer, ARestoreBeforePreparationIsSilentUntilTheRateIsKnown)
    {
        MultiOverSampler s (48);
        MultiOverSampler::Renderer r (s);
        set (s.getRatioParameter(), 2);
        EXPECT_EQ (r.getRenderedFactor(), 4);
        EXPECT_FALSE (r.hasLinearPhaseFilter());
        // Factor 4 with no filter yet: 100 samples become 400, and every output sample is exactly
        // zero.
        for (double v : impulseThrough (r, 100, 400))
            ASSERT_EQ (v, 0.0);

        s.setHostSampleRate (44100);
        EXPECT_EQ (peakIndex (impulseThrough (r, 100, 400)), 58);
    }

    TEST (MultiOverSamplerRenderer, EveryAnnouncementRestartsFromSilence)
    {
        MultiOverSampler s (48);
        MultiOverSampler::Renderer r (s);
        set (s.getRatioParameter(), 3);
        set (s.getTypeParameter(), 0);
        s.setHostSampleRate (44100);

        SSE2Buffer host (64), over, back (64);
        // A constant 1.0 through the 8x half-band path rises above 0.5 by the end of the block, so
        // the filters now hold state.
        for (int i = 0; i < 64; ++i)
            host[i] = Vec2d::broadcast (1.0);
        r.upsampleBlock (host, over);
        r.downsampleBlock (over, back);
        ASSERT_GT (back[63].get0(), 0.5);

        // Each type change is an announcement, and each announcement rebuilds the filters from
        // silence. Zero input must then give exactly zero output, with no tail from the earlier
        // block.
        set (s.getTypeParameter(), 1); // announces, and the paths now use the other family
        set (s.getTypeParameter(), 0);
        host.clear();
        r.upsampleBlock (host, over);
        r.downsampleBlock (over, back);
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ (back[i].get0(), 0.0);
    }
}
