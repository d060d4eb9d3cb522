/*
 * Tests the oversampling setting itself: the ratio exponent, the filter type, the minimum working
 * rate and the host rate together give the factor, the exponent, the rate announced to listeners
 * and the latency. It also covers listener bookkeeping and an offline setting that follows a
 * source setting while its sync parameter is on, in what it announces and in how its property rows
 * look. Save and load to XML, with clamping of odd attributes, are checked too. The last tests
 * cover the property rows and the help texts taken from the text table.
 */
#include "../model/ParameterTestSupport.h"

#include "dsp/MultiOverSampler.h"

#include "model/Identifiers.h"
#include "model/Translate.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    /** Records every rate it is told. */
    struct RateRecorder : MultiOverSampler::Listener
    {
        std::vector<double> rates;
        // Rates are kept in call order, so tests can check both how many announcements came and
        // what each one said.
        void oversampledRateChanged (double rate) override { rates.push_back (rate); }
    };

    void set (Parameter& p, double v) { p.setValue (nullptr, {}, true, v); }

    TEST (MultiOverSampler, ANewSettingIsUnoversampledWithTheLinearPhaseFilterSelected)
    {
        MultiOverSampler s (48);
        EXPECT_EQ (s.getExponent(), 0);
        EXPECT_EQ (s.getFactor(), 1);
        // A new setting uses type 1 (linear phase), even though the type parameter's default value
        // is 0 (polyphase), as the reset below shows.
        EXPECT_EQ (s.getFilterType(), 1);
        EXPECT_EQ (s.getLayout().filterType, 1);
        EXPECT_EQ (s.getLatencySamples(), 0);
        EXPECT_EQ (s.getTypeParameter().getTextForValue(), "linearphase");
        EXPECT_EQ (s.getName(), "Oversampler");

        set (s.getTypeParameter(), s.getTypeParameter().getDefaultValue());
        EXPECT_EQ (s.getFilterType(), 0);
        EXPECT_EQ (s.getTypeParameter().getTextForValue(), "polyphase");
    }

    // ---- the derived values and the rate listeners are told ----

    struct RatioCase
    {
        const char* name;
        int ratio;
        int type;
        double minRate;
        double hostRate;
        int factor;
        int exponent;
        double toldRate; // the rate the renderers actually run at
        int latency;
    };

    class MultiOverSamplerRatio : public ::testing::TestWithParam<RatioCase> {};

    TEST_P (MultiOverSamplerRatio, DerivesFactorExponentRateAndLatency)
    {
        const auto& c = GetParam();
        MultiOverSampler s (48);
        RateRecorder recorder;
        set (s.getRatioParameter(), c.ratio);
        set (s.getTypeParameter(), c.type);
        set (s.getMinRateParameter(), c.minRate);
        // The listener is added after the parameters are set, so only the host-rate announcement
        // is recorded: exactly one.
        s.addListener (&recorder);
        s.setHostSampleRate (c.hostRate);

        EXPECT_EQ (s.getFactor(), c.factor);
        EXPECT_EQ (s.getExponent(), c.exponent);
        EXPECT_EQ (s.getLatencySamples(), c.latency);
        ASSERT_EQ (recorder.rates.size(), 1u);
        EXPECT_EQ (recorder.rates[0], c.toldRate);

        // A parameter change tells the same rate again.
        s.updateRatio();
        ASSERT_EQ (recorder.rates.size(), 2u);
        EXPECT_EQ (recorder.rates[1], c.toldRate);
    }

    // Told rates are the host rate times the rendered factor, for example 8 × 44100 = 352800. A
    // minimum rate of 96000 at 48000 (exactly 2×) gives factor 3 and 144000, while 1000000 at 8000
    // (exactly 125×) gives factor 126. Linear phase reports 48 samples above x1, and the half-band
    // cascade reports none. With an unknown host rate of 0, the factor is 1 and the rate told is
    // 0.
    INSTANTIATE_TEST_SUITE_P (Cases, MultiOverSamplerRatio, ::testing::Values (
        RatioCase { "x8At44100",               3, 1, 20000, 44100, 8, 3, 352800, 48 },
        RatioCase { "x1",                      0, 1, 20000, 44100, 1, 0, 44100, 0 },
        RatioCase { "x2Polyphase",             1, 0, 20000, 44100, 2, 1, 88200, 0 },
        RatioCase { "x64",                     6, 1, 20000, 48000, 64, 6, 3072000, 48 },
        RatioCase { "minRateExactMultiple",    0, 1, 96000, 48000, 3, 1, 144000, 48 },
        // The half-band cascade realises 2^exponent: listeners hear that rate, not 3x.
        RatioCase { "minRatePolyphaseRendersTwo", 0, 0, 96000, 48000, 3, 1, 96000, 0 },
        RatioCase { "minRateRaisesToThree",    0, 1, 100000, 44100, 3, 1, 132300, 48 },
        RatioCase { "minRateBelowTheRatio",    2, 1, 100000, 44100, 4, 2, 176400, 48 },
        RatioCase { "minRateLeavesX8",         3, 1, 100000, 44100, 8, 3, 352800, 48 },
        RatioCase { "highestMinRate",          0, 1, 1000000, 8000, 126, 6, 1008000, 48 },
        RatioCase { "unknownHostRate",         0, 1, 96000, 0, 1, 0, 0, 0 }),
        [] (const auto& info) { return std::string (info.param.name); });

    // The minimum working rate only means something once the host rate is known, which is
    // after the state was restored: preparing must apply it.
    TEST (MultiOverSampler, PreparingAppliesTheMinimumRateChosenBefore)
    {
        MultiOverSampler s (48);
        // Before a host rate is known, the minimum rate leaves the factor at 1.
        set (s.getMinRateParameter(), 96000);
        EXPECT_EQ (s.getFactor(), 1);
        s.setHostSampleRate (48000);
        EXPECT_EQ (s.getFactor(), 3);
        // At a host rate of 96000, the same minimum rate needs no oversampling, so the factor and
        // the latency drop back.
        s.setHostSampleRate (96000);
        EXPECT_EQ (s.getFactor(), 1);
        EXPECT_EQ (s.getLatencySamples(), 0);
    }

    TEST (MultiOverSampler, ListenersAreHeldOnceAndToldInOrder)
    {
        MultiOverSampler s (48);
        RateRecorder a, b;
        s.addListener (&a);
        // A repeated add is ignored, and removing null or a listener that was never added changes
        // nothing, so two listeners remain.
        s.addListener (&a);
        s.addListener (&b);
        s.removeListener (nullptr);
        RateRecorder absent;
        s.removeListener (&absent);
        EXPECT_EQ (s.getNumListeners(), 2);

        s.setHostSampleRate (44100);
        EXPECT_EQ (a.rates, std::vector<double> { 44100 });
        EXPECT_EQ (b.rates, std::vector<double> { 44100 });

        s.removeListener (&a);
        // Once removed, `a` hears nothing more, while `b` hears ratio 1 as 2 × 44100 = 88200.
        set (s.getRatioParameter(), 1);
        EXPECT_EQ (a.rates.size(), 1u);
        EXPECT_EQ (b.rates.back(), 88200);
    }

    TEST (MultiOverSampler, AListenerThatLeavesDuringTheCallDoesNotHideTheNext)
    {
        struct Leaver : MultiOverSampler::Listener
        {
            MultiOverSampler* s = nullptr;
            int calls = 0;
            // The listener removes itself during the call. `after` must still be told, so removal
            // during notification must not skip the next entry.
            void oversampledRateChanged (double) override { ++calls; s->removeListener (this); }
        };
        MultiOverSampler s (48);
        Leaver leaver;
        leaver.s = &s;
        RateRecorder after;
        s.addListener (&leaver);
        s.addListener (&after);
        s.setHostSampleRate (48000);
        EXPECT_EQ (leaver.calls, 1);
        EXPECT_EQ (after.rates.size(), 1u);
    }

    TEST (MultiOverSampler, AFollowingSettingsRowsShowTheValuesInEffect)
    {
        MultiOverSampler realtime (48), offline (48);
        // While following, the offline rows show the realtime setting's values: exponent 3 as
        // "x8", polyphase, and the realtime minimum rate.
        offline.setSyncSource (&realtime);
        set (realtime.getRatioParameter(), 3);
        set (realtime.getTypeParameter(), 0);
        set (realtime.getMinRateParameter(), 96000);

        auto& ratio = offline.getRatioParameter();
        EXPECT_EQ (ratio.getDisplayText(), "x8");
        EXPECT_EQ (offline.getTypeParameter().getDisplayText(), "polyphase");
        EXPECT_EQ (offline.getMinRateParameter().getDisplayText(), realtime.getMinRateParameter().getTextForValue());
        // What is stored, and what hosts and the command line read, stays the setting's own.
        EXPECT_EQ (ratio.getValue(), 0.0);
        EXPECT_EQ (ratio.getTextForValue(), "x1");
        // The rows draw the value in effect too, and are disabled: an edit there would change
        // a value nothing uses.
        EXPECT_DOUBLE_EQ (ratio.getDisplayNormalisedValue(), realtime.getRatioParameter().getNormalisedValue());
        for (auto* p : { &ratio, &offline.getTypeParameter(), &offline.getMinRateParameter() })
            EXPECT_FALSE (p->isEnabled()) << p->getName();
        EXPECT_TRUE (offline.getSyncParameter().isEnabled());
        EXPECT_TRUE (realtime.getRatioParameter().isEnabled());

        // The row hears of every change of what it shows.
        paramtest::ChangeCounter row (ratio);
        // ChangeCounter's settle reports whether a change reached the row. Here the source's new
        // exponent 2 makes it show "x4".
        set (realtime.getRatioParameter(), 2);
        EXPECT_TRUE (row.settle());
        EXPECT_EQ (ratio.getDisplayText(), "x4");

        // With sync off, the rows show the offline setting's own values again, ratio "x1" and type
        // "linearphase", and the rows are enabled.
        set (offline.getSyncParameter(), 0);
        EXPECT_TRUE (row.settle());
        EXPECT_EQ (ratio.getDisplayText(), "x1");
        EXPECT_EQ (offline.getTypeParameter().getDisplayText(), "linearphase");
        EXPECT_DOUBLE_EQ (ratio.getDisplayNormalisedValue(), 0.0);
        for (auto* p : { &ratio, &offline.getTypeParameter(), &offline.getMinRateParameter() })
            EXPECT_TRUE (p->isEnabled()) << p->getName();

        // Another source: the old one's changes no longer reach the rows.
        set (offline.getSyncParameter(), 1);
        MultiOverSampler other (48);
        offline.setSyncSource (&other);
        row.settle();
        set (realtime.getRatioParameter(), 5);
        EXPECT_FALSE (row.settle());
        EXPECT_EQ (ratio.getDisplayText(), "x1");
    }

    TEST (MultiOverSampler, AFollowingSettingTellsItsSourcesRateWhileSyncIsOn)
    {
        auto realtime = std::make_unique<MultiOverSampler> (48);
        MultiOverSampler offline (48);
        realtime->setName ("realtime oversampling");
        offline.setSyncSource (realtime.get());
        // The sync label names the source setting.
        EXPECT_EQ (offline.getSyncParameter().getLabel(), "same as: realtime oversampling");

        set (realtime->getRatioParameter(), 2);
        realtime->setHostSampleRate (44100);
        RateRecorder recorder;
        offline.addListener (&recorder);
        offline.setHostSampleRate (44100);
        EXPECT_EQ (&offline.getEffectiveSetting(), realtime.get());
        // With sync on, the offline setting announces its source's rate, 4 × 44100, although its
        // own exponent is 0.
        EXPECT_EQ (recorder.rates.back(), 4 * 44100);

        set (offline.getSyncParameter(), 0);
        offline.updateRatio();
        // With sync off, its own exponent 0 applies, so it announces just the host rate.
        EXPECT_EQ (recorder.rates.back(), 44100);

        set (offline.getSyncParameter(), 1);
        // Destroying the source clears the link, and the setting falls back to itself even with
        // sync on.
        realtime.reset();
        EXPECT_EQ (offline.getSyncSource(), nullptr);
        EXPECT_EQ (&offline.getEffectiveSetting(), &offline);
        offline.updateRatio();
        EXPECT_EQ (recorder.rates.back(), 44100);
    }

    // ---- persistence ----

    TEST (MultiOverSampler, WritesItsElementWithTheSyncParameterInside)
    {
        MultiOverSampler s (48);
        set (s.getRatioParameter(), 3);
        set (s.getMinRateParameter(), 50000);
        juce::XmlElement parent ("parent");
        s.save (parent, XmlAble::fullState);

        auto* e = parent.getChildByName ("multioversampler");
        ASSERT_NE (e, nullptr);
        // Five attributes in a fixed order: type, id, minRate, ratio, and mode (the filter type, 1
        // for a new setting). The sync parameter is written as a child element.
        ASSERT_EQ (e->getNumAttributes(), 5);
        EXPECT_EQ (e->getAttributeName (0), "type");
        EXPECT_EQ (e->getAttributeValue (0), "multioversampler");
        EXPECT_EQ (e->getAttributeName (1), "id");
        EXPECT_EQ (e->getAttributeValue (1), s.getIdText());
        EXPECT_EQ (e->getAttributeName (2), "minRate");
        EXPECT_EQ (e->getDoubleAttribute ("minRate"), 50000.0);
        EXPECT_EQ (e->getAttributeName (3), "ratio");
        EXPECT_EQ (e->getAttributeValue (3), "3");
        EXPECT_EQ (e->getAttributeName (4), "mode");
        EXPECT_EQ (e->getAttributeValue (4), "1");
        auto* syncElement = e->getChildByName (ids::parameter);
        ASSERT_NE (syncElement, nullptr);
        EXPECT_EQ (syncElement->getStringAttribute (ids::name), "sync");
    }

    TEST (MultiOverSampler, TheOfflineSettingSavesUnderItsOwnTag)
    {
        MultiOverSampler s (48);
        // The XML name is put in front of the tag, giving "offlinemultioversampler", and the plain
        // tag is not written.
        s.setXmlName ("offline");
        juce::XmlElement parent ("parent");
        s.save (parent, XmlAble::fullState);
        EXPECT_NE (parent.getChildByName ("offlinemultioversampler"), nullptr);
        EXPECT_EQ (parent.getChildByName ("multioversampler"), nullptr);
    }

    TEST (MultiOverSampler, ARoundTripRestoresEveryValue)
    {
        MultiOverSampler a (48);
        set (a.getRatioParameter(), 5);
        set (a.getTypeParameter(), 0);
        set (a.getMinRateParameter(), 123456.5);
        set (a.getSyncParameter(), 0);
        juce::XmlElement parent ("parent");
        a.save (parent, XmlAble::fullState);

        MultiOverSampler b (48);
        RateRecorder recorder;
        b.addListener (&recorder);
        b.load (parent, XmlAble::fullState, nullptr);
        EXPECT_EQ (b.getRatioParameter().getValue(), 5.0);
        EXPECT_EQ (b.getFilterType(), 0);
        EXPECT_EQ (b.getMinRateParameter().getValue(), 123456.5);
        EXPECT_EQ (b.getSyncParameter().getValue(), 0.0);
        EXPECT_EQ (b.getIdText(), a.getIdText());
        // Exponent 5 restores factor 32. The fractional minimum rate and the id also come back
        // exactly, and the load announces a rate.
        EXPECT_EQ (b.getFactor(), 32);
        EXPECT_FALSE (recorder.rates.empty()); // restoring reaches the renderers
    }

    struct ReadCase
    {
        const char* name;
        const char* xml;
        double ratio;
        double type;
        double minRate;
    };

    class MultiOverSamplerRead : public ::testing::TestWithParam<ReadCase> {};

    TEST_P (MultiOverSamplerRead, MissingOrOddAttributesGiveClampedDefaults)
    {
        const auto& c = GetParam();
        auto parent = juce::parseXML (juce::String ("<parent>") + c.xml + "</parent>");
        ASSERT_NE (parent, nullptr);
        MultiOverSampler s (48);
        // A minimum rate that differs from the default is set first, so the non-finite case shows
        // that NaN leaves the earlier value in place.
        set (s.getMinRateParameter(), 44444);
        s.load (*parent, XmlAble::fullState, nullptr);
        EXPECT_EQ (s.getRatioParameter().getValue(), c.ratio);
        EXPECT_EQ (s.getTypeParameter().getValue(), c.type);
        EXPECT_EQ (s.getMinRateParameter().getValue(), c.minRate);
    }

    // Without attributes, the values come out as ratio 1, type 1 and minimum rate 20000.
    // Out-of-range values are clamped (99 → 6, −3 → 0, 5e9 → 1000000). Text that is not a number
    // gives 0 for ratio and mode and 20000 for the minimum rate. The tag is matched without regard
    // to case.
    INSTANTIATE_TEST_SUITE_P (Cases, MultiOverSamplerRead, ::testing::Values (
        ReadCase { "noAttributes", "<multioversampler type=\"multioversampler\"/>", 1, 1, 20000 },
        ReadCase { "outOfRange", "<multioversampler ratio=\"99\" mode=\"-3\" minRate=\"5e9\"/>", 6, 0, 1000000 },
        ReadCase { "notNumbers", "<multioversampler ratio=\"many\" mode=\"fir\" minRate=\"fast\"/>", 0, 0, 20000 },
        ReadCase { "notFinite", "<multioversampler ratio=\"2\" mode=\"0\" minRate=\"nan\"/>", 2, 0, 44444 },
        ReadCase { "tagInOtherCase", "<MultiOverSampler ratio=\"4\" mode=\"0\" minRate=\"30000\"/>", 4, 0, 30000 }),
        [] (const auto& info) { return std::string (info.param.name); });

    TEST (MultiOverSampler, AMissingElementChangesNothing)
    {
        MultiOverSampler s (48);
        set (s.getRatioParameter(), 2);
        juce::XmlElement parent ("parent");
        // Only the offline tag is present, so this setting finds no element of its own and keeps
        // ratio 2.
        parent.createNewChildElement ("offlinemultioversampler")->setAttribute ("ratio", 5);
        s.load (parent, XmlAble::fullState, nullptr);
        EXPECT_EQ (s.getRatioParameter().getValue(), 2.0);
    }

    // ---- property rows and help texts ----

    std::vector<juce::String> rowIds (MultiOverSampler& s)
    {
        std::vector<juce::String> result;
        // The caller owns the rows returned, so each one is deleted once its ID has been read.
        for (auto* row : s.getPropertyComponents())
        {
            result.push_back (row->getComponentID());
            delete row;
        }
        return result;
    }

    TEST (MultiOverSampler, PropertyRowsStartWithSyncOnlyWhileThereIsASource)
    {
        auto realtime = std::make_unique<MultiOverSampler> (48);
        MultiOverSampler offline (48);
        // A setting with no source has three rows. The sync row is added in front only while a
        // source exists, and it disappears again when the source is destroyed.
        const std::vector<juce::String> own { "OverSamplingRatio", "OverSamplingType", offline.getMinRateParameter().getTranslationKey() };
        EXPECT_EQ (rowIds (*realtime), own);

        offline.setSyncSource (realtime.get());
        auto withSync = own;
        withSync.insert (withSync.begin(), "OverSamplingSync");
        EXPECT_EQ (rowIds (offline), withSync);

        realtime.reset();
        EXPECT_EQ (rowIds (offline), own);
        offline.setName ("offline oversampling");
        EXPECT_EQ (offline.getPropertySectionTitle(), "offline oversampling");
    }

    TEST (MultiOverSampler, HelpTextsComeFromTheTextTableAtConstruction)
    {
        // The table is read when the setting is built, so clearing it afterwards keeps the texts.
        // Key "0" gives the minimum rate's help, "1" the ratio's and "3" the sync's. With no "2"
        // in the table, the type has no help text.
        Translate::getInstance()->setTable (juce::JSON::parse (
            R"({ "OverSampler": { "0": "lowest rate", "1": "the ratio $x$", "3": "follow" } })"));
        MultiOverSampler s (48);
        Translate::getInstance()->setTable ({});
        EXPECT_EQ (s.getMinRateParameter().getHelpText(), "lowest rate");
        EXPECT_EQ (s.getRatioParameter().getHelpText(), "the ratio $x$");
        EXPECT_EQ (s.getTypeParameter().getHelpText(), "");
        EXPECT_EQ (s.getSyncParameter().getHelpText(), "follow");
    }
}
