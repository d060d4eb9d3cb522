/*
 * Tests MultiFXChainElement::SettingsChange on an ETork element. Oversampler edits made while a
 * change is open stay away from the renderers until install. Blocks processed in the meantime keep
 * the old layout and allocate nothing, and install itself allocates nothing while the blocks lock
 * is held. Each case builds two elements with the same setup and applies the edits directly to one
 * and through a change to the other. It then compares their descriptions in both rendering modes.
 * Where the renderers are replaced, it also compares the held element's output sample by sample
 * with a freshly built element. A second test checks that edits made after prepare still land when
 * the change ends.
 */
#include "dsp/ETork.h"
#include "dsp/MultiFXChainElementSettingsChange.h"
#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int maxBlock = 256;

    // All edits go through this one call, so the direct and the held element receive the same
    // parameter changes.
    void set (Parameter& p, double v) { p.setValue (nullptr, {}, true, v); }

    using Edit = std::function<void (MultiFXChainElement&)>;

    // Returns an edit instead of applying it, so one list of edits can be applied to several
    // elements and at different moments: before preparation, directly, or inside a change.
    Edit realtime (int exponent, int type)
    {
        return [=] (MultiFXChainElement& e)
        {
            set (e.getRealtimeOversampler().getTypeParameter(), type);
            set (e.getRealtimeOversampler().getRatioParameter(), exponent);
        };
    }
    Edit realtimeMinRate (double hz)
    {
        return [=] (MultiFXChainElement& e) { set (e.getRealtimeOversampler().getMinRateParameter(), hz); };
    }
    Edit offline (bool sync, int exponent)
    {
        return [=] (MultiFXChainElement& e)
        {
            set (e.getOfflineOversampler().getSyncParameter(), sync ? 1.0 : 0.0);
            set (e.getOfflineOversampler().getRatioParameter(), exponent);
        };
    }

    /** A clipper prepared for stereo at 48 kHz, rendering offline or not. */
    struct Clipper
    {
        Clipper (bool offlineRendering, const std::vector<Edit>& setUp)
        {
            for (auto& edit : setUp)
                edit (e);
            e.prepareToPlay (rate, maxBlock);
            e.setChannelCounts (2, 2);
            e.setNonRealtime (offlineRendering);
        }
        ETork e;
    };

    // A fixed stereo signal computed from the absolute sample index start + i, so two calls with
    // the same start produce the same samples however the blocks are cut. With a scale of 1.4 its
    // peaks go above 1.0, and channel 1 is offset in phase by one radian.
    juce::AudioBuffer<float> signal (int start, int length)
    {
        juce::AudioBuffer<float> b (2, length);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < length; ++i)
                b.setSample (ch, i, 1.4f * (float) std::sin (0.031 * (start + i) + ch) * (float) std::cos (0.0017 * (start + i)));
        return b;
    }

    /** The signal from `start` through the element in blocks of the given sizes, cycling;
        `allocations` counts what the blocks allocated. */
    juce::AudioBuffer<float> play (MultiFXChainElement& e, int start, int length, std::vector<int> sizes,
                                   long* allocations = nullptr)
    {
        auto io = signal (start, length);
        // k cycles through the block sizes, and the last block is cut to what remains. For
        // example, sizes {17, 256, 5} over 3000 samples play 17, 256, 5, 17 and so on, and the
        // final block is clamped.
        for (int at = 0, k = 0; at < length; ++k)
        {
            const int n = juce::jmin (sizes[(size_t) k % sizes.size()], length - at);
            // Each block is a view on io's channels starting at sample `at`, so processing happens
            // in place and io returns the output.
            juce::AudioBuffer<float> block (io.getArrayOfWritePointers(), 2, at, n);
            // The counter is created after the block view, so only processBlock's allocations are
            // counted.
            AllocationCounter counter;
            e.processBlock (block);
            if (allocations != nullptr)
                *allocations += counter.count();
            at += n;
        }
        return io;
    }

    /** What the blocks run: the renderers in use, the kernel's rate, the latency. */
    std::string running (MultiFXChainElement& e)
    {
        // Only renderer 0's layout is described. The linear-phase filter's tap count is read only
        // when the exponent is above 0, and is otherwise reported as 0.
        const auto& l = e.getRenderer (0)->getLayout();
        return "exponent " + std::to_string (l.exponent) + " factor " + std::to_string (l.factor)
             + " type " + std::to_string (l.filterType) + " rendered " + std::to_string (l.renderedFactor())
             + " fir " + std::to_string (l.exponent > 0 ? e.getRenderer (0)->getLinearPhaseFilter().getNumTaps() : 0)
             + " rate " + std::to_string (e.getOversampledRate()) + " latency " + std::to_string (e.getLatencySamples());
    }

    /** Both sets: the one in use, then the other (switching rendering there and back). */
    std::string runningInBothModes (MultiFXChainElement& e)
    {
        const bool offlineRendering = e.isNonRealtime();
        auto text = running (e);
        // Switches to the other mode to describe it, then restores the original mode so the
        // element is left as it was found.
        e.setNonRealtime (! offlineRendering);
        text += " / " + running (e);
        e.setNonRealtime (offlineRendering);
        return text;
    }

    struct ChangeCase
    {
        const char* name;
        bool offlineRendering;
        std::vector<Edit> setUp;   // made directly, before the change
        std::vector<Edit> edits;   // made inside the change
        // When this is false, the sample-by-sample comparison with a fresh element is skipped.
        bool restartsWhatRuns;     // the renderers in use are replaced
    };

    // Lets gtest print a case by its name.
    void PrintTo (const ChangeCase& c, std::ostream* os) { *os << c.name; }

    class HeldSettingsChange : public ::testing::TestWithParam<ChangeCase> {};

    // A change holds the renderers back until it is installed, then lands where the same
    // edits made directly land; what it restarts plays as a clipper made with those
    // settings plays, whatever the block sizes.
    TEST_P (HeldSettingsChange, keepsTheBlocksAsTheyWereThenLandsWhereDirectEditsLand)
    {
        const auto& c = GetParam();
        Clipper direct (c.offlineRendering, c.setUp), held (c.offlineRendering, c.setUp);
        // Both elements play the same 1000 samples in the same blocks first, so they are in the
        // same state when the change begins.
        play (direct.e, 0, 1000, { 64 });
        play (held.e, 0, 1000, { 64 });
        const auto before = running (held.e);

        for (auto& edit : c.edits)
            edit (direct.e);

        juce::CriticalSection blocksLock;
        {
            // The change is given the element and the lock that guards its blocks.
            MultiFXChainElement::SettingsChange change (held.e, blocksLock);
            for (auto& edit : c.edits)
                edit (held.e);
            EXPECT_EQ (running (held.e), before) << "announced only";
            change.prepare();
            EXPECT_EQ (running (held.e), before) << "prepared only";

            // Blocks go on meanwhile, with what they had and without allocating.
            long allocations = 0;
            // Playback continues from sample 1000 while the change is open and prepared.
            play (held.e, 1000, 300, { 100 }, &allocations);
            EXPECT_EQ (allocations, 0);

            const juce::ScopedLock blocks (blocksLock);
            // The counter is created after the lock is taken, so only install is measured.
            AllocationCounter counter;
            change.install();
            EXPECT_EQ (counter.count(), 0) << "the handover allocates";
        }
        // Compared only after the change's scope has closed, in the current rendering mode and in
        // the other one.
        EXPECT_EQ (runningInBothModes (held.e), runningInBothModes (direct.e));

        if (c.restartsWhatRuns)
        {
            std::vector<Edit> all (c.setUp);
            all.insert (all.end(), c.edits.begin(), c.edits.end());
            // The fresh element has all the edits as its setup. The held element's output must
            // equal it exactly, even though the fresh element never played the first 1300 samples
            // and uses the irregular block sizes {17, 256, 5}. This shows that the restarted
            // renderers carry over no earlier state and do not depend on block size.
            Clipper fresh (c.offlineRendering, all);
            long allocations = 0;
            const auto heard = play (held.e, 1300, 3000, { 64 }, &allocations);
            EXPECT_EQ (allocations, 0);
            const auto expected = play (fresh.e, 1300, 3000, { 17, 256, 5 });
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < heard.getNumSamples(); ++i)
                    ASSERT_EQ (heard.getSample (ch, i), expected.getSample (ch, i)) << "channel " << ch << " sample " << i;
        }
    }

    INSTANTIATE_TEST_SUITE_P (Cases, HeldSettingsChange, ::testing::Values (
        ChangeCase { "realtimeLinearPhase", false, {}, { realtime (3, 1) }, true },
        ChangeCase { "realtimePolyphase", false, { realtime (3, 1) }, { realtime (2, 0) }, true },
        ChangeCase { "realtimeBackToOne", false, { realtime (3, 1) }, { realtime (0, 1) }, true },
        ChangeCase { "minimumRateRaisesTheFactor", false, { realtime (1, 1) }, { realtimeMinRate (176400.0) }, true },
        ChangeCase { "offlineOwnSettingWhileRenderingOffline", true, { realtime (1, 1) }, { offline (false, 4) }, true },
        ChangeCase { "offlineFollowsAgain", true, { realtime (1, 0), offline (false, 4) }, { offline (true, 4) }, true },
        ChangeCase { "offlineSettingWhileRenderingRealtime", false, { realtime (2, 1) }, { offline (false, 4) }, false },
        ChangeCase { "bothSettingsAtOnce", true, {}, { realtime (2, 1), offline (false, 3), realtimeMinRate (300000.0) }, true },
        ChangeCase { "nothingChanges", false, { realtime (2, 1) }, {}, false }),
        [] (const auto& info) { return std::string (info.param.name); });

    // A setting changed after prepare still lands: the change builds and hands it over
    // when it ends.
    TEST (HeldSettingsChangeEnd, HandsOverWhatChangedAfterPrepare)
    {
        Clipper direct (false, {}), held (false, {});
        realtime (3, 1) (direct.e);

        juce::CriticalSection blocksLock;
        {
            MultiFXChainElement::SettingsChange change (held.e, blocksLock);
            // Ratio exponent 2 is announced before prepare and exponent 3 after it.
            realtime (2, 0) (held.e);
            change.prepare();
            realtime (3, 1) (held.e);
            const juce::ScopedLock blocks (blocksLock);
            change.install();
            // Install hands over what was prepared, exponent 2, that is a factor of 2^2 = 4, not
            // the later edit.
            EXPECT_EQ (held.e.getRenderer (0)->getRenderedFactor(), 4) << "what was prepared";
        }
        // The edit made after prepare lands once the change's scope has ended.
        EXPECT_EQ (runningInBothModes (held.e), runningInBothModes (direct.e));

        // And announcements rebuild at once again once the change is over.
        realtime (1, 1) (held.e);
        // With no change open, exponent 1 takes effect at once, a rendered factor of 2.
        EXPECT_EQ (held.e.getRenderer (0)->getRenderedFactor(), 2);
    }
}
