/*
 * Tests four small interfaces used by the model's items. PropertySource turns a source's rows into
 * titled sections of a juce::PropertyPanel and styles every row. LockSource finds the nearest lock
 * among a component's parents, or else one process-wide lock. HelpRenderer keeps one pending help
 * request, which its timer, or a direct call to showPendingHelpNow, turns into a showHelp call.
 * Controls find the renderer through their parents. SimpleTaggedItem's equality is checked against
 * a table of cases.
 */
#include "MessagePump.h"

#include "model/HelpRenderer.h"
#include "model/LockSource.h"
#include "model/PropertySource.h"
#include "model/SimpleTaggedItem.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // ---- property sections ----

    class RowsSource : public PropertySource
    {
    public:
        // Each call to getPropertyComponents makes n new rows, so a source of 0 gives an empty
        // array.
        explicit RowsSource (int n) : rows (n) {}

        juce::String getPropertySectionTitle() override { return "oversampling"; }

        juce::Array<juce::PropertyComponent*> getPropertyComponents() override
        {
            juce::Array<juce::PropertyComponent*> made;

            for (int i = 0; i < rows; ++i)
                made.add (new juce::BooleanPropertyComponent (juce::Value (true), "row " + juce::String (i), "on"));

            return made;
        }

        int rows;
    };

    TEST (PropertySource, ASourceWithoutRowsLeavesThePanelUnchanged)
    {
        juce::PropertyPanel panel;
        // The source with no rows adds no section at all, not even an empty one, so the panel
        // keeps the single section added before it.
        RowsSource (2).addPropertiesTo (panel);
        RowsSource (0).addPropertiesTo (panel);

        EXPECT_EQ (panel.getSectionNames(), juce::StringArray ("oversampling"));
    }

    TEST (PropertySource, RowsAreTwentyPixelsHighTransparentWithWhiteLabels)
    {
        RowsSource source (2);
        auto rows = source.getPropertyComponents();
        juce::PropertyPanel panel;
        // Besides adding the section open under the given title, this styles each row: 20 pixels
        // high, not opaque, with white label text, and none of its children opaque.
        PropertySource::addPropertySection (panel, rows, "settings");

        EXPECT_EQ (panel.getSectionNames(), juce::StringArray ("settings"));
        EXPECT_TRUE (panel.isSectionOpen (0));

        for (auto* row : rows)
        {
            EXPECT_EQ (row->getPreferredHeight(), 20);
            EXPECT_FALSE (row->isOpaque());
            EXPECT_EQ (row->findColour (juce::PropertyComponent::labelTextColourId), juce::Colours::white);

            for (auto* child : row->getChildren())
                EXPECT_FALSE (child->isOpaque());
        }
    }

    TEST (PropertySource, SectionsGoAtTheEnd)
    {
        juce::PropertyPanel panel;
        RowsSource (1).addPropertiesTo (panel);
        // A section added later is appended after the sections already in the panel.
        PropertySource::addPropertySection (panel, RowsSource (1).getPropertyComponents(), "later");

        EXPECT_EQ (panel.getSectionNames(), juce::StringArray ({ "oversampling", "later" }));
    }

    // ---- lock lookup ----

    class Locked : public juce::Component, public LockSource
    {
    public:
        juce::CriticalSection& getLock() override { return lock; }
        juce::CriticalSection lock;
    };

    TEST (LockSource, FindsTheNearestLockAboveTheComponent)
    {
        Locked outer, inner;
        juce::Component middle, leaf;
        outer.addChildComponent (middle);
        middle.addChildComponent (inner);
        inner.addChildComponent (leaf);

        // The search starts at the component's parent. For inner, the answer is therefore outer's
        // lock and not its own; for leaf it is inner's.
        EXPECT_EQ (&LockSource::findProcessLock (&leaf), &inner.lock);
        EXPECT_EQ (&LockSource::findProcessLock (&inner), &outer.lock); // itself not asked
        EXPECT_EQ (&LockSource::findProcessLock (&middle), &outer.lock);
    }

    TEST (LockSource, WithoutALockSourceAboveItIsTheProcessWideLock)
    {
        Locked alone;
        juce::Component plain;

        auto& processWide = LockSource::getProcessWideLock();
        // A component with no LockSource among its parents, or a null component, gets the
        // process-wide lock. The last check shows this is not the lock of the object it starts
        // from.
        EXPECT_EQ (&LockSource::findProcessLock (&alone), &processWide);
        EXPECT_EQ (&LockSource::findProcessLock (&plain), &processWide);
        EXPECT_EQ (&LockSource::findProcessLock (nullptr), &processWide);
        EXPECT_NE (&processWide, &alone.lock);
    }

    // ---- deferred help ----

    class Control : public juce::Component, public HelpCompSource
    {
    public:
        explicit Control (const juce::String& name) { setName (name); }
        std::unique_ptr<juce::Component> createHelpComponent() override { return nullptr; }
    };

    // Records each showHelp call by name, prefixing "component " for the component overload, and
    // counts edits. Its 60 ms delay is what the timer tests scale their waiting by.
    class RecordingRenderer : public juce::Component, public HelpRenderer
    {
    public:
        void showHelp (HelpCompSource* source) override
        {
            shown.push_back (dynamic_cast<juce::Component*> (source)->getName());
        }

        void showHelp (juce::Component* component) override { shown.push_back ("component " + component->getName()); }
        void editHelpValue() override { ++edits; }
        int getHelpDelay() override { return delayMs; }

        std::vector<juce::String> shown;
        int edits = 0;
        int delayMs = 60;
    };

    class HelpFixture : public ::testing::Test
    {
    protected:
        // The controls are children of the renderer, because the static helpers reach the renderer
        // by going up from the control; a control outside it reaches nothing.
        HelpFixture()
        {
            for (auto* c : { &one, &two, &three })
                renderer.addChildComponent (c);
        }

        RecordingRenderer renderer;
        Control one { "one" }, two { "two" }, three { "three" };
    };

    TEST_F (HelpFixture, SweepingOverControlsLeavesOnlyTheLastOnePending)
    {
        // With deferral on, each request replaces the pending one and nothing is shown yet. Only
        // three is pending when the help is forced out.
        HelpRenderer::showHelpFor (&one, &one, true);
        HelpRenderer::showHelpFor (&two, &two, true);
        HelpRenderer::showHelpFor (&three, &three, true);

        EXPECT_TRUE (renderer.isHelpPending());
        EXPECT_TRUE (renderer.shown.empty());

        renderer.showPendingHelpNow();
        EXPECT_EQ (renderer.shown, std::vector<juce::String> { "three" });
        EXPECT_FALSE (renderer.isHelpPending());
    }

    TEST_F (HelpFixture, TheHelpTimerShowsThePendingHelp)
    {
        HelpRenderer::showHelpFor (&one, &one, true);
        HelpRenderer::showHelpFor (&three, &three, true);

        // Waits for the timer to show the help, then runs twice the delay (120 ms) more, to prove
        // the help is shown once and the slot is empty afterwards.
        ASSERT_TRUE (MessagePump::runUntil ([&] { return ! renderer.shown.empty(); }));
        MessagePump::run (renderer.delayMs * 2);
        EXPECT_EQ (renderer.shown, std::vector<juce::String> { "three" });
        EXPECT_FALSE (renderer.isHelpPending());
    }

    TEST_F (HelpFixture, LeavingBeforeTheDelayShowsNothing)
    {
        HelpRenderer::showHelpFor (&one, &one, true);
        // A null source with deferral on cancels the pending request, so the timer has nothing to
        // show.
        HelpRenderer::showHelpFor (nullptr, &one, true);

        EXPECT_FALSE (renderer.isHelpPending());
        MessagePump::run (renderer.delayMs * 3);
        EXPECT_TRUE (renderer.shown.empty());
    }

    TEST_F (HelpFixture, ThingsDestroyedWhilePendingAreNotShown)
    {
        auto doomed = std::make_unique<juce::Component>();
        // A component or source that is destroyed while it is pending is dropped. Forcing the help
        // out and letting the timer run both show nothing.
        renderer.showHelpDeferred (doomed.get());
        doomed.reset();
        renderer.showPendingHelpNow();
        EXPECT_TRUE (renderer.shown.empty());

        auto doomedSource = std::make_unique<Control> ("doomed");
        renderer.showHelpDeferred (static_cast<HelpCompSource*> (doomedSource.get()));
        doomedSource.reset();
        MessagePump::run (renderer.delayMs * 3);
        EXPECT_TRUE (renderer.shown.empty());
        EXPECT_FALSE (renderer.isHelpPending());
    }

    TEST_F (HelpFixture, ComponentAndSourceReplaceEachOther)
    {
        // A component and a source share the one pending slot, so the later request replaces the
        // earlier one.
        renderer.showHelpDeferred (static_cast<HelpCompSource*> (&one));
        renderer.showHelpDeferred (static_cast<juce::Component*> (&two));
        renderer.showPendingHelpNow();
        EXPECT_EQ (renderer.shown, std::vector<juce::String> { "component two" });
    }

    TEST_F (HelpFixture, APressShowsHelpAtOnceAndDoubleClickEditsTheValue)
    {
        // With deferral off, help is shown at once. A null source then shows nothing further and
        // leaves the count at one.
        HelpRenderer::showHelpFor (&two, &two, false);
        EXPECT_EQ (renderer.shown, std::vector<juce::String> { "two" });

        HelpRenderer::showHelpFor (nullptr, &two, false);
        EXPECT_EQ (renderer.shown.size(), 1u);

        HelpRenderer::editHelpValueFor (&two);
        EXPECT_EQ (renderer.edits, 1);

        // The renderer does not serve itself, and loose controls reach no renderer.
        HelpRenderer::editHelpValueFor (&renderer);
        Control loose ("loose");
        HelpRenderer::showHelpFor (&loose, &loose, false);
        EXPECT_EQ (renderer.edits, 1);
        EXPECT_EQ (renderer.shown.size(), 1u);
    }

    // ---- tagged items ----

    struct TagEquality
    {
        const char* name;
        const char* fileA;
        const char* tagA;
        const char* nameA;
        const char* fileB;
        const char* tagB;
        const char* nameB;
        bool equal;
    };

    // Items are equal when both file and tag match, with the tag compared case-sensitively; the
    // display name takes no part in it.
    const TagEquality tagCases[] = {
        { "SameFileAndTag", "/tmp/p.xml", "etork", "one", "/tmp/p.xml", "etork", "one", true },
        { "NameTakesNoPart", "/tmp/p.xml", "etork", "one", "/tmp/p.xml", "etork", "two", true },
        { "TagCaseCounts", "/tmp/p.xml", "etork", "one", "/tmp/p.xml", "ETork", "one", false },
        { "OtherFile", "/tmp/p.xml", "etork", "one", "/tmp/q.xml", "etork", "one", false },
    };

    class TaggedItems : public ::testing::TestWithParam<TagEquality>
    {
    };

    TEST_P (TaggedItems, EqualWhenFileAndTagAre)
    {
        const auto& c = GetParam();
        SimpleTaggedItem a (juce::File (c.fileA), c.tagA, c.nameA), b (juce::File (c.fileB), c.tagB, c.nameB);

        // Equality is checked in both directions, and differs must always be its negation.
        EXPECT_EQ (a.equals (b), c.equal);
        EXPECT_EQ (a.differs (b), ! c.equal);
        EXPECT_EQ (b.equals (a), c.equal);
    }

    INSTANTIATE_TEST_SUITE_P (Cases, TaggedItems, ::testing::ValuesIn (tagCases),
                              [] (const auto& info) { return std::string (info.param.name); });

    TEST (SimpleTaggedItem, ACloneCarriesFileTagAndName)
    {
        SimpleTaggedItem item (juce::File ("/tmp/preset.xml"), "etork", "warm");
        // A clone equals the original, keeps its name, and has the icon name "star".
        auto copy = item.clone();

        EXPECT_TRUE (copy->equals (item));
        EXPECT_EQ (copy->getName(), "warm");
        EXPECT_EQ (copy->getIconName(), "star");
    }
}
