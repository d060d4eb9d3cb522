// The compact "parameter" element, parameter lists and the persistent-object form.
#include "ParameterTestSupport.h"

#include "model/DBParameter.h"
#include "model/OnOffParameter.h"
#include "model/ParameterList.h"
#include "model/PercentageParameter.h"
#include "model/SimpleParameter.h"

#include <gtest/gtest.h>

namespace
{
    // Prints an element on one line without the XML declaration, so whole documents can be
    // compared as strings.
    juce::String oneLine (const juce::XmlElement& e)
    {
        return e.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    }

    // Parses a literal written in the test; the jassert flags text that fails to parse.
    std::unique_ptr<juce::XmlElement> parse (const char* text)
    {
        auto xml = juce::parseXML (juce::String (text));
        jassert (xml != nullptr);
        return xml;
    }

    /** A list like an effect element's: threshold, knee and type, in that order. */
    struct ListFixture
    {
        // The fixture keeps the raw pointers it hands to the list, so each parameter can be
        // reached through its own type; the fixture never deletes them.
        ListFixture()
        {
            list.setName ("parameters");
            list.addParameter (threshold = new DBParameter ("threshold", -24.0, 0.0, -6.0));
            list.addParameter (knee = new SimpleParameter ("knee", 0.0, 1.0, 0.1));
            list.addParameter (type = new SimpleParameter ("type", 0.0, 4.0, 0.0));
            for (auto name : { "classic", "noisy", "clean", "cleanII", "glassy" })
                type->addOption (new ParameterOption (name, nullptr, 0, type->getNumOptions()));
        }

        ParameterList list;
        DBParameter* threshold;
        SimpleParameter* knee;
        SimpleParameter* type;
    };

    TEST (ParameterListXml, writesTheParametersLastFirstWithExactNumbers)
    {
        ListFixture f;
        // The list writes in the reverse of the order added: type, knee, threshold. Each parameter
        // gets an empty modulations child. Knee's 0.1 is written with 20 significant digits,
        // 0.10000000000000000555, which is the exact double rather than a rounded text.
        f.type->setValue (nullptr, {}, true, 3.0);
        juce::XmlElement state ("state");
        f.list.writeToXml (state, 0);

        EXPECT_EQ (oneLine (state),
                   "<state><parameters name=\"parameters\">"
                   "<parameter name=\"type\" value=\"3\"><modulations/></parameter>"
                   "<parameter name=\"knee\" value=\"0.10000000000000000555\"><modulations/></parameter>"
                   "<parameter name=\"threshold\" value=\"-6\"><modulations/></parameter>"
                   "</parameters></state>");
    }

    TEST (ParameterListXml, anEmptyListWritesItsNamedElement)
    {
        ParameterList list;
        list.setName ("pluginParameters");
        juce::XmlElement state ("state");
        // With no parameters, the named element is still written, empty.
        list.writeToXml (state, 0);
        EXPECT_EQ (oneLine (state), "<state><parameters name=\"pluginParameters\"/></state>");
    }

    TEST (ParameterListXml, roundTripRestoresEveryValue)
    {
        ListFixture saved;
        saved.threshold->setValue (nullptr, {}, true, -12.25);
        saved.knee->setValue (nullptr, {}, true, 1.0 / 3.0);
        saved.type->setValue (nullptr, {}, true, 4.0);
        juce::XmlElement state ("state");
        saved.list.writeToXml (state, 0);

        // A second fixture reads the state back. Threshold's gain is recomputed from the read
        // value, 10^(-12.25/20), and type's text follows its value to "glassy".
        ListFixture restored;
        restored.list.readFromXml (state, 0, nullptr);
        EXPECT_EQ (restored.threshold->getValue(), -12.25);
        EXPECT_NEAR (restored.threshold->getGain(), std::pow (10.0, -12.25 / 20.0), 1e-15);
        EXPECT_EQ (restored.knee->getValue(), 1.0 / 3.0);   // 20 digits keep every bit
        EXPECT_EQ (restored.type->getValue(), 4.0);
        EXPECT_EQ (restored.type->getTextForValue(), juce::String ("glassy"));
    }

    TEST (ParameterListXml, aReadOnlyParameterIsNeitherWrittenNorRead)
    {
        ListFixture saved;
        auto* reading = new SimpleParameter ("reduction", 0.0, 24.0, 0.0);
        saved.list.addParameter (reading);
        reading->setValue (nullptr, {}, true, 7.0);
        // Setting read-only after storing the value 7 marks the parameter as a reading, and
        // writeToXml leaves it out.
        reading->setReadOnly (true);
        juce::XmlElement state ("state");
        saved.list.writeToXml (state, 0);
        EXPECT_FALSE (oneLine (state).contains ("reduction"));

        // A state stored with the reading in it still restores the settings, not the reading.
        auto stored = parse ("<state><parameters name=\"parameters\">"
                             "<parameter name=\"reduction\" value=\"12\"/>"
                             "<parameter name=\"knee\" value=\"0.5\"/>"
                             "</parameters></state>");
        // Reading skips the stored 12 for the read-only parameter but still takes knee's 0.5 from
        // the same element.
        saved.list.readFromXml (*stored, 0, nullptr);
        EXPECT_EQ (reading->getValue(), 7.0);
        EXPECT_EQ (saved.knee->getValue(), 0.5);
    }

    TEST (ParameterListXml, stepEntriesStayWithTheirOwnParameterAcrossRoundTrips)
    {
        ListFixture f;
        auto withSteps = parse ("<parameters name=\"parameters\">"
                                "<parameter name=\"knee\" value=\"0.5\"/><stepsize flags=\"17\" value=\"50\"/>"
                                "<parameter name=\"threshold\" value=\"-3\"/><stepsize flags=\"16\" value=\"25\"/>"
                                "</parameters>");
        // A stepsize element belongs to the parameter just before it, so knee gets the flags 17
        // entry and threshold the flags 16 entry.
        f.list.readFromXml (*withSteps, 0, nullptr);

        // Two rounds of writing and reading check that rewritten state keeps each entry with its
        // parameter. getDragSteps returns 0 where a parameter has no entry for those flags.
        for (int round = 0; round < 2; ++round)
        {
            juce::XmlElement state ("state");
            f.list.writeToXml (state, 0);
            ListFixture again;
            again.list.readFromXml (state, 0, nullptr);

            EXPECT_EQ (again.knee->getDragSteps (17), 50.0);
            EXPECT_EQ (again.knee->getDragSteps (16), 0.0);
            EXPECT_EQ (again.threshold->getDragSteps (16), 25.0);
            EXPECT_EQ (again.threshold->getDragSteps (17), 0.0);
            EXPECT_EQ (again.type->getDragSteps (16), 0.0);
            EXPECT_EQ (again.type->getDragSteps (17), 0.0);
        }
    }

    TEST (ParameterListXml, stepEntriesAreWrittenRightAfterTheirParameter)
    {
        SimpleParameter knee ("knee", 0.0, 1.0, 0.5);
        knee.readFromXml (*parse ("<p><parameter name=\"knee\" value=\"0.5\"/><stepsize flags=\"17\" value=\"50\"/></p>"),
                          0, nullptr, {});
        juce::XmlElement parent ("p");
        // writeToXml puts the stepsize element right after the parameter element, the position the
        // reader uses to pair them.
        knee.writeToXml (parent, 0, {});
        EXPECT_EQ (oneLine (parent), "<p><parameter name=\"knee\" value=\"0.5\"><modulations/></parameter>"
                                     "<stepsize flags=\"17\" value=\"50\"/></p>");
    }

    TEST (ParameterListXml, badStepEntriesAreIgnored)
    {
        SimpleParameter knee ("knee", 0.0, 1.0, 0.5);
        // Three bad entries: a negative count, an infinite count, and one without a value; none of
        // them is stored.
        knee.readFromXml (*parse ("<p><parameter name=\"knee\" value=\"0.5\"/><stepsize flags=\"17\" value=\"-5\"/>"
                                  "<stepsize flags=\"16\" value=\"inf\"/><stepsize flags=\"18\"/></p>"),
                          0, nullptr, {});
        EXPECT_EQ (knee.getDragSteps (17), 0.0);
        EXPECT_EQ (knee.getDragSteps (16), 0.0);
        EXPECT_EQ (knee.getDragSteps (18), 0.0);
        // With the flags 17 entry dropped, the default shift drag of 1/5000 applies.
        EXPECT_DOUBLE_EQ (knee.getStepSize (juce::ModifierKeys (17), false), 1.0 / 5000);
    }

    //==============================================================================
    struct SourceCase
    {
        // One source case: the element handed to the list and the knee value expected after
        // reading it.
        const char* name;
        const char* xml;
        double expectedKnee;
    };

    class ParameterListSource : public ::testing::TestWithParam<SourceCase> {};

    // In mode 1, a list takes its values from the first parameters child whose name is
    // "parameters" or missing. Only when no child matches does it read the element itself.
    TEST_P (ParameterListSource, isTheFirstMatchingParametersChildElseTheElement)
    {
        ListFixture f;
        f.list.readFromXml (*parse (GetParam().xml), 1, nullptr);
        EXPECT_EQ (f.knee->getValue(), GetParam().expectedKnee);
    }

    // A child named "other" is passed over for the matching one. An unnamed child with an
    // upper-case tag is taken even though a named match follows. With no match, the element's own
    // parameter child is read. Inside a parameters child, "Knee" does not match knee, which keeps
    // its 0.1 default.
    INSTANTIATE_TEST_SUITE_P (Cases, ParameterListSource, ::testing::Values (
        SourceCase { "namedAfterOtherIsSkipped",
                     "<e><parameters name=\"other\"><parameter name=\"knee\" value=\"0.2\"/></parameters>"
                     "<parameters name=\"parameters\"><parameter name=\"knee\" value=\"0.3\"/></parameters></e>", 0.3 },
        SourceCase { "unnamedFirstIsUsed",
                     "<e><PARAMETERS><parameter name=\"knee\" value=\"0.4\"/></PARAMETERS>"
                     "<parameters name=\"parameters\"><parameter name=\"knee\" value=\"0.3\"/></parameters></e>", 0.4 },
        SourceCase { "noMatchReadsTheElementItself",
                     "<e><parameters name=\"other\"><parameter name=\"knee\" value=\"0.2\"/></parameters>"
                     "<parameter name=\"knee\" value=\"0.6\"/></e>", 0.6 },
        SourceCase { "nameInsideParametersIsExact",
                     "<e><parameters><parameter name=\"Knee\" value=\"0.9\"/></parameters></e>", 0.1 }),
        [] (const auto& info) { return paramtest::testName (info.param.name); });

    //==============================================================================
    struct LoadCase
    {
        // One compact-element case: the XML given to readFromXml and the threshold value expected
        // after it.
        const char* name;
        const char* xml;
        double expected;
    };

    class CompactElementLoad : public ::testing::TestWithParam<LoadCase> {};

    TEST_P (CompactElementLoad, setsTheStoredValue)
    {
        // threshold -24..0 (default -6); the value before the load is -3.
        DBParameter threshold ("threshold", -24.0, 0.0, -6.0);
        threshold.setValue (nullptr, {}, true, -3.0);
        // Loading a compact element does not clamp, so values are stored as given. isClamping
        // stays true, so later edits still clamp.
        threshold.readFromXml (*parse (GetParam().xml), 0, nullptr, {});
        EXPECT_EQ (threshold.getValue(), GetParam().expected);
        EXPECT_TRUE (threshold.isClamping());
    }

    // Out-of-range -30 is kept, and a name handed straight to the parameter matches ignoring case.
    // A missing or non-numeric value reads as 0, and an attribute named after the key wins over
    // value. Infinity, 1e400 (past the largest double) and nan leave the earlier -3, and another
    // name is not read.
    INSTANTIATE_TEST_SUITE_P (Cases, CompactElementLoad, ::testing::Values (
        LoadCase { "inRange", "<parameter name=\"threshold\" value=\"-12\"/>", -12.0 },
        LoadCase { "outOfRangeIsKept", "<parameter name=\"threshold\" value=\"-30\"/>", -30.0 },
        LoadCase { "nameIgnoresCaseWhenHandedDirectly", "<parameter name=\"THRESHOLD\" value=\"-1\"/>", -1.0 },
        LoadCase { "missingValueIsZero", "<parameter name=\"threshold\"/>", 0.0 },
        LoadCase { "notANumberIsZero", "<parameter name=\"threshold\" value=\"loud\"/>", 0.0 },
        LoadCase { "attributeNamedAfterTheKey", "<parameter name=\"threshold\" threshold=\"-2\" value=\"-9\"/>", -2.0 },
        LoadCase { "infinityIsIgnored", "<parameter name=\"threshold\" value=\"inf\"/>", -3.0 },
        LoadCase { "overflowIsIgnored", "<parameter name=\"threshold\" value=\"1e400\"/>", -3.0 },
        LoadCase { "nanIsIgnored", "<parameter name=\"threshold\" value=\"nan\"/>", -3.0 },
        LoadCase { "otherNameIsIgnored", "<parameter name=\"knee\" value=\"-12\"/>", -3.0 }),
        [] (const auto& info) { return paramtest::testName (info.param.name); });

    TEST (CompactElementLoad, theNextEditClampsAgain)
    {
        DBParameter threshold ("threshold", -24.0, 0.0, -6.0);
        // Loaded at -30, below the minimum of -24. setValue with -40 is then clamped to -24, so
        // the unclamped load does not carry over to edits.
        threshold.readFromXml (*parse ("<parameter name=\"threshold\" value=\"-30\"/>"), 0, nullptr, {});
        threshold.setValue (nullptr, {}, true, -40.0);
        EXPECT_EQ (threshold.getValue(), -24.0);
    }

    TEST (CompactElementLoad, choicesStayWithinTheirOptions)
    {
        OnOffParameter mono ("mono", false);
        // With options, the load still lands on an option: 1e300 becomes 1 and -7 becomes 0 with
        // the text "off", unlike the kept -30 of a plain parameter.
        mono.readFromXml (*parse ("<parameter name=\"mono\" value=\"1e300\"/>"), 0, nullptr, {});
        EXPECT_EQ (mono.getValue(), 1.0);
        mono.readFromXml (*parse ("<parameter name=\"mono\" value=\"-7\"/>"), 0, nullptr, {});
        EXPECT_EQ (mono.getValue(), 0.0);
        EXPECT_EQ (mono.getTextForValue(), juce::String ("off"));
    }

    TEST (CompactElementLoad, aLockedParameterKeepsItsValueInEveryMode)
    {
        SimpleParameter p ("knee", 0.0, 1.0, 0.5);
        // A locked parameter ignores the compact element in both modes 0 and 1. The persistent
        // form, by contrast, lets mode 0 through.
        p.setLocked (true);
        for (int mode : { 0, 1 })
        {
            p.readFromXml (*parse ("<parameter name=\"knee\" value=\"0.9\"/>"), mode, nullptr, {});
            EXPECT_EQ (p.getValue(), 0.5);
        }
    }

    TEST (CompactElementLoad, aSuffixIsPartOfTheKey)
    {
        SimpleParameter p ("ratio", 0.0, 6.0, 0.0);
        auto xml = parse ("<e><parameter name=\"ratio\" value=\"1\"/><parameter name=\"ratio2\" value=\"5\"/></e>");
        // The suffix is appended to the name to form the key. With "2" the reader takes ratio2's 5
        // and skips ratio's 1, and the writer names the element ratio2.
        p.readFromXml (*xml, 0, nullptr, "2");
        EXPECT_EQ (p.getValue(), 5.0);
        juce::XmlElement out ("e");
        p.writeToXml (out, 0, "2");
        EXPECT_EQ (out.getFirstChildElement()->getStringAttribute ("name"), juce::String ("ratio2"));
    }

    //==============================================================================
    TEST (ModulationElement, aMissingChildKeepsThePendingCopy)
    {
        // Pending modulations start as null and then hold a copy of the last modulations child
        // read.
        SimpleParameter p ("knee", 0.0, 1.0, 0.5);
        EXPECT_EQ (p.getPendingModulations(), nullptr);

        p.readFromXml (*parse ("<parameter name=\"knee\" value=\"0.5\"><modulations><modulation amount=\"1\"/></modulations></parameter>"),
                       0, nullptr, {});
        ASSERT_NE (p.getPendingModulations(), nullptr);
        EXPECT_EQ (p.getPendingModulations()->getNumChildElements(), 1);

        // An element without a modulations child leaves the previous copy with its one entry.
        p.readFromXml (*parse ("<parameter name=\"knee\" value=\"0.2\"/>"), 0, nullptr, {});
        ASSERT_NE (p.getPendingModulations(), nullptr);
        EXPECT_EQ (p.getPendingModulations()->getNumChildElements(), 1);

        // An empty modulations child replaces the copy with an empty one rather than resetting it
        // to null.
        p.readFromXml (*parse ("<parameter name=\"knee\" value=\"0.2\"><modulations/></parameter>"), 0, nullptr, {});
        ASSERT_NE (p.getPendingModulations(), nullptr);
        EXPECT_EQ (p.getPendingModulations()->getNumChildElements(), 0);
    }

    //==============================================================================
    TEST (PersistentParameterXml, savesUnderTheNameAndType)
    {
        // The saved element's tag is the lower-cased name with "parameter" added. It has type, id,
        // name and value attributes and an empty modulations child.
        PercentageParameter wet ("wet", 1.0, 0.0, 1.0);
        wet.setValue (nullptr, {}, true, 0.5);
        juce::Uuid id ("0123456789abcdef0123456789abcdef");
        wet.setId (id);

        juce::XmlElement parent ("element");
        wet.save (parent, 0);
        EXPECT_EQ (oneLine (parent),
                   "<element><wetparameter type=\"parameter\" id=\"0123456789abcdef0123456789abcdef\" "
                   "name=\"wet\" value=\"0.5\"><modulations/></wetparameter></element>");

        PercentageParameter back ("wet", 1.0, 0.0, 1.0);
        // load is given the parent and finds the child element itself; both the value and the id
        // come back.
        back.load (parent, 0, nullptr);
        EXPECT_EQ (back.getValue(), 0.5);
        EXPECT_EQ (back.getId(), id);
    }

    TEST (PersistentParameterXml, lockedParametersLoadOnlyInFullState)
    {
        SimpleParameter p ("knee", 0.0, 1.0, 0.5);
        p.setLocked (true);
        auto xml = parse ("<kneeparameter type=\"parameter\" name=\"knee\" value=\"0.8\" locked=\"0\"/>");

        // In mode 1, a locked parameter keeps its value and its lock, ignoring locked="0". Mode 0,
        // the full state, takes the value 0.8 and the unlocked flag.
        p.loadParameterXml (*xml, 1, nullptr);
        EXPECT_EQ (p.getValue(), 0.5);
        EXPECT_TRUE (p.isLocked());

        p.loadParameterXml (*xml, 0, nullptr);
        EXPECT_EQ (p.getValue(), 0.8);
        EXPECT_FALSE (p.isLocked());
    }

    TEST (PersistentParameterXml, anElementWithoutNameKeepsTheName)
    {
        SimpleParameter p ("knee", 0.0, 1.0, 0.5);
        // Without a name attribute the value is still read, and the existing name, and with it the
        // tag, stay as they were.
        p.loadParameterXml (*parse ("<kneeparameter type=\"parameter\" value=\"0.25\"/>"), 0, nullptr);
        EXPECT_EQ (p.getValue(), 0.25);
        EXPECT_EQ (p.getName(), juce::String ("knee"));
        EXPECT_EQ (p.getTagName(), juce::String ("kneeparameter"));
    }

    TEST (PersistentParameterXml, renamingChangesTheTag)
    {
        SimpleParameter p ("gain", 0.0, 1.0, 0.5);
        EXPECT_EQ (p.getTagName(), juce::String ("gainparameter"));
        // The tag is rebuilt from the new name and lower-cased, so "Drive" gives driveparameter;
        // the type name stays "parameter".
        p.setName ("Drive");
        EXPECT_EQ (p.getTagName(), juce::String ("driveparameter"));
        EXPECT_EQ (p.getTypeName(), juce::String ("parameter"));
    }
}
