/*
 * Drives a multi-FX chain element through a small subclass whose kernel only scales by a gain. The
 * subclass also records resets, channel-count changes and the rate it was reset at. Each element
 * holds two oversampling settings: a realtime one and an offline one that follows the realtime one
 * while its sync parameter is on. Switching to non-realtime puts one of the two in use; that
 * choice then sets the renderer's factor, the latency, the oversampled rate and the notifications
 * to listeners. Further tests cover the block path (input stage, kernel, output stage with the
 * dry/wet mix), splitting long blocks, latency alignment, XML persistence and the preset list. The
 * last tests cover the views.
 */
#include "dsp/MultiFXChainElement.h"
#include "dsp/MultiFXChainElementFactory.h"
#include "model/Identifiers.h"
#include "model/Preset.h"
#include "model/PresetList.h"
#include "model/SimpleParameter.h"
#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
    /** An element with n plain parameters whose kernel multiplies by `gain`; it counts
        resets and channel-count changes. */
    class TestElement : public MultiFXChainElement
    {
    public:
        // The element's parameters are owned by the vector `own`; the parameter list only gets raw
        // pointers to them.
        explicit TestElement (int numParameters = 0) : MultiFXChainElement (0)
        {
            for (int i = 0; i < numParameters; ++i)
            {
                // Names run "p0", "p1", ... and each parameter has the range 0..1 and starts at 0.
                own.push_back (std::make_unique<SimpleParameter> ("p" + juce::String (i), 0.0, 1.0, 0.0));
                getParameterList().addParameter (own.back().get());
            }
        }
        // The list is emptied without deleting, because `own` destroys the parameters afterwards.
        // Otherwise the same objects would be freed twice.
        ~TestElement() override { getParameterList().clearWithoutDeleting(); }

        // The base reset runs first so the element's own preparation still happens. The counter
        // and the last rate then let tests see that a setting change re-prepared the element, and
        // at which oversampled rate.
        void reset (double rate) override { MultiFXChainElement::reset (rate); ++resets; lastRate = rate; }
        void channelCountsChanged() override { ++countChanges; }
        int getEffectLatency() const override { return latency; }
        void process (SSE2Buffer* block, Vec2d*) noexcept override
        {
            // A gain of exactly 1.0 leaves the block untouched. Otherwise both lanes of each frame
            // are multiplied by the same broadcast gain.
            if (block != nullptr && gain != 1.0)
                for (int i = 0; i < block->size(); ++i)
                    (*block)[i] = (*block)[i] * Vec2d::broadcast (gain);
        }

        int resets = 0, countChanges = 0, latency = 0;
        double lastRate = -1.0, gain = 1.0;
        std::vector<std::unique_ptr<SimpleParameter>> own;
    };

    class TestFactory : public MultiFXChainElementFactory
    {
    public:
        juce::String getName() const override { return "Test-Kind"; }
        std::unique_ptr<XmlAbleFactoryProduct> create (const juce::XmlElement*) override { return std::make_unique<TestElement>(); }
    };

    // One setter form is used for every parameter in these tests, so the values go through the
    // same path as a normal edit.
    void setValue (Parameter& p, double v) { p.setValue (nullptr, {}, true, v); }

    /** Ratio (exponent) and filter type of a setting. */
    void configure (MultiOverSampler& s, int exponent, int filterType)
    {
        setValue (s.getTypeParameter(), filterType);
        setValue (s.getRatioParameter(), exponent);
    }

    // ---- construction and the real-time/offline switch ----

    TEST (MultiFXChainElement, ANewElementIsStereoRealTimeAndListensToTheRealTimeSettingOnly)
    {
        TestElement e;
        EXPECT_EQ (e.getNumInputChannels(), 2);
        EXPECT_EQ (e.getNumOutputChannels(), 2);
        EXPECT_FALSE (e.isNonRealtime());
        EXPECT_EQ (e.getName(), "routingnode");
        EXPECT_EQ (&e.getOversamplerInUse(), &e.getRealtimeOversampler());
        // Renderer 0 starts out attached to the realtime setting, and the oversampled rate stays 0
        // until prepareToPlay.
        EXPECT_EQ (e.getRenderer (0)->getTarget(), &e.getRealtimeOversampler());
        EXPECT_EQ (e.getOversampledRate(), 0.0);
        // The offline setting follows the realtime one by default and saves under its own tag, so
        // both can sit in one element's XML.
        EXPECT_EQ (e.getOfflineOversampler().getSyncSource(), &e.getRealtimeOversampler());
        EXPECT_EQ (e.getOfflineOversampler().getTagName(), "offlinemultioversampler");

        e.prepareToPlay (44100.0, 64);
        const int before = e.resets;
        // Sync is turned off so that the offline setting has values of its own. Those values still
        // must not matter while the element runs in realtime mode.
        setValue (e.getOfflineOversampler().getSyncParameter(), 0.0);
        configure (e.getOfflineOversampler(), 2, 0);
        EXPECT_EQ (e.resets, before); // the offline setting is not in use
        configure (e.getRealtimeOversampler(), 1, 0);
        // Only the setting in use re-prepares the element. Exponent 1 at 44100 resets it at 2 ×
        // 44100 = 88200.
        EXPECT_GT (e.resets, before);
        EXPECT_EQ (e.lastRate, 88200.0);
    }

    // One case per sync state: the latency and rate expected once the element renders offline.
    struct ModeCase
    {
        const char* name;
        bool sync;
        int expectedLatencyOffline;
        double expectedRateOffline;
    };

    class RealtimeOffline : public ::testing::TestWithParam<ModeCase> {};

    TEST_P (RealtimeOffline, TheSettingInUseDecidesLatencyAndRate)
    {
        const auto& c = GetParam();
        TestElement e;
        configure (e.getRealtimeOversampler(), 1, 1); // 2x linear phase: 48 samples
        configure (e.getOfflineOversampler(), 3, 0);  // 8x half-band: none
        setValue (e.getOfflineOversampler().getSyncParameter(), c.sync ? 1.0 : 0.0);
        e.prepareToPlay (44100.0, 64);
        EXPECT_EQ (e.getLatencySamples(), 48);
        EXPECT_EQ (e.getOversampledRate(), 88200.0);

        e.setNonRealtime (true);
        EXPECT_TRUE (e.isNonRealtime());
        EXPECT_EQ (e.getLatencySamples(), c.expectedLatencyOffline);
        EXPECT_EQ (e.getOversampledRate(), c.expectedRateOffline);
        // The rendered factor is the oversampled rate over the host rate: 88200 / 44100 = 2 with
        // sync on, and 352800 / 44100 = 8 with sync off.
        EXPECT_EQ (e.getRenderer (0)->getRenderedFactor(), (int) (c.expectedRateOffline / 44100.0));

        e.setNonRealtime (false);
        EXPECT_EQ (e.getLatencySamples(), 48);
        EXPECT_EQ (e.getOversampledRate(), 88200.0);
        EXPECT_EQ (e.getRenderer (0)->getRenderedFactor(), 2);
    }

    // With sync on, going offline keeps the realtime 2x linear-phase setting: latency 48 and
    // 88200. With sync off, it uses the offline 8x half-band setting: no latency and 8 × 44100 =
    // 352800.
    INSTANTIATE_TEST_SUITE_P (Element, RealtimeOffline, ::testing::Values (
        ModeCase { "sync_on_keeps_the_realtime_setting", true, 48, 88200.0 },
        ModeCase { "sync_off_uses_the_offline_setting", false, 0, 352800.0 }),
        [] (const auto& info) { return std::string (info.param.name); });

    // Counts how often the element reports a latency change.
    struct LatencyCounter : MultiFXChainElement::Listener
    {
        int calls = 0;
        void elementLatencyChanged() override { ++calls; }
    };

    TEST (MultiFXChainElement, AnUnchangedModeReturnsAtOnceAndAChangeAllocatesNothing)
    {
        TestElement e;
        LatencyCounter listener;
        e.addElementListener (&listener);
        setValue (e.getOfflineOversampler().getSyncParameter(), 0.0);
        // Sync off and exponent 6 with the linear-phase filter make the offline setting differ
        // from the realtime one. Each switch therefore really changes the rate and the latency.
        configure (e.getOfflineOversampler(), 6, 1);
        e.prepareToPlay (44100.0, 256);

        const int resetsBefore = e.resets;
        e.setNonRealtime (false); // as hosts do before every block
        // Setting the mode it already has is a no-op: no reset and no notification.
        EXPECT_EQ (e.resets, resetsBefore);
        EXPECT_EQ (listener.calls, 0);

        juce::AudioBuffer<float> buffer (2, 256);
        buffer.clear();
        // From here on, switching modes and processing must reuse storage prepared earlier, since
        // this can happen on the audio thread.
        AllocationCounter allocations;
        e.setNonRealtime (true);
        e.processBlock (buffer);
        e.setNonRealtime (false);
        e.processBlock (buffer);
        EXPECT_EQ (allocations.count(), 0);
        // Each real switch notifies the listener once and resets the element once, so two switches
        // give 2 and 2.
        EXPECT_EQ (listener.calls, 2);
        EXPECT_EQ (e.resets, resetsBefore + 2);
        e.removeElementListener (&listener);
    }

    TEST (MultiFXChainElement, TurningOfflineSyncOffWhileRenderingOfflineSwitchesToTheOfflineSetting)
    {
        TestElement e;
        // The offline setting asks for 4x, but sync is still on. Offline rendering therefore
        // follows the realtime 1x and stays at 48000.
        configure (e.getOfflineOversampler(), 2, 0);
        e.prepareToPlay (48000.0, 64);
        e.setNonRealtime (true);
        EXPECT_EQ (e.getOversampledRate(), 48000.0);

        LatencyCounter listener;
        e.addElementListener (&listener);
        setValue (e.getOfflineOversampler().getSyncParameter(), 0.0);
        // Turning sync off while offline takes effect at once: 48000 × 4 = 192000, with a rendered
        // factor of 4 and a single latency notification.
        EXPECT_EQ (e.getOversampledRate(), 192000.0);
        EXPECT_EQ (e.getRenderer (0)->getRenderedFactor(), 4);
        EXPECT_EQ (listener.calls, 1);
        e.removeElementListener (&listener);
    }

    // ---- channels ----

    TEST (MultiFXChainElement, ChannelCountsCallTheHookOnlyWhenTheyChange)
    {
        TestElement e;
        // A new element is already 2 in and 2 out, so the same counts do not call the hook.
        e.setChannelCounts (2, 2);
        EXPECT_EQ (e.countChanges, 0);
        e.setChannelCounts (1, 1);
        EXPECT_EQ (e.countChanges, 1);
        e.setChannelCounts (1, 1);
        EXPECT_EQ (e.countChanges, 1);
    }

    TEST (MultiFXChainElement, PairingFollowsTheCountsAndMonoOnlyForInputs)
    {
        TestElement e;
        EXPECT_TRUE (e.canPairInputs());
        // Mono stops input pairing but leaves output pairing alone. With one channel each way,
        // neither side can pair, whatever the mono setting.
        setValue (e.getMonoParameter(), 1.0);
        EXPECT_FALSE (e.canPairInputs());
        EXPECT_TRUE (e.canPairOutputs());
        e.setChannelCounts (1, 1);
        setValue (e.getMonoParameter(), 0.0);
        EXPECT_FALSE (e.canPairInputs());
        EXPECT_FALSE (e.canPairOutputs());
    }

    // ---- the block path through the element ----

    juce::AudioBuffer<float> sine (int n, int offset = 0)
    {
        // The two channels get different frequencies and levels, so a swapped or mixed channel
        // would show. `offset` lets a later block continue the same wave.
        juce::AudioBuffer<float> b (2, n);
        for (int i = 0; i < n; ++i)
        {
            b.setSample (0, i, (float) std::sin (0.21 * (i + offset)) * 0.8f);
            b.setSample (1, i, (float) std::cos (0.13 * (i + offset)) * 0.6f);
        }
        return b;
    }

    TEST (MultiFXChainElement, ALongerBlockThanPreparedIsCutWithoutAllocatingOrChangingTheResult)
    {
        TestElement whole, pieces;
        for (auto* e : { &whole, &pieces })
        {
            // Both elements get the same 8x half-band setting, dry level 0.3 and gain 0.5. They
            // differ only in the block size they are prepared for.
            configure (e->getRealtimeOversampler(), 3, 0);
            setValue (e->getDryParameter(), 0.3);
            e->gain = 0.5;
        }
        whole.prepareToPlay (44100.0, 1000);
        // Prepared for 96 samples but handed 1000, `pieces` must process the block in shorter
        // runs, inside storage it already owns.
        pieces.prepareToPlay (44100.0, 96);

        auto a = sine (1000), b = a;
        whole.processBlock (a);
        AllocationCounter allocations;
        pieces.processBlock (b);
        EXPECT_EQ (allocations.count(), 0);
        for (int c = 0; c < 2; ++c)
            for (int s = 0; s < 1000; ++s)
                ASSERT_EQ (a.getSample (c, s), b.getSample (c, s)) << c << " " << s;
    }

    TEST (MultiFXChainElement, StagesUseTheDryLevelReadWhenTheBlockStarted)
    {
        TestElement e;
        e.prepareToPlay (44100.0, 64);
        auto buffer = sine (64);
        const auto input = buffer;
        // The three stages are called one at a time, so a parameter can change between the kernel
        // and the output stage.
        e.processInput (buffer);
        e.process (e.getBlockBuffer(), e.getStateStorage());
        setValue (e.getDryParameter(), 1.0); // a preset load between the stages
        e.processOutput (buffer);
        for (int s = 0; s < 64; ++s)
            EXPECT_EQ (buffer.getSample (0, s), input.getSample (0, s));

        auto next = sine (64);
        const auto nextInput = next;
        e.processBlock (next); // from the next block on
        // The next block reads dry = 1 at its start. The dry path is then added to the unit-gain
        // wet path: 2 × input.
        EXPECT_FLOAT_EQ (next.getSample (0, 5), 2.0f * nextInput.getSample (0, 5));
    }

    // A state file may hold "dry" and "wet" outside 0..1 (they are read unclamped); the
    // mix plays them as the nearest end, so a bad file cannot make the output infinite.
    struct MixCase { const char* name; bool isDry; double stored, end; };
    // Lets gtest print a case by its name instead of its raw bytes.
    void PrintTo (const MixCase& c, std::ostream* os) { *os << c.name; }
    class StoredMixOutOfRange : public ::testing::TestWithParam<MixCase> {};

    TEST_P (StoredMixOutOfRange, PlaysAsTheNearestEndOfTheRange)
    {
        const auto& c = GetParam();
        auto render = [&c] (double value)
        {
            TestElement e;
            e.gain = 0.5;
            e.prepareToPlay (44100.0, 64);
            setValue (e.getDryParameter(), 0.5);
            auto& p = c.isDry ? e.getDryParameter() : e.getWetParameter();
            // The parameter's own XML is written, its value attribute is overwritten, and it is
            // read back. The check after it shows that the out-of-range value is stored as given.
            auto xml = p.createParameterXml ({}, XmlAble::fullState);
            xml->setAttribute (ids::value, value);
            p.readFromXml (*xml, XmlAble::fullState, nullptr, {});
            EXPECT_EQ (p.getValue(), value);
            auto buffer = sine (64);
            e.processBlock (buffer);
            return buffer;
        };

        // Rendering with the stored value must match rendering with the nearest end of the range
        // exactly, for example 1e300 against 1.0 and -3.0 against 0.0.
        const auto stored = render (c.stored), atEnd = render (c.end);
        for (int ch = 0; ch < 2; ++ch)
            for (int s = 0; s < 64; ++s)
                ASSERT_EQ (stored.getSample (ch, s), atEnd.getSample (ch, s)) << "channel " << ch << " sample " << s;
    }

    INSTANTIATE_TEST_SUITE_P (Element, StoredMixOutOfRange, ::testing::Values (
        MixCase { "dryFarAbove", true, 1e300, 1.0 },
        MixCase { "dryBelow", true, -3.0, 0.0 },
        MixCase { "wetFarAbove", false, 1e300, 1.0 },
        MixCase { "wetBelow", false, -3.0, 0.0 }),
        [] (const auto& info) { return std::string (info.param.name); });

    // One case per filter family and exponent, with the latency the element should report.
    struct LatencyCase { int filterType, exponent, expectedLatency; };
    class ImpulseDelay : public ::testing::TestWithParam<LatencyCase> {};

    TEST_P (ImpulseDelay, TheLinearPhasePathDelaysByTheReportedLatency)
    {
        const auto& c = GetParam();
        TestElement e;
        configure (e.getRealtimeOversampler(), c.exponent, c.filterType);
        e.prepareToPlay (44100.0, 128);
        EXPECT_EQ (e.getLatencySamples(), c.expectedLatency);

        std::vector<float> out;
        // Two blocks give 256 samples, so a peak delayed by 48 still lands inside the captured
        // output.
        for (int block = 0; block < 2; ++block)
        {
            juce::AudioBuffer<float> b (2, 128);
            b.clear();
            if (block == 0)
                b.setSample (0, 0, 1.0f), b.setSample (1, 0, 1.0f);
            e.processBlock (b);
            for (int s = 0; s < 128; ++s)
                out.push_back (b.getSample (0, s));
        }
        // Finds the sample of largest magnitude; on a tie the earlier one wins.
        int peak = 0;
        for (int s = 1; s < (int) out.size(); ++s)
            if (std::abs (out[(size_t) s]) > std::abs (out[(size_t) peak]))
                peak = s;
        if (c.filterType == 1)
        {
            // For the linear-phase family the peak must land exactly at the reported latency, for
            // example sample 48 for 2x and above.
            EXPECT_EQ (peak, c.expectedLatency);
        }
        else
        {
            // The half-band cascade's delay depends on frequency and is not reported.
            EXPECT_LT (peak, 16);
        }
    }

    INSTANTIATE_TEST_SUITE_P (Element, ImpulseDelay, ::testing::Values (
        LatencyCase { 1, 0, 0 }, LatencyCase { 1, 1, 48 }, LatencyCase { 1, 2, 48 }, LatencyCase { 1, 3, 48 },
        LatencyCase { 1, 6, 48 }, LatencyCase { 0, 3, 0 }, LatencyCase { 0, 6, 0 }),
        [] (const auto& info) {
            // Names read like "fir_x2" or "iir_x64": 1 << exponent turns exponent 6 into 64.
            return std::string (info.param.filterType == 1 ? "fir" : "iir") + "_x" + std::to_string (1 << info.param.exponent);
        });

    TEST (MultiFXChainElement, AKernelLatencyDelaysOnlyTheDryPath)
    {
        TestElement e;
        // The kernel reports 3 samples of latency, and gain 0 silences the wet path. The output is
        // then only the dry signal, which must be shifted to line up with the kernel.
        e.latency = 3;
        e.gain = 0.0;
        setValue (e.getDryParameter(), 1.0);
        e.prepareToPlay (44100.0, 32);
        auto b = sine (32);
        const auto input = b;
        e.processBlock (b);
        for (int s = 0; s < 32; ++s)
            EXPECT_FLOAT_EQ (b.getSample (1, s), s < 3 ? 0.0f : input.getSample (1, s - 3));
    }

    TEST (MultiFXChainElement, AOneChannelBufferWithStereoCountsIsProcessedOnItsOwnChannel)
    {
        // Counts say stereo, but the buffer has one channel. It must still be processed in place:
        // gain 2 turns 0.01·s into 0.02·s.
        TestElement e;
        e.gain = 2.0;
        e.prepareToPlay (44100.0, 32);
        juce::AudioBuffer<float> b (1, 32);
        for (int s = 0; s < 32; ++s)
            b.setSample (0, s, 0.01f * (float) s);
        e.processBlock (b);
        for (int s = 0; s < 32; ++s)
            EXPECT_FLOAT_EQ (b.getSample (0, s), 0.02f * (float) s);
    }

    TEST (MultiFXChainElement, ProcessOversampledKeepsTheChannelsApart)
    {
        TestElement e;
        e.gain = 0.5;
        e.prepareToPlay (44100.0, 16);
        std::vector<float> first (40, 0.5f), second (40, -0.25f);
        // Called directly with 40 samples although the element was prepared for 16. Each channel
        // must come out scaled by 0.5 on its own: 0.5 → 0.25 and −0.25 → −0.125.
        e.processOversampled (first.data(), second.data(), 40, e.getStateStorage());
        EXPECT_FLOAT_EQ (first[39], 0.25f);
        EXPECT_FLOAT_EQ (second[39], -0.125f);
    }

    class OversampledExtremes : public ::testing::TestWithParam<int> {};

    TEST_P (OversampledExtremes, FloatExtremesLeaveFinite)
    {
        // The filters' overshoot on full-scale float steps lies beyond the float range.
        TestElement e;
        configure (e.getRealtimeOversampler(), 3, GetParam());
        e.prepareToPlay (44100.0, 64);
        // Full-scale float steps flip sign every 5 samples, and the two channels are exact
        // opposites. Three blocks let the filter state carry over between blocks.
        const float big = std::numeric_limits<float>::max();
        for (int block = 0; block < 3; ++block)
        {
            std::vector<float> first (64), second (64);
            for (int s = 0; s < 64; ++s)
                first[(size_t) s] = -(second[(size_t) s] = (s / 5) % 2 == 0 ? big : -big);
            e.processOversampled (first.data(), second.data(), 64, e.getStateStorage());
            for (int s = 0; s < 64; ++s)
                ASSERT_TRUE (std::isfinite (first[(size_t) s]) && std::isfinite (second[(size_t) s])) << block << " " << s;
        }
    }

    // Runs once with the half-band cascade (0) and once with the linear-phase filter (1).
    INSTANTIATE_TEST_SUITE_P (Element, OversampledExtremes, ::testing::Values (0, 1),
                              [] (const auto& info) { return std::string (info.param == 0 ? "halfband" : "linearPhase"); });

    // ---- persistence ----

    TEST (MultiFXChainElement, WritesTheTypeNameOnlyWithAFactory)
    {
        TestElement plain;
        juce::XmlElement a ("element");
        plain.writeXml (a, XmlAble::fullState);
        // An element made without a factory has no kind to name, so no type-name attribute is
        // written.
        EXPECT_FALSE (a.hasAttribute (ids::elementTypeName));

        TestFactory factory;
        // An element made through a factory writes that factory's name as its type.
        auto made = factory.createTypedProduct (nullptr);
        ASSERT_NE (made, nullptr);
        juce::XmlElement b ("element");
        made->writeXml (b, XmlAble::fullState);
        EXPECT_EQ (b.getStringAttribute (ids::elementTypeName), "Test-Kind");

        juce::StringArray children;
        for (auto* c : b.getChildIterator())
            children.add (c->getTagName() + ":" + c->getStringAttribute (ids::name));
        // In the written child order, the mono parameter comes first and the oversampler follows
        // the wet parameter. The last three children are the realtime setting, the offline setting
        // and the element's parameter list.
        EXPECT_EQ (children[0], "parameter:mono");
        EXPECT_EQ (children.indexOf ("multioversampler:") > children.indexOf ("parameter:wet"), true);
        EXPECT_EQ (children[children.size() - 3], "multioversampler:");
        EXPECT_EQ (children[children.size() - 2], "offlinemultioversampler:");
        EXPECT_EQ (children[children.size() - 1], "parameters:parameters");
    }

    TEST (MultiFXChainElement, APresetLeavesTheOversamplingAloneAndAFullStateRestoresIt)
    {
        TestElement source (2);
        // Exponent 4 means a factor of 16.
        configure (source.getRealtimeOversampler(), 4, 0);
        setValue (source.getDryParameter(), 0.25);
        setValue (*source.own[1], 0.75);
        juce::XmlElement saved ("element");
        source.writeXml (saved, XmlAble::fullState);

        TestElement byPreset (2), byState (2);
        // A preset read leaves the oversampling at its default factor of 1, while a full-state
        // read restores 16. Dry and the element's own parameters come back in both cases.
        byPreset.readXml (saved, XmlAble::preset, nullptr);
        byState.readXml (saved, XmlAble::fullState, nullptr);
        EXPECT_EQ (byPreset.getRealtimeOversampler().getFactor(), 1);
        EXPECT_EQ (byState.getRealtimeOversampler().getFactor(), 16);
        for (auto* e : { &byPreset, &byState })
        {
            EXPECT_EQ (e->getDryParameter().getValue(), 0.25);
            EXPECT_EQ (e->own[1]->getValue(), 0.75);
        }
    }

    TEST (MultiFXChainElement, AListSavedUnderTheHostListNameIsStillRead)
    {
        TestElement source (1);
        setValue (*source.own[0], 0.5);
        juce::XmlElement saved ("element");
        source.writeXml (saved, XmlAble::fullState);
        // Renames the saved parameter list to the host list name, so the read below must accept
        // that name as well.
        for (auto* c : saved.getChildIterator())
            if (c->getStringAttribute (ids::name) == ids::parameters)
                c->setAttribute (ids::name, ids::legacyElementParameters);

        TestElement target (1);
        target.readXml (saved, XmlAble::fullState, nullptr);
        EXPECT_EQ (target.own[0]->getValue(), 0.5);
    }

    // ---- parameters, presets, views ----

    TEST (MultiFXChainElement, MainParametersAreTheFirstFive)
    {
        // With fewer than five parameters, all are main ones; with seven, only the first five are,
        // ending with own[4].
        EXPECT_EQ (TestElement (3).getMainParameters().size(), 3);
        TestElement seven (7);
        const auto main = seven.getMainParameters();
        ASSERT_EQ (main.size(), 5);
        EXPECT_EQ (main[4], seven.own[4].get());
    }

    TEST (MultiFXChainElement, ThePresetListNeedsAFactoryAndIsMadeOnce)
    {
        TestElement plain;
        // Without a factory there is no kind to look presets up under, so there is no list.
        EXPECT_EQ (plain.getElementPresetList(), nullptr);

        TestFactory factory;
        auto made = factory.createTypedProduct (nullptr);
        auto* list = made->getElementPresetList();
        ASSERT_NE (list, nullptr);
        // A second call returns the same list, so it is built only once.
        EXPECT_EQ (made->getElementPresetList(), list);
    }

    TEST (MultiFXChainElement, TheDefaultEditorReplacesTheComponentItIsGiven)
    {
        TestElement e (2);
        auto old = std::make_unique<juce::Component>();
        // The safe pointer goes null when the component it watches is deleted. Null after the call
        // shows that the old component was destroyed.
        juce::Component::SafePointer<juce::Component> watch (old.get());
        auto editor = e.createDefaultEditor (std::move (old));
        EXPECT_EQ (watch.getComponent(), nullptr);
        EXPECT_NE (editor, nullptr);
    }

    TEST (MultiFXChainElement, TheSettingsPanelShowsTheElementThenBothSettings)
    {
        TestElement e;
        juce::PropertyPanel panel;
        e.addPropertiesTo (panel);
        // Three sections in this order: the element's own settings, then the realtime and the
        // offline oversampling.
        EXPECT_EQ (panel.getSectionNames(), juce::StringArray ({ "routingnode", "realtime oversampling", "offline oversampling" }));

        bool toldViews = false;
        // Sets a flag when the element broadcasts a change.
        struct Flag : juce::ChangeListener { bool& f; explicit Flag (bool& x) : f (x) {} void changeListenerCallback (juce::ChangeBroadcaster*) override { f = true; } } flag (toldViews);
        e.addChangeListener (&flag);
        e.toggleSettingsVisible();
        // Change messages are delivered later, so they are dispatched here before the flag is
        // checked.
        e.dispatchPendingMessages();
        EXPECT_TRUE (e.isSettingsVisible());
        EXPECT_TRUE (toldViews);
        e.removeChangeListener (&flag);
    }
}
