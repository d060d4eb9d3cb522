// Parameter lists as collections (their XML is in ParameterXmlTest).
#include "ParameterTestSupport.h"

#include "model/DocTool.h"
#include "model/OnOffParameter.h"
#include "model/ParameterGroup.h"
#include "model/ParameterList.h"
#include "model/SimpleParameter.h"

#include <gtest/gtest.h>

namespace
{
    /** Counts its own destructions, to see who deletes parameters. */
    struct CountedParameter : SimpleParameter
    {
        // deaths refers to a counter the test owns, so destructions stay visible after the list is
        // gone.
        CountedParameter (const juce::String& name, int& counter) : SimpleParameter (name, 0.0, 1.0, 0.0), deaths (counter) {}
        ~CountedParameter() override { ++deaths; }
        int& deaths;
    };

    TEST (ParameterList, keepsOrderKeysAndDisplayNames)
    {
        // Titles come from the help file once one is loaded: this test wants none.
        DocTool::deleteInstance();
        ParameterList list;
        auto* a = new SimpleParameter ("threshold", 0.0, 1.0, 0.0);
        auto* b = new SimpleParameter ("knee", 0.0, 1.0, 0.0);
        auto* c = new SimpleParameter ("makeup", 0.0, 1.0, 0.0);
        b->setLabel ("knee width");
        list.addParameter (a, "t");
        // With no key given, the key becomes the display name, which the label sets to "knee
        // width".
        list.addParameter (b);               // empty key: the display name
        // Inserting at 0 puts c first, and index 99 is past the end and appends, giving the order
        // c, a, b, last.
        list.insertParameter (0, c, "m");
        list.insertParameter (99, new SimpleParameter ("last", 0.0, 1.0, 0.0), "z");   // beyond the end appends

        ASSERT_EQ (list.size(), 4);
        EXPECT_EQ (list.getParameter (0), c);
        EXPECT_EQ (list.getParameter (1), a);
        EXPECT_EQ (list.getParameter (2), b);
        EXPECT_EQ (list.getKey (2), juce::String ("knee width"));
        EXPECT_EQ (list.getParameterName (2), juce::String ("knee width"));
        EXPECT_EQ (list.getParameterForKey ("t"), a);
        // getUnchecked(3) is the appended "last" parameter, so getParameters keeps the list order.
        EXPECT_EQ (list.getParameters(), (juce::Array<Parameter*> { c, a, b, list.getUnchecked (3) }));
    }

    TEST (ParameterList, indexesOutOfRangeGiveNothing)
    {
        // The host may ask for any index.
        ParameterList list;
        list.addParameter (new SimpleParameter ("a", 0.0, 1.0, 0.0));
        EXPECT_EQ (list.getParameter (-1), nullptr);
        EXPECT_EQ (list.getParameter (1), nullptr);
        // A very large index gives nullptr like any other index past the end.
        EXPECT_EQ (list.getParameter (1 << 30), nullptr);
        EXPECT_EQ (list.getParameterName (5), juce::String());
    }

    TEST (ParameterList, deletesItsParametersUnlessClearedFirst)
    {
        int deaths = 0;
        {
            ParameterList list;
            // The list takes the raw pointers and deletes both when it is destroyed, so deaths
            // reaches 2.
            list.addParameter (new CountedParameter ("a", deaths));
            list.addParameter (new CountedParameter ("b", deaths));
        }
        EXPECT_EQ (deaths, 2);

        deaths = 0;
        CountedParameter member ("member", deaths);
        {
            ParameterList list;
            // member lives on the stack; clearWithoutDeleting empties the list so its destructor
            // deletes nothing, and deaths stays 0.
            list.addParameter (&member);
            list.clearWithoutDeleting();
            EXPECT_EQ (list.getNumParameters(), 0);
        }
        EXPECT_EQ (deaths, 0);
    }

    TEST (ParameterList, aParameterOutlivingTheListNoLongerTellsIt)
    {
        // The parameter outlives the list; after the list is gone, a change must still reach the
        // remaining counter without touching the destroyed list.
        SimpleParameter member ("member", 0.0, 1.0, 0.0);
        paramtest::ChangeCounter view (member);
        {
            ParameterList list;
            list.addParameter (&member);
            list.clearWithoutDeleting();
        }
        member.setValue (nullptr, {}, true, 0.5);
        EXPECT_TRUE (view.settle());   // delivering must not reach the destroyed list
    }

    TEST (ParameterList, announcesAdditions)
    {
        ParameterList list;
        paramtest::ChangeCounter messages (list);
        // Adding a parameter sends a change message, which settle delivers and reports.
        list.addParameter (new OnOffParameter ("mono", false));
        EXPECT_TRUE (messages.settle());
    }

    //==============================================================================
    struct ReadoutGroup : juce::Component, ParameterGroup
    {
        // Shows readouts, so the test can tell this group apart from the fallback, which shows
        // none.
        bool isShowingReadouts() override { return true; }
    };

    // The search starts at the parent, so from control it passes the plain middle component and
    // stops at group.
    TEST (ParameterGroup, isTheNearestAncestorElseADefaultWithoutReadouts)
    {
        ReadoutGroup group;
        juce::Component middle, control;
        group.addChildComponent (middle);
        middle.addChildComponent (control);

        EXPECT_EQ (ParameterGroup::findParameterGroup (&control), &group);
        EXPECT_TRUE (ParameterGroup::findParameterGroup (&control)->isShowingReadouts());

        // The component itself is not asked.
        auto* fallback = ParameterGroup::findParameterGroup (&group);
        ASSERT_NE (fallback, nullptr);
        EXPECT_NE (fallback, &group);
        EXPECT_FALSE (fallback->isShowingReadouts());
        EXPECT_EQ (ParameterGroup::findParameterGroup (nullptr), fallback);
    }
}
