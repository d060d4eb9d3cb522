/*
 * Tests XmlAble, the base that saves an object as a child element of a given parent and loads it
 * back from one. Setting writes three numbers as attributes, and Container writes a label and two
 * Settings of the same class, told apart by the offline one's XML name, which prefixes its tag.
 * save adds a lowercase tag with type and id attributes ahead of the object's own. load finds the
 * first child whose tag matches in any case, takes over a well-formed id, calls readXml with the
 * load mode set, and resets the mode to noLoad afterwards.
 */
#include "MessagePump.h"

#include "model/NumberText.h"
#include "model/XmlAble.h"

#include <gtest/gtest.h>

namespace
{
    // An oversampler-like setting with three numbers; remembers how it was last read.
    class Setting : public XmlAble
    {
    public:
        XMLABLE_CLASS ("TestSetting")

        explicit Setting (const juce::String& xmlName = {}) : XmlAble (xmlName) {}

        // numberToText writes 20 significant digits, so 0.1 is saved as "0.10000000000000000555".
        void writeXml (juce::XmlElement& e, int) override
        {
            e.setAttribute ("gain", numberToText (gain));
            e.setAttribute ("level", numberToText (level));
            e.setAttribute ("fine", numberToText (fine));
        }

        // A missing attribute reads as empty text, which textToNumber refuses without touching the
        // field.
        void readXml (const juce::XmlElement& e, int, VEXOHistory*) override
        {
            ++reads;
            modeWhileReading = getLoadMode();
            textToNumber (e.getStringAttribute ("gain"), gain);
            textToNumber (e.getStringAttribute ("level"), level);
            textToNumber (e.getStringAttribute ("fine"), fine);
        }

        double gain = 0.5, level = -6.0, fine = 0.1;
        // modeWhileReading is -1 until readXml runs, then holds the load mode seen during the
        // read.
        int reads = 0, modeWhileReading = -1;
    };

    // A container holding two settings of the same class, told apart by their XML names.
    class Container : public XmlAble
    {
    public:
        XMLABLE_CLASS ("TestContainer")

        void writeXml (juce::XmlElement& e, int mode) override
        {
            e.setAttribute ("label", label);
            // realtime saves under the tag "testsetting" and offline under "offlinetestsetting",
            // so each load below finds its own child.
            realtime.save (e, mode);
            offline.save (e, mode);
        }

        void readXml (const juce::XmlElement& e, int mode, VEXOHistory* history) override
        {
            modeWhileReading = getLoadMode();
            // The present label is the fallback, so a missing attribute leaves it unchanged.
            label = e.getStringAttribute ("label", label);
            realtime.load (e, mode, history);
            offline.load (e, mode, history);
        }

        juce::String label = "main";
        Setting realtime, offline { "offline" };
        int modeWhileReading = -1;
    };

    juce::String text (const juce::XmlElement& e)
    {
        // Single-line text without the XML header lets whole documents be compared as strings.
        return e.toString (juce::XmlElement::TextFormat().withoutHeader().singleLine());
    }

    std::unique_ptr<juce::XmlElement> parse (const juce::String& xml)
    {
        return juce::parseXML (xml);
    }

    // Ids are 32 lowercase hex digits, the form getIdText produces.
    const juce::String idA = "0123456789abcdef0123456789abcdef";
    const juce::String idB = "fedcba9876543210fedcba9876543210";

    TEST (XmlAble, SavesATreeWithTagTypeIdFirstAndNumbersAsText)
    {
        Container tree;
        tree.offline.gain = 1.8999999761581420898;
        tree.offline.fine = 1e-30;
        tree.label = "a \"b\" & c";

        juce::XmlElement root ("root");
        tree.save (root, XmlAble::fullState);

        // The tag is lowercased, type and id precede the object's own attributes, quotes and
        // ampersands are escaped, and 1e-30 keeps 20 digits in exponent form.
        const auto expected = "<root><testcontainer type=\"testcontainer\" id=\"" + tree.getIdText()
                              + "\" label=\"a &quot;b&quot; &amp; c\">"
                              + "<testsetting type=\"testsetting\" id=\"" + tree.realtime.getIdText()
                              + "\" gain=\"0.5\" level=\"-6\" fine=\"0.10000000000000000555\"/>"
                              + "<offlinetestsetting type=\"testsetting\" id=\"" + tree.offline.getIdText()
                              + "\" gain=\"1.8999999761581420898\" level=\"-6\" fine=\"1.0000000000000000833e-30\"/>"
                              + "</testcontainer></root>";
        EXPECT_EQ (text (root), expected);
        EXPECT_EQ (tree.getIdText().length(), 32);
        EXPECT_TRUE (tree.getIdText().containsOnly ("0123456789abcdef"));
    }

    TEST (XmlAble, ATreeLoadsBackIntoFreshObjectsAndSavesIdentically)
    {
        Container original;
        original.label = "second";
        original.realtime.gain = -0.25;
        original.offline.level = 12.0;
        original.offline.fine = 1.0 / 3.0;

        juce::XmlElement saved ("root");
        original.save (saved, XmlAble::preset);

        Container copy;
        copy.load (saved, XmlAble::preset, nullptr);

        // A preset load takes over the saved ids too, which is why the copy saves the same text.
        EXPECT_EQ (copy.getId(), original.getId());
        EXPECT_EQ (copy.realtime.getId(), original.realtime.getId());
        EXPECT_EQ (copy.offline.getId(), original.offline.getId());
        EXPECT_EQ (copy.label, "second");
        EXPECT_EQ (copy.realtime.gain, -0.25);
        EXPECT_EQ (copy.offline.level, 12.0);
        EXPECT_EQ (copy.offline.fine, 1.0 / 3.0); // 20 digits carry a double exactly

        juce::XmlElement again ("root");
        copy.save (again, XmlAble::preset);
        EXPECT_EQ (text (again), text (saved));
    }

    TEST (XmlAble, LoadFindsTheTagIgnoringCaseAndUsesTheFirstOfDuplicates)
    {
        // Both children match the tag "testsetting" ignoring case; only the first, with idA and
        // gain 2, is read, and once.
        auto root = parse ("<root><TestSetting id=\"" + idA + "\" gain=\"2\"/>"
                           "<testsetting id=\"" + idB + "\" gain=\"3\"/></root>");
        Setting s;
        s.load (*root, XmlAble::fullState, nullptr);

        EXPECT_EQ (s.getIdText(), idA);
        EXPECT_EQ (s.gain, 2.0);
        EXPECT_EQ (s.reads, 1);
        EXPECT_EQ (s.findXml (*root), root->getFirstChildElement());
    }

    TEST (XmlAble, LoadWithoutAMatchingChildChangesNothing)
    {
        // Neither child matches: the offline tag carries a prefix and "other" is another type.
        auto root = parse ("<root><offlinetestsetting id=\"" + idA + "\" gain=\"2\"/><other/></root>");
        Setting s;
        const auto id = s.getId();
        ChangeWatcher watcher (s);

        s.load (*root, XmlAble::preset, nullptr);

        EXPECT_EQ (s.reads, 0);
        EXPECT_EQ (s.getId(), id);
        EXPECT_EQ (s.gain, 0.5);
        EXPECT_EQ (s.getLoadMode(), XmlAble::noLoad);
        // Nothing read means no id change, and so no change message.
        EXPECT_FALSE (watcher.messageArrived());
        EXPECT_EQ (s.findXml (*root), nullptr);
    }

    TEST (XmlAble, AMissingOrUnchangedIdKeepsTheIdSilently)
    {
        Setting s;
        const auto id = s.getId();
        ChangeWatcher watcher (s);

        // With no id attribute the id is kept, and the gain is still read.
        s.load (*parse ("<root><testsetting gain=\"4\"/></root>"), XmlAble::fullState, nullptr);
        EXPECT_EQ (s.getId(), id);
        EXPECT_EQ (s.gain, 4.0);

        s.load (*parse ("<root><testsetting id=\"" + s.getIdText() + "\" gain=\"5\"/></root>"), XmlAble::fullState, nullptr);
        EXPECT_EQ (s.getId(), id);
        EXPECT_EQ (s.gain, 5.0);
        EXPECT_FALSE (watcher.messageArrived());

        // A different well-formed id replaces the present one and sends a change message.
        s.load (*parse ("<root><testsetting id=\"" + idB + "\"/></root>"), XmlAble::fullState, nullptr);
        EXPECT_EQ (s.getIdText(), idB);
        EXPECT_TRUE (watcher.messageArrived());
    }

    TEST (XmlAble, AMalformedIdKeepsThePresentIdButTheRestIsRead)
    {
        Setting s;
        const auto id = s.getId();

        // "12345" is no 32-digit id, so it is ignored while gain is still read.
        s.load (*parse ("<root><testsetting id=\"12345\" gain=\"7\"/></root>"), XmlAble::fullState, nullptr);

        EXPECT_EQ (s.getId(), id);
        EXPECT_EQ (s.gain, 7.0);
    }

    TEST (XmlAble, TheLoadModeIsTheGivenOneWhileReadingAndNoLoadAfterwards)
    {
        for (int mode : { XmlAble::fullState, XmlAble::preset })
        {
            Container source, target;
            juce::XmlElement root ("root");
            source.save (root, mode);

            EXPECT_EQ (target.getLoadMode(), XmlAble::noLoad);
            // The mode passes down to the children during the read and is back to noLoad for each
            // once load returns.
            target.load (root, mode, nullptr);

            EXPECT_EQ (target.modeWhileReading, mode);
            EXPECT_EQ (target.realtime.modeWhileReading, mode);
            EXPECT_EQ (target.offline.modeWhileReading, mode);
            EXPECT_EQ (target.getLoadMode(), XmlAble::noLoad);
            EXPECT_EQ (target.realtime.getLoadMode(), XmlAble::noLoad);
        }
    }

    TEST (XmlAble, TagAndTypeFollowTheClassAndXmlName)
    {
        Setting s;
        EXPECT_EQ (s.getTypeName(), "testsetting");
        EXPECT_EQ (s.getTagName(), "testsetting");

        // The XML name keeps its case but is lowercased into the tag prefix; the type stays the
        // class's.
        s.setXmlName ("Offline");
        EXPECT_EQ (s.getXmlName(), "Offline");
        EXPECT_EQ (s.getTagName(), "offlinetestsetting");
        EXPECT_EQ (s.getTypeName(), "testsetting");

        auto e = s.createXml();
        // createXml writes only the tag and type, without an id or the setting's numbers.
        EXPECT_EQ (text (*e), "<offlinetestsetting type=\"testsetting\"/>");
    }
}
