/*
 * Checks OversamplingRenderer against the one-channel reference models and against itself.
 * upAndDown is the shared driver: it cuts two lane signals into host blocks, runs each block
 * through upsampleBlock and then downsampleBlock, and collects the host-rate output of each lane.
 * Every renderer is given a layout by rebuild before any block is processed. The suites cover the
 * impulse response per filter family and factor, tones at low host rates, independence from block
 * lengths, storage exchange at factor 1, rebuilds and impossible designs, the short down-path
 * input, and processing without allocation.
 */
#include "dsp/OversamplingRenderer.h"

#include "AllocationCounter.h"
#include "OversamplingReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace
{
    constexpr int polyphase = OversamplingLayout::polyphase;
    constexpr int linearPhase = OversamplingLayout::linearPhase;

    // Builds a layout whose exponent is floor(log2(factor)). For factor 3, 2<<0 = 2 fits, so the
    // exponent becomes 1; then 2<<1 = 4 exceeds 3 and the loop stops. Factor 8 gives 3, and
    // factors 1 and 0 give 0.
    OversamplingLayout layoutFor (int filterType, int factor, double hostRate = 44100.0)
    {
        OversamplingLayout l;
        l.filterType = filterType;
        l.factor = factor;
        l.exponent = 0;
        while ((2 << l.exponent) <= factor)
            ++l.exponent;
        l.hostSampleRate = hostRate;
        return l;
    }

    using reference::noise;

    /** Runs two signals (lane 0, lane 1) up and down through the renderer in blocks of the
        given lengths (cycled), returning the host-rate output of each lane. */
    struct Run
    {
        // One host-rate output sample per input sample, lane by lane, in the order the blocks were
        // processed.
        std::vector<double> lane0, lane1;
    };

    // Block lengths are taken from the list in turn, wrapping around, and each one is cut to what
    // is left of the input. A 0 in the list runs an empty block without advancing t, and the next
    // entry moves on. Both inputs must be at least as long as x0.
    Run upAndDown (OversamplingRenderer& r, const std::vector<double>& x0, const std::vector<double>& x1,
                   const std::vector<int>& blocks)
    {
        SSE2Buffer host, over, back;
        Run result;
        size_t t = 0, b = 0;
        while (t < x0.size())
        {
            const int len = (int) std::min<size_t> ((size_t) blocks[b++ % blocks.size()], x0.size() - t);
            host.resize (len);
            for (int i = 0; i < len; ++i)
                host[i] = Vec2d (x0[t + (size_t) i], x1[t + (size_t) i]);
            r.upsampleBlock (host, over);
            // Each host sample must become exactly getRenderedFactor() oversampled samples,
            // whatever the block length.
            EXPECT_EQ (over.size(), len * r.getRenderedFactor());
            // back gets the host length before the down path runs, so the down path writes into a
            // buffer that already has the size it must fill.
            back.resize (len);
            r.downsampleBlock (over, back);
            for (int i = 0; i < len; ++i)
            {
                result.lane0.push_back (back[i].get0());
                result.lane1.push_back (back[i].get1());
            }
            t += (size_t) len;
        }
        return result;
    }

    std::vector<double> impulseAt (int n, int position)
    {
        std::vector<double> x ((size_t) n, 0.0);
        x[(size_t) position] = 1.0;
        return x;
    }

    // ---- impulse response of the whole chain, per family and factor ----

    struct ChainCase
    {
        int filterType;
        int factor;
        int expectedLatency;
    };

    // Parameterised by family, factor and the latency that layoutFor's layout must report.
    class OversamplingChain : public ::testing::TestWithParam<ChainCase> {};

    TEST_P (OversamplingChain, ImpulseMatchesTheReferenceModel)
    {
        const auto p = GetParam();
        const auto layout = layoutFor (p.filterType, p.factor);
        OversamplingRenderer r;
        r.rebuild (layout);
        // The linear-phase family reports 48 host samples at every factor, and the half-band
        // family reports 0.
        EXPECT_EQ (layout.latencySamples(), p.expectedLatency);

        // Long enough for the half-band chain (its slowest pole, 0.985 per host sample) to
        // die away; the linear-phase response ends 96 samples after the impulse.
        const int n = p.filterType == linearPhase ? 600 : 3000, at = 10;
        // The impulse goes in lane 0 and silence in lane 1, so any cross-talk between the two SIMD
        // lanes would show as nonzero output in lane 1.
        const auto impulse = impulseAt (n, at);
        const auto silence = std::vector<double> ((size_t) n, 0.0);
        // A block length of 512 splits the 600 or 3000 samples over several blocks, so filter
        // state has to carry across block boundaries.
        const auto out = upAndDown (r, impulse, silence, { 512 });

        std::vector<double> expected;
        if (p.filterType == linearPhase)
        {
            // The reference design has factor·48+1 taps, for example 97 at x2 and 145 at x3.
            const auto c = reference::firCoefficients (p.factor, 44100.0);
            expected = reference::firDown (reference::firUp (impulse, c, p.factor), c, p.factor);
        }
        else
        {
            // The half-band reference runs 2^exponent, so factor 3 is compared with a single 2x
            // up-and-down stage.
            expected = reference::halfbandChain (impulse, layout.exponent);
        }

        for (int i = 0; i < n; ++i)
        {
            // The tolerance of 1e-12 allows only rounding differences between the two-lane kernels
            // and the straight definitions.
            ASSERT_NEAR (out.lane0[(size_t) i], expected[(size_t) i], 1e-12) << "sample " << i;
            ASSERT_EQ (out.lane1[(size_t) i], 0.0) << "the other lane stays silent";
        }

        // The peak is chosen by magnitude, so a large negative sample also counts.
        const auto peak = std::max_element (out.lane0.begin(), out.lane0.end(),
                                            [] (double a, double b) { return std::abs (a) < std::abs (b); });
        // The sum of the impulse response is the chain's gain at 0 Hz.
        const double sum = std::accumulate (out.lane0.begin(), out.lane0.end(), 0.0);
        // The designs are not normalised: the chain's gain at 0 Hz is 1 + 1.2e-6 at x2, rising
        // to 1 + 5.1e-6 at x64 (44.1 kHz).
        EXPECT_NEAR (sum, 1.0, p.filterType == linearPhase ? 1e-5 : 1e-9);
        // The linear-phase peak sits exactly 48 samples after the impulse, which matches the
        // reported latency.
        if (p.filterType == linearPhase)
            EXPECT_EQ (peak - out.lane0.begin(), at + 48) << "the linear-phase chain delays by 48 host samples";
        else
            EXPECT_LT (peak - out.lane0.begin(), at + 8) << "the half-band chain's delay is short";
    }

    // Test names take the form "linearPhasex2" or "polyphasex64".
    INSTANTIATE_TEST_SUITE_P (FamiliesAndFactors, OversamplingChain,
        ::testing::Values (ChainCase { linearPhase, 2, 48 }, ChainCase { linearPhase, 3, 48 },
                           ChainCase { linearPhase, 4, 48 }, ChainCase { linearPhase, 8, 48 },
                           ChainCase { linearPhase, 16, 48 }, ChainCase { linearPhase, 32, 48 },
                           ChainCase { linearPhase, 64, 48 },
                           ChainCase { polyphase, 2, 0 }, ChainCase { polyphase, 3, 0 },
                           ChainCase { polyphase, 4, 0 }, ChainCase { polyphase, 8, 0 },
                           ChainCase { polyphase, 16, 0 }, ChainCase { polyphase, 64, 0 }),
        [] (const auto& info)
        {
            return std::string (info.param.filterType == linearPhase ? "linearPhase" : "polyphase")
                 + "x" + std::to_string (info.param.factor);
        });

    // ---- the linear-phase band edge at other host rates ----

    struct RateCase
    {
        double hostRate;
        // Chosen per rate: 8000·3 = 24 kHz, 11025·2 = 22.05 kHz, 22050·3 = 66.15 kHz, 44100·2 =
        // 88.2 kHz.
        int factor; // what a minimum rate of 20 to 50 kHz makes of it
    };

    class LinearPhaseAtHostRate : public ::testing::TestWithParam<RateCase> {};

    // Below 44.1 kHz a fixed 21.5 kHz band edge lies above the host's Nyquist frequency (at
    // 8 kHz even above the oversampled one): the images of the up path then pass, fold back
    // in the down path and raise a -6 dBFS tone to +5.5 dBFS.
    TEST_P (LinearPhaseAtHostRate, ATonePassesUnchanged)
    {
        const auto p = GetParam();
        // Frequencies are given in cycles per host sample. At 8 kHz they are 400, 1600 and 3200
        // Hz, and the highest stays below the 4 kHz Nyquist frequency.
        for (double cycles : { 0.05, 0.2, 0.4 })
        {
            const int n = 4000;
            std::vector<double> tone ((size_t) n);
            for (int i = 0; i < n; ++i)
                tone[(size_t) i] = 0.5 * std::sin (2.0 * 3.141592653589793 * cycles * i);

            // Each tone gets a fresh renderer, so no state carries over from the previous tone.
            OversamplingRenderer r;
            r.rebuild (layoutFor (linearPhase, p.factor, p.hostRate));
            const auto out = upAndDown (r, tone, tone, { 256 });
            // The chain delays by 48 host samples and otherwise passes the tone as it is.
            double error = 0.0;
            // The first 200 output samples are skipped while the filter history fills. After that
            // each output is compared with the input from 48 samples earlier.
            for (size_t i = 200; i < out.lane0.size(); ++i)
                error = std::max (error, std::abs (out.lane0[i] - tone[i - 48]));
            EXPECT_LT (error, 0.005) << cycles * p.hostRate << " Hz";
        }
    }

    // Test names are the host rate in whole hertz, for example "8000Hz".
    INSTANTIATE_TEST_SUITE_P (LowRates, LinearPhaseAtHostRate,
        ::testing::Values (RateCase { 8000.0, 3 }, RateCase { 11025.0, 2 }, RateCase { 22050.0, 3 },
                           RateCase { 44100.0, 2 }),
        [] (const auto& info) { return std::to_string ((int) info.param.hostRate) + "Hz"; });

    // From 44.1 kHz up the design is the fixed one at every rate.
    TEST (OversamplingRenderer, FromFortyFourPointOneKilohertzUpTheBandEdgeStaysAt21500Hz)
    {
        for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        {
            OversamplingRenderer r;
            r.rebuild (layoutFor (linearPhase, 2, rate));
            const auto impulse = impulseAt (300, 10);
            // Both lanes carry the impulse, but only lane 0 is compared.
            const auto out = upAndDown (r, impulse, impulse, { 300 });
            // The reference coefficients are designed at this rate with the same call the renderer
            // is expected to match, so any rate-dependent redesign would differ beyond 1e-12.
            const auto c = reference::firCoefficients (2, rate);
            const auto expected = reference::firDown (reference::firUp (impulse, c, 2), c, 2);
            for (size_t i = 0; i < expected.size(); ++i)
                ASSERT_NEAR (out.lane0[i], expected[i], 1e-12) << rate << " Hz, sample " << i;
        }
    }

    // ---- block-split invariance ----

    struct SplitCase
    {
        int filterType;
        int factor;
    };

    class OversamplingBlockSplit : public ::testing::TestWithParam<SplitCase> {};

    TEST_P (OversamplingBlockSplit, OutputDoesNotDependOnBlockLengths)
    {
        const auto p = GetParam();
        // Lanes get different seeds, so the final check can confirm that they were not mixed or
        // duplicated.
        const auto x0 = noise (6000, 11), x1 = noise (6000, 12);
        // Two renderers with identical layouts start from identical state, so only the way the
        // blocks are split differs between them.
        OversamplingRenderer whole, pieces;
        whole.rebuild (layoutFor (p.filterType, p.factor));
        pieces.rebuild (layoutFor (p.filterType, p.factor));

        // One block longer than any internal chunk, against short and odd-sized ones.
        const auto a = upAndDown (whole, x0, x1, { 6000 });
        // One cycle of this list covers 716 samples. It includes a 1-sample block, an empty block
        // and 513, which is just past a power of two.
        const auto b = upAndDown (pieces, x0, x1, { 64, 37, 99, 1, 0, 513, 2 });
        // Equality is exact: splitting may not change even the rounding.
        EXPECT_EQ (a.lane0, b.lane0);
        EXPECT_EQ (a.lane1, b.lane1);
        EXPECT_NE (a.lane0, a.lane1);
    }

    INSTANTIATE_TEST_SUITE_P (FamiliesAndFactors, OversamplingBlockSplit,
        ::testing::Values (SplitCase { linearPhase, 2 }, SplitCase { linearPhase, 3 },
                           SplitCase { linearPhase, 8 }, SplitCase { linearPhase, 64 },
                           SplitCase { polyphase, 2 }, SplitCase { polyphase, 8 },
                           SplitCase { polyphase, 64 }),
        [] (const auto& info)
        {
            return std::string (info.param.filterType == linearPhase ? "linearPhase" : "polyphase")
                 + "x" + std::to_string (info.param.factor);
        });

    // ---- the paths themselves ----

    TEST (OversamplingRenderer, WithoutOversamplingTheBuffersExchangeTheirStorage)
    {
        // At factor 1 the up path hands the host storage to over instead of copying. The down path
        // then exchanges them back, so each buffer ends up holding its own storage again.
        OversamplingRenderer r;
        r.rebuild (layoutFor (linearPhase, 1));
        SSE2Buffer host (5), over (40), back (5);
        host[0] = Vec2d (1.0, 2.0);
        Vec2d* hostStorage = host.data();
        Vec2d* overStorage = over.data();

        r.upsampleBlock (host, over);
        // over now owns the host block's storage and reports the host length of 5, not its earlier
        // 40.
        EXPECT_EQ (over.data(), hostStorage);
        EXPECT_EQ (over.size(), 5);
        EXPECT_EQ (over[0].get1(), 2.0);

        r.downsampleBlock (over, host);
        EXPECT_EQ (host.data(), hostStorage);
        // over gets back the storage it had before the up path, which shows both calls were
        // exchanges and not copies.
        EXPECT_EQ (over.data(), overStorage);
        EXPECT_EQ (host[0].get0(), 1.0);
    }

    TEST (OversamplingRenderer, HalfbandCascadeRendersTwoToTheExponentSamples)
    {
        // A factor of 3 (from a minimum working rate) runs one 2x stage.
        for (int factor : { 3, 8 })
        {
            OversamplingRenderer r;
            const auto layout = layoutFor (polyphase, factor);
            r.rebuild (layout);
            // Factor 3 gives exponent 1, so two samples are rendered per host sample; factor 8
            // gives exponent 3, so eight.
            EXPECT_EQ (r.getRenderedFactor(), 1 << layout.exponent);
            SSE2Buffer host (100), over;
            host.clear();
            r.upsampleBlock (host, over);
            // 100 host samples become 200 at factor 3 and 800 at factor 8.
            EXPECT_EQ (over.size(), 100 << layout.exponent);
        }
    }

    TEST (OversamplingRenderer, LinearPhaseRealisesAFactorOfThreeExactly)
    {
        OversamplingRenderer r;
        r.rebuild (layoutFor (linearPhase, 3));
        EXPECT_EQ (r.getRenderedFactor(), 3);
        // 145 taps is 3·48+1, and the latency stays at 48 host samples.
        EXPECT_EQ (r.getLinearPhaseFilter().getNumTaps(), 145);
        EXPECT_EQ (r.getLayout().latencySamples(), 48);
    }

    TEST (OversamplingRenderer, LinearPhaseTurnsAConstantIntoTheSameConstant)
    {
        OversamplingRenderer r;
        r.rebuild (layoutFor (linearPhase, 2));
        SSE2Buffer host (200), over;
        for (int i = 0; i < 200; ++i)
            host[i] = Vec2d (0.5, -0.25);
        r.upsampleBlock (host, over);
        // At x2, j = 120 is host sample 60, past the 48-sample history.
        for (int j = 2 * 60; j < over.size(); ++j) // once the 48-sample history has filled
        {
            ASSERT_NEAR (over[j].get0(), 0.5, 1e-5) << j;
            ASSERT_NEAR (over[j].get1(), -0.25, 1e-5) << j;
        }
    }

    // Measures a tone's level by correlating x from `from` onward with a cosine and a sine at that
    // frequency. The amplitude is 2·|sum| divided by the number of samples, in dB. A unit sine
    // over whole cycles gives |sum| = N/2, so the amplitude is 1, or 0 dB.
    double toneLevelDb (const std::vector<double>& x, double cyclesPerSample, size_t from)
    {
        double re = 0.0, im = 0.0;
        for (size_t i = from; i < x.size(); ++i)
        {
            re += x[i] * std::cos (2.0 * 3.141592653589793 * cyclesPerSample * (double) i);
            im += x[i] * std::sin (2.0 * 3.141592653589793 * cyclesPerSample * (double) i);
        }
        return 20.0 * std::log10 (2.0 * std::hypot (re, im) / (double) (x.size() - from));
    }

    TEST (OversamplingRenderer, HalfbandKeepsAOneKilohertzToneAndRejectsThirtyKilohertz)
    {
        OversamplingRenderer r;
        r.rebuild (layoutFor (polyphase, 2));
        // 4410 samples at 44.1 samples per cycle are exactly 100 cycles.
        const int n = 44100 / 10; // whole cycles of 1 kHz
        std::vector<double> tone ((size_t) n);
        for (int i = 0; i < n; ++i)
            tone[(size_t) i] = std::sin (2.0 * 3.141592653589793 * 1000.0 * i / 44100.0);
        const auto out = upAndDown (r, tone, tone, { 256 });
        double peak = 0.0;
        // The first 1000 samples are skipped so the half-band settling is left out of the peak.
        for (size_t i = 1000; i < out.lane0.size(); ++i)
            peak = std::max (peak, std::abs (out.lane0[i]));
        EXPECT_NEAR (peak, 1.0, 1e-3);

        // 30 kHz at the oversampled rate of 88200 Hz, straight into the down path.
        OversamplingRenderer d;
        d.rebuild (layoutFor (polyphase, 2));
        // 8820 samples at 88200 Hz are 3000 whole cycles of 30 kHz, and the down path turns them
        // into 4410 host samples.
        const int m = 8820;
        SSE2Buffer over (m), host (m / 2);
        for (int i = 0; i < m; ++i)
            over[i] = Vec2d::broadcast (std::sin (2.0 * 3.141592653589793 * 30000.0 * i / 88200.0));
        d.downsampleBlock (over, host);
        std::vector<double> folded;
        for (int i = 0; i < m / 2; ++i)
            folded.push_back (host[i].get0());
        // 30 kHz folds to 44.1 - 30 = 14.1 kHz at the host rate.
        EXPECT_LT (toneLevelDb (folded, 14100.0 / 44100.0, 500), -85.0);
    }

    TEST (OversamplingRenderer, ARebuildRestartsBothFamiliesFromSilence)
    {
        for (int type : { polyphase, linearPhase })
        {
            OversamplingRenderer r;
            r.rebuild (layoutFor (type, 4));
            // After 300 samples of constant 1 the filters hold state, so the last output is far
            // from zero.
            const auto loud = upAndDown (r, std::vector<double> (300, 1.0), std::vector<double> (300, 1.0), { 300 });
            ASSERT_GT (std::abs (loud.lane0.back()), 0.5);
            r.rebuild (layoutFor (type, 4));
            // After the rebuild, silence must come out as exact zeros, so every history value must
            // have been cleared.
            const auto after = upAndDown (r, std::vector<double> (300, 0.0), std::vector<double> (300, 0.0), { 300 });
            for (double v : after.lane0)
                ASSERT_EQ (v, 0.0);
        }
    }

    // Designing at a host rate of 0 (a state restored before the first preparation) or
    // with a factor of 0 would divide by zero: the filter stays empty and the paths are
    // silent, until a real layout arrives.
    TEST (OversamplingRenderer, AnImpossibleDesignLeavesTheLinearPhasePathSilent)
    {
        // A host rate of 0 with factor 2 exercises the design's division by the oversampled rate.
        auto atRateZero = layoutFor (linearPhase, 2, 0.0);
        auto factorZero = layoutFor (linearPhase, 2);
        factorZero.factor = 0;
        for (const auto& layout : { atRateZero, factorZero })
        {
            OversamplingRenderer r;
            r.rebuild (layout);
            EXPECT_FALSE (r.hasLinearPhaseFilter());
            SSE2Buffer host (64), over, back (64);
            for (int i = 0; i < 64; ++i)
                host[i] = Vec2d::broadcast (1.0);
            r.upsampleBlock (host, over);
            // The up path still produces the full oversampled length, so callers see consistent
            // sizes even with no filter.
            EXPECT_EQ (over.size(), 64 * r.getRenderedFactor());
            for (int j = 0; j < over.size(); ++j)
                ASSERT_EQ (over[j].get0(), 0.0);
            for (int j = 0; j < over.size(); ++j)
                over[j] = Vec2d::broadcast (1.0);
            r.downsampleBlock (over, back);
            for (int i = 0; i < 64; ++i)
                ASSERT_EQ (back[i].get1(), 0.0);

            // A valid layout then builds the filter on the same renderer, so the empty state does
            // not persist.
            r.rebuild (layoutFor (linearPhase, 2));
            EXPECT_TRUE (r.hasLinearPhaseFilter());
        }
    }

    TEST (OversamplingRenderer, ExponentZeroKeepsTheFiltersBuilt)
    {
        OversamplingRenderer r;
        r.rebuild (layoutFor (linearPhase, 4));
        // At factor 1 the x4 linear-phase filter stays built and only the rendered factor drops to
        // 1.
        r.rebuild (layoutFor (linearPhase, 1, 48000.0));
        EXPECT_EQ (r.getRenderedFactor(), 1);
        EXPECT_TRUE (r.hasLinearPhaseFilter());
        EXPECT_EQ (r.getLinearPhaseFilter().getFactor(), 4);
    }

    // A rebuild keeps the linear-phase design only while its factor, length and host rate
    // stay: a change of any one of them after a kept design sounds as a renderer built for
    // it from the start.
    struct RedesignCase
    {
        const char* name;
        // Returns a copy of the layout with exactly one field changed.
        OversamplingLayout (*change) (OversamplingLayout);
    };

    class LinearPhaseRedesign : public ::testing::TestWithParam<RedesignCase> {};

    TEST_P (LinearPhaseRedesign, SoundsAsARendererBuiltForTheNewLayout)
    {
        const auto first = layoutFor (linearPhase, 2);
        const auto changed = GetParam().change (first);
        // If the change left the layout equal, the test could not tell a kept design from a
        // redesign.
        ASSERT_NE (changed, first);

        OversamplingRenderer r;
        r.rebuild (first);
        // The same layout a second time takes the keep path before the change arrives.
        r.rebuild (first); // kept
        r.rebuild (changed);
        OversamplingRenderer fresh;
        fresh.rebuild (changed);

        const auto impulse = impulseAt (400, 10);
        const auto out = upAndDown (r, impulse, impulse, { 400 });
        const auto expected = upAndDown (fresh, impulse, impulse, { 400 });
        // The output must match a renderer built for the new layout exactly, so no taps or history
        // may survive from the kept design.
        EXPECT_EQ (out.lane0, expected.lane0);
        EXPECT_EQ (r.getLinearPhaseFilter().getNumTaps(), fresh.getLinearPhaseFilter().getNumTaps());
    }

    INSTANTIATE_TEST_SUITE_P (OneInputChanged, LinearPhaseRedesign,
        ::testing::Values (
            RedesignCase { "HostRate", [] (OversamplingLayout l) { l.hostSampleRate = 48000.0; return l; } },
            RedesignCase { "Factor", [] (OversamplingLayout l) { l.factor = 3; return l; } },
            RedesignCase { "Length", [] (OversamplingLayout l) { l.firLength = 64; return l; } }),
        [] (const auto& info) { return std::string (info.param.name); });

    // At factor 2, 10 oversampled samples give only 5 host samples. The host buffer of 8,
    // prefilled with 9, must keep its size, get zeros in slots 5 to 7, and get a real output in
    // slot 4.
    TEST (OversamplingRenderer, DownPathFillsWhatAShortInputCannot)
    {
        OversamplingRenderer r;
        r.rebuild (layoutFor (polyphase, 2));
        SSE2Buffer over (10), host (8);
        for (int i = 0; i < 10; ++i)
            over[i] = Vec2d::broadcast (1.0);
        for (int i = 0; i < 8; ++i)
            host[i] = Vec2d::broadcast (9.0);
        r.downsampleBlock (over, host);
        EXPECT_EQ (host.size(), 8);
        for (int i = 5; i < 8; ++i)
            EXPECT_EQ (host[i].get0(), 0.0);
        EXPECT_NE (host[4].get0(), 9.0);
    }

    // ---- real-time safety ----

    class OversamplingNoAllocation : public ::testing::TestWithParam<SplitCase> {};

    TEST_P (OversamplingNoAllocation, ProcessingAllocatesNothingOnceBuffersAreSized)
    {
        const auto p = GetParam();
        OversamplingRenderer r;
        r.rebuild (layoutFor (p.filterType, p.factor));
        const int maxBlock = 5000;
        SSE2Buffer host, over, back;
        // The capacity covers the largest block, and 64 times that for the oversampled buffer at
        // x64, so resizing to any length in the loop fits within it.
        host.reserve (maxBlock);
        over.reserve (maxBlock * 64);
        back.reserve (maxBlock);

        // Allocations are counted from here onward, so the rebuild and the reserves above are
        // excluded.
        AllocationCounter allocations;
        // The lengths include 1, 0 and the full 5000, so empty and maximum blocks are also
        // checked.
        for (int len : { 512, 1, 5000, 37, 0, 4096 })
        {
            host.resize (len);
            for (int i = 0; i < len; ++i)
                host[i] = Vec2d::broadcast (std::sin (0.01 * i));
            r.upsampleBlock (host, over);
            back.resize (len);
            r.downsampleBlock (over, back);
        }
        EXPECT_EQ (allocations.count(), 0);
    }

    INSTANTIATE_TEST_SUITE_P (FamiliesAndFactors, OversamplingNoAllocation,
        ::testing::Values (SplitCase { linearPhase, 1 }, SplitCase { linearPhase, 2 },
                           SplitCase { linearPhase, 3 }, SplitCase { linearPhase, 64 },
                           SplitCase { polyphase, 2 }, SplitCase { polyphase, 64 }),
        [] (const auto& info)
        {
            return std::string (info.param.filterType == linearPhase ? "linearPhase" : "polyphase")
                 + "x" + std::to_string (info.param.factor);
        });
}
