// Value to text and text to value for each parameter kind.
#include "ParameterTestSupport.h"

#include "model/DBParameter.h"
#include "model/DocTool.h"
#include "model/OnOffParameter.h"
#include "model/PercentageParameter.h"
#include "model/SimpleParameter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
    using Make = std::function<std::unique_ptr<Parameter>()>;

    // Each factory builds a fresh parameter on every call, so no case sees another's value.
    std::unique_ptr<Parameter> simple() { return std::make_unique<SimpleParameter> ("gain", -24.0, 24.0, 0.0); }
    std::unique_ptr<Parameter> decibel() { return std::make_unique<DBParameter> ("threshold", -24.0, 24.0, 0.0); }
    // PercentageParameter takes name, default, minimum and maximum, as the construction test
    // confirms.
    std::unique_ptr<Parameter> percent() { return std::make_unique<PercentageParameter> ("wet", 0.5, 0.0, 1.0); }
    std::unique_ptr<Parameter> onOff() { return std::make_unique<OnOffParameter> ("mono", true); }
    // The three options map names to 0, 1 and 2, so a value matching one shows that option's name.
    std::unique_ptr<Parameter> threeChoices()
    {
        auto p = std::make_unique<SimpleParameter> ("type", 0.0, 10.0, 0.0);
        p->addOption (new ParameterOption ("classic", nullptr, 0, 0.0));
        p->addOption (new ParameterOption ("noisy", nullptr, 0, 1.0));
        p->addOption (new ParameterOption ("clean", nullptr, 0, 2.0));
        return p;
    }

    //==============================================================================
    struct ShowCase
    {
        const char* name;
        Make make;
        double value;
        const char* text;
    };

    class ParameterShows : public ::testing::TestWithParam<ShowCase> {};

    // Sets the case's value, then compares the text the parameter shows for it.
    TEST_P (ParameterShows, itsValueAsText)
    {
        auto p = GetParam().make();
        p->setValue (nullptr, {}, true, GetParam().value);
        EXPECT_EQ (p->getTextForValue(), juce::String (GetParam().text));
    }

    // The double nearest 1.005 lies just below it, so two places give "1.00"; 0.123456 shows as
    // 12.3456, rounded to "12.35%"; 5.0 matches no option, so the plain number is shown.
    INSTANTIATE_TEST_SUITE_P (Kinds, ParameterShows, ::testing::Values (
        ShowCase { "simpleHalf", simple, 0.5, "0.50" },
        ShowCase { "simpleNegative", simple, -6.0, "-6.00" },
        ShowCase { "simpleRoundsToTwoPlaces", simple, 1.005, "1.00" },
        ShowCase { "decibelZero", decibel, 0.0, "0.00dB" },
        ShowCase { "decibelMinusSix", decibel, -6.0, "-6.00dB" },
        ShowCase { "percentHalf", percent, 0.5, "50.00%" },
        ShowCase { "percentSmall", percent, 0.123456, "12.35%" },
        ShowCase { "onOffOn", onOff, 1.0, "on" },
        ShowCase { "onOffOff", onOff, 0.0, "off" },
        ShowCase { "choiceName", threeChoices, 2.0, "clean" },
        ShowCase { "choiceNoneMatches", threeChoices, 5.0, "5.00" }),
        [] (const auto& info) { return paramtest::testName (info.param.name); });

    //==============================================================================
    struct ReadCase
    {
        const char* name;
        Make make;
        const char* text;
        double expected;
    };

    class ParameterReads : public ::testing::TestWithParam<ReadCase> {};

    // Each kind supplies a text reader, and the test reads the case's text through it.
    TEST_P (ParameterReads, typedText)
    {
        auto p = GetParam().make();
        auto* reader = p->getTextReader();
        ASSERT_NE (reader, nullptr);
        EXPECT_DOUBLE_EQ (reader->getValueForText (p.get(), GetParam().text), GetParam().expected);
    }

    // Percent text is divided by 100, so "75" and "75%" give 0.75 and "%20" gives 0.2; the on/off
    // reader takes only names, so "0" and "maybe" keep the default 1.0; for the options, "2" is
    // not a name and gives 0.0, not the third option's value.
    INSTANTIATE_TEST_SUITE_P (Kinds, ParameterReads, ::testing::Values (
        ReadCase { "simpleNumber", simple, "12.5", 12.5 },
        ReadCase { "simpleLeadingNumberWithUnit", simple, "12.5 ms", 12.5 },
        ReadCase { "simpleExponent", simple, "-3e2", -300.0 },
        ReadCase { "simpleNoNumberIsZero", simple, "abc", 0.0 },
        ReadCase { "decibelWithUnit", decibel, "-3.5dB", -3.5 },
        ReadCase { "decibelWithTheEarlierLowerCaseUnit", decibel, "-3.5db", -3.5 },
        ReadCase { "decibelWithoutUnit", decibel, "-3.5", -3.5 },
        ReadCase { "decibelNoNumberIsZero", decibel, "loud", 0.0 },
        ReadCase { "percentWithSign", percent, "75%", 0.75 },
        ReadCase { "percentWithoutSign", percent, "75", 0.75 },
        ReadCase { "percentSignFirst", percent, "%20", 0.2 },
        ReadCase { "onOffUpperCase", onOff, "OFF", 0.0 },
        ReadCase { "onOffNumberKeepsValue", onOff, "0", 1.0 },
        ReadCase { "onOffUnknownKeepsValue", onOff, "maybe", 1.0 },
        ReadCase { "choiceByNameIgnoringCase", threeChoices, "NoIsY", 1.0 },
        ReadCase { "choiceNumberIsNotAName", threeChoices, "2", 0.0 }),
        [] (const auto& info) { return paramtest::testName (info.param.name); });

    //==============================================================================
    TEST (ParameterKinds, constructionHoldsTheDefaultAndItsDerivedValues)
    {
        // A 0 dB default gives a gain of 1.0, which is also its neutral value.
        DBParameter db ("threshold", -24.0, 24.0, 0.0);
        EXPECT_EQ (db.getValue(), 0.0);
        EXPECT_EQ (db.getGain(), 1.0);
        EXPECT_EQ (db.getIconName(), juce::String ("volume"));
        EXPECT_TRUE (db.hasDisplayValue());
        EXPECT_FALSE (db.isZeroBased());
        EXPECT_EQ (db.getNeutralValue(), 1.0f);

        PercentageParameter wet ("wet", 0.5, 0.0, 1.0);
        EXPECT_EQ (wet.getValue(), 0.5);
        EXPECT_EQ (wet.getMinimum(), 0.0);
        EXPECT_EQ (wet.getMaximum(), 1.0);
        EXPECT_TRUE (wet.hasDisplayValue());
        EXPECT_EQ (wet.getNeutralValue(), 0.0f);

        // An on/off parameter has exactly two options.
        OnOffParameter off ("mono", false);
        EXPECT_FALSE (off.isOn());
        EXPECT_EQ (off.getNumOptions(), 2);

        // A default outside the range is clamped into it.
        SimpleParameter clamped ("x", 0.0, 1.0, 5.0);
        // SimpleParameter takes name, minimum, maximum and default; the default of 5 is clamped to
        // the maximum of 1.
        EXPECT_EQ (clamped.getValue(), 1.0);
    }

    TEST (ParameterKinds, decibelGainFollowsTheValue)
    {
        DBParameter db ("threshold", -24.0, 24.0, 0.0);
        db.setValue (nullptr, {}, true, -6.0);
        // -6 dB gives a gain of 10^(-6/20), about 0.501187, and the base value is that gain as a
        // float.
        EXPECT_NEAR (db.getGain(), 0.501187233627, 1e-12);
        EXPECT_FLOAT_EQ (db.getBaseValue(), (float) db.getGain());
    }

    TEST (ParameterKinds, translationKeyAndDisplayName)
    {
        // Titles come from the help file once one is loaded: this test wants none.
        DocTool::deleteInstance();
        SimpleParameter p ("threshold", 0.0, 1.0, 0.0);
        // The key capitalises the first letter, turning "threshold" into "Threshold"; the display
        // name follows the label once one is set.
        EXPECT_EQ (p.getTranslationKey(), juce::String ("Threshold"));
        EXPECT_EQ (p.getDisplayName(), juce::String ("threshold"));
        p.setLabel ("signal is mono");
        EXPECT_EQ (p.getDisplayName(), juce::String ("signal is mono"));
        p.setTranslationKey ("signalIsMono");
        EXPECT_EQ (p.getTranslationKey(), juce::String ("signalIsMono"));
    }

    TEST (ParameterKinds, twoOptionsAlwaysShowOneOfTheirNames)
    {
        // After a load with clamping off an on/off switch may hold 0.7; it still shows "on".
        OnOffParameter p ("mono", false);
        auto xml = juce::parseXML ("<parameters><parameter name=\"mono\" value=\"0.7\"/></parameters>");
        // Reads the first parameter element; the stored 0.7 comes back as 1.0 and shows "on".
        p.readFromXml (*xml, 0, nullptr, {});
        EXPECT_EQ (p.getValue(), 1.0);
        EXPECT_EQ (p.getTextForValue(), juce::String ("on"));
    }
}
