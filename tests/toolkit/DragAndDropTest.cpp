// The drag holder, the editor's drag container and the drop targets with their zones and
// highlight, driven headless through the calls JUCE makes during a drag.
#include "DragTestSupport.h"
#include "PaintSupport.h"

#include "model/SimpleTaggedItem.h"
#include "model/TaggedItemHandler.h"
#include "toolkit/TarnyLook.h"

#include <gtest/gtest.h>

namespace
{
    /** A dragged object that is not a tagged item. */
    struct PlainObject : DraggableObject
    {
        // The icon name "save" is also used as a tag query at 322, where it must not match: an
        // icon name is not a tag.
        juce::String getIconName() const override { return "save"; }
    };

    /** Empties the shared holder before and after each test. */
    struct HolderTest : ::testing::Test
    {
        // The holder is one process-wide instance from getInstance, so items, history and keys
        // would otherwise carry from test to test. It is emptied on both construction and
        // destruction.
        HolderTest() { reset(); }
        ~HolderTest() override { reset(); }

        static void reset()
        {
            holder().clearItems();
            holder().setHistory (nullptr);
            holder().setModifierKeys ({});
        }

        static TarnwellTreeItemDragAndDropComponent& holder() { return *TarnwellTreeItemDragAndDropComponent::getInstance(); }

        // presetA points at the first file; element and presetB both point at the second. The tags
        // differ only in spelling and case.
        juce::TemporaryFile first { ".xml" }, second { ".xml" };
        SimpleTaggedItem presetA { first.getFile(), "e-tork", "a" };
        SimpleTaggedItem element { second.getFile(), "ETork", "element" };
        SimpleTaggedItem presetB { second.getFile(), "E-TORK", "b" };
        PlainObject plain;
    };

    TEST_F (HolderTest, answersTagQueriesFromTheLastDraggedItemBackwards)
    {
        auto* h = TarnwellTreeItemDragAndDropComponent::beginNewDrag();
        h->addItem (&presetA);
        h->addItem (&plain);
        h->addItem (&element);
        h->addItem (&presetB);

        // Tagged items come back newest first, and the plain object is left out of this list.
        EXPECT_EQ (h->getTaggedItems(), (juce::Array<TaggedItemBase*> { &presetB, &element, &presetA }));
        EXPECT_TRUE (h->hasItemWithTag ("E-Tork"));
        // "etork" matches element's "ETork", so tag queries ignore case.
        EXPECT_TRUE (h->hasItemWithTag ("etork"));
        EXPECT_FALSE (h->hasItemWithTag ("noise"));
        // Two items carry the tag: the one dragged last counts.
        EXPECT_EQ (h->getItemFile ("e-tork"), second.getFile());
        EXPECT_EQ (h->getItemFile ("noise"), juce::File());

        // loadItemXml reads the file of the last-dragged item with the tag. Unparsable text or an
        // unknown tag gives null.
        ASSERT_TRUE (second.getFile().replaceWithText ("<preset type=\"e-tork\"/>"));
        auto xml = h->loadItemXml ("e-tork");
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getStringAttribute ("type"), "e-tork");

        ASSERT_TRUE (second.getFile().replaceWithText ("not a document"));
        EXPECT_EQ (h->loadItemXml ("e-tork"), nullptr);
        EXPECT_EQ (h->loadItemXml ("noise"), nullptr);
    }

    // A plain object and a file name are not tagged items. Even a handler that accepts everything
    // is refused until a tagged item is added, and a null handler is always refused.
    TEST_F (HolderTest, aHolderWithoutTaggedItemsAnswersNoToEveryTagQuery)
    {
        struct Handler : TaggedItemHandler
        {
            bool canHandle (TaggedItemBase*) override { return true; }
            void handleTaggedItem (TaggedItemBase*) override {}
        } acceptsAll;

        auto* h = TarnwellTreeItemDragAndDropComponent::beginNewDrag();
        h->addItem (&plain);
        h->addFile (first.getFile().getFullPathName());

        EXPECT_TRUE (h->getTaggedItems().isEmpty());
        EXPECT_FALSE (h->hasItemWithTag ("save"));
        EXPECT_FALSE (h->hasItemAcceptedBy (&acceptsAll));
        EXPECT_EQ (h->getItemFile ("save"), juce::File());
        EXPECT_EQ (h->loadItemXml ("save"), nullptr);

        h->addItem (&element);
        EXPECT_TRUE (h->hasItemAcceptedBy (&acceptsAll));
        EXPECT_FALSE (h->hasItemAcceptedBy (nullptr));
    }

    TEST_F (HolderTest, aNewDragEmptiesObjectsAndFilesButKeepsHistoryAndKeys)
    {
        VEXOHistory history;
        holder().addItem (&presetA);
        holder().addFile ("/tmp/x.xml");
        holder().setHistory (&history);
        holder().setModifierKeys (juce::ModifierKeys::rightButtonModifier);

        // beginNewDrag returns the same shared holder. It empties the objects and files but keeps
        // the history and modifier keys set before.
        auto* h = TarnwellTreeItemDragAndDropComponent::beginNewDrag();
        EXPECT_EQ (h, &holder());
        EXPECT_TRUE (h->getDraggedObjects().isEmpty());
        EXPECT_TRUE (h->getFileNames().isEmpty());
        EXPECT_EQ (h->getHistory(), &history);
        EXPECT_TRUE (h->getModifierKeys().isRightButtonDown());
    }

    TEST_F (HolderTest, aGoneHistoryReadsAsNone)
    {
        {
            VEXOHistory history;
            holder().setHistory (&history);
        }
        // Once the history it was given is destroyed, the holder reports no history rather than
        // the old pointer.
        EXPECT_EQ (holder().getHistory(), nullptr);
    }

    TEST_F (HolderTest, startsOnlyUnderAContainerAndSizesTheImageByWhatItCarries)
    {
        juce::Component loose;
        holder().addItem (&presetA);
        // loose has no container above it, so the drag does not start.
        EXPECT_FALSE (holder().startDragging (&loose));

        DragWindow window;
        juce::Component outer, source;
        window.addAndMakeVisible (source);
        EXPECT_TRUE (holder().startDragging (&source));
        // The image is 24 pixels per carried entry: one item gives 24 × 24, and item, plain object
        // and file give 3 × 24 = 72 wide.
        EXPECT_EQ (holder().getBounds().getWidth(), 24);
        EXPECT_EQ (holder().getHeight(), 24);

        holder().addItem (&plain);
        holder().addFile ("/tmp/x.xml");
        EXPECT_TRUE (holder().startDragging (&source));
        EXPECT_EQ (holder().getWidth(), 72);

        // The outermost container above the source is the one that drags.
        DragWindow inner;
        window.addAndMakeVisible (inner);
        inner.addAndMakeVisible (outer);
        // outer sits in inner, which sits in window. Both are containers, yet window, the
        // outermost, is returned.
        EXPECT_EQ (AudioDragAndDropContainer::findContainerFor (&outer), static_cast<AudioDragAndDropContainer*> (&window));
        EXPECT_EQ (AudioDragAndDropContainer::findContainerFor (&loose), nullptr);
    }

    TEST_F (HolderTest, theDragImageShowsEachObjectsIconInWhiteAndLeavesFilesEmpty)
    {
        holder().addItem (&presetA);
        holder().addFile ("/tmp/x.xml");
        holder().setSize (48, 24);

        juce::Image image (juce::Image::ARGB, 48, 24, true);
        {
            juce::Graphics g (image);
            holder().paint (g);
        }

        // The first 24-pixel square belongs to the tagged item and must hold its icon; the second
        // square, for the file, must stay empty.
        const auto inkOfIcon = paint::inkBounds (image.getClippedImage ({ 0, 0, 24, 24 }), juce::Colours::transparentBlack);
        EXPECT_FALSE (inkOfIcon.isEmpty());
        EXPECT_TRUE (juce::Rectangle<int> (0, 0, 24, 24).contains (inkOfIcon));
        // Scaled to fit its square, proportions kept: it touches two opposite edges.
        EXPECT_TRUE (inkOfIcon.getWidth() >= 22 || inkOfIcon.getHeight() >= 22) << inkOfIcon.toString();
        EXPECT_GT (paint::count (image, TarnyLook::textColour, 8), 0);
        EXPECT_TRUE (paint::inkBounds (image.getClippedImage ({ 24, 0, 24, 24 }), juce::Colours::transparentBlack).isEmpty());
    }

    //==============================================================================
    struct ContainerTest : HolderTest
    {
        // In this fixture, first and second name the two RecordingTargets. They hide HolderTest's
        // temporary files of the same names, while presetA and the other items still use those
        // files.
        ContainerTest()
        {
            window.addAndMakeVisible (first);
            window.addAndMakeVisible (second);
        }

        DragWindow window;
        RecordingTarget first, second;
    };

    TEST_F (ContainerTest, targetsJoinWhenPlacedInsideAndLeaveWhenDeleted)
    {
        // Adding a target anywhere under the window registers it with that container, in the order
        // of addition.
        EXPECT_EQ (window.getTargets(), (juce::Array<AudioDragAndDropTarget*> { &first, &second }));
        EXPECT_EQ (first.getContainer(), &window);

        // Moving a registered target around keeps it registered once.
        juce::Component box;
        window.addAndMakeVisible (box);
        box.addAndMakeVisible (first);
        EXPECT_EQ (window.getTargets().size(), 2);

        {
            // third joins while it lives and leaves when destroyed at the end of the block,
            // restoring the original two.
            RecordingTarget third;
            box.addAndMakeVisible (third);
            EXPECT_EQ (window.getTargets().size(), 3);
        }
        EXPECT_EQ (window.getTargets(), (juce::Array<AudioDragAndDropTarget*> { &first, &second }));

        // A target outside every container stays alone.
        RecordingTarget alone;
        juce::Component elsewhere;
        elsewhere.addAndMakeVisible (alone);
        EXPECT_EQ (alone.getContainer(), nullptr);
    }

    TEST_F (ContainerTest, aTargetJoinsTheNextContainerAfterItsOwnHasGone)
    {
        auto other = std::make_unique<DragWindow>();
        RecordingTarget target;
        other->addAndMakeVisible (target);
        ASSERT_EQ (target.getContainer(), other.get());

        // Once its container is gone the target reads null. Placing it under another container
        // registers it there.
        other->removeChildComponent (&target);
        other.reset();
        EXPECT_EQ (target.getContainer(), nullptr);

        window.addAndMakeVisible (target);
        EXPECT_EQ (target.getContainer(), &window);
        EXPECT_TRUE (window.getTargets().contains (&target));
    }

    TEST_F (ContainerTest, tellsEveryTargetOnceAtTheStartLastRegisteredFirstAndClearsThemAtTheEnd)
    {
        first.interest = true;
        second.interest = false;

        holder().addItem (&presetA);
        window.startDragging (TarnwellTreeItemDragAndDropComponent::sourceDescription, &holder(), juce::Image());
        // The counters are reset after startDragging, so only the asks made by
        // dragOperationStarted are counted, and each target must be asked once.
        first.interestTests = second.interestTests = 0;

        window.dragOperationStarted (describedAs ("vexodndsource"));
        EXPECT_EQ (first.interestTests, 1);
        EXPECT_EQ (second.interestTests, 1);
        EXPECT_TRUE (first.isDragActive());
        EXPECT_TRUE (first.isInterestedInDrag());
        EXPECT_TRUE (second.isDragActive());
        EXPECT_FALSE (second.isInterestedInDrag());
        // During the drag the window shows the dragging-hand cursor; ending the drag clears both
        // flags on every target and restores the normal cursor.
        EXPECT_EQ (window.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::DraggingHandCursor));

        window.dragOperationEnded (describedAs ("vexodndsource"));
        for (auto* t : { &first, &second })
        {
            EXPECT_FALSE (t->isDragActive());
            EXPECT_FALSE (t->isInterestedInDrag());
        }
        EXPECT_EQ (window.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
    }

    TEST_F (ContainerTest, theStartAsksTargetsInReverseOrderOfRegistration)
    {
        struct OrderTarget : RecordingTarget
        {
            OrderTarget (std::vector<int>& o, int i) : order (o), id (i) {}
            bool isInterestedInVirtualDrag (TarnwellTreeItemDragAndDropComponent*) override { order.push_back (id); return false; }
            std::vector<int>& order;
            int id;
        };

        std::vector<int> order;
        DragWindow fresh;
        OrderTarget a (order, 1), b (order, 2), c (order, 3);
        for (auto* t : { &a, &b, &c })
            fresh.addAndMakeVisible (t);

        fresh.startDragging (TarnwellTreeItemDragAndDropComponent::sourceDescription, &holder(), juce::Image());
        // Clearing after startDragging leaves only the asks from dragOperationStarted. Those must
        // run from the last registered target to the first: 3, 2, 1.
        order.clear();
        fresh.dragOperationStarted (describedAs ("vexodndsource"));
        EXPECT_EQ (order, (std::vector<int> { 3, 2, 1 }));
    }

    TEST_F (ContainerTest, leavingTheProgramOffersOnlyFilesAndEmptiesTheHolder)
    {
        juce::StringArray files;
        bool canMove = true;

        // An item drag carries no files: nothing for the operating system.
        holder().addItem (&presetA);
        // With a matching description, objects are not passed to the operating system: files stays
        // empty and the holder's objects are cleared.
        EXPECT_TRUE (window.shouldDropFilesWhenDraggedExternally (describedAs ("vexodndsource"), files, canMove));
        EXPECT_TRUE (files.isEmpty());
        EXPECT_TRUE (holder().getDraggedObjects().isEmpty());

        holder().addFile ("/tmp/a.xml");
        holder().setModifierKeys (juce::ModifierKeys::rightButtonModifier);
        // The description matches in any case. The holder's file names are handed over and then
        // removed from the holder.
        EXPECT_TRUE (window.shouldDropFilesWhenDraggedExternally (describedAs ("VexoDndSource"), files, canMove));
        EXPECT_EQ (files, juce::StringArray ("/tmp/a.xml"));
        EXPECT_TRUE (canMove);
        EXPECT_TRUE (holder().getFileNames().isEmpty());

        // Another description leaves the holder alone.
        files.clear();
        holder().addFile ("/tmp/b.xml");
        // A foreign description hands out nothing and leaves the holder's one file in place.
        EXPECT_TRUE (window.shouldDropFilesWhenDraggedExternally (describedAs ("browserfiles"), files, canMove));
        EXPECT_TRUE (files.isEmpty());
        EXPECT_EQ (holder().getFileNames().size(), 1);

        EXPECT_FALSE (window.isInterestedInFileDrag ({ "/tmp/a.xml" }));
    }

    //==============================================================================
    /** A target that handles tagged items of the tag "e-tork" (the default interest). */
    struct HandlerTarget : RecordingTarget,
                           TaggedItemHandler
    {
        // Only tags equal to "e-tork", ignoring case, are handled, so presetA is accepted and the
        // plain object is not.
        bool canHandle (TaggedItemBase* item) override { return item->getTag().equalsIgnoreCase ("e-tork"); }
        void handleTaggedItem (TaggedItemBase*) override {}
    };

    // carriesAcceptedItem puts presetA in the holder, otherwise the plain object. treeItems and
    // pluginChainElements are copied into the target's answers, and interested is the expected
    // result.
    struct InterestCase
    {
        const char* name;
        const char* description;
        bool carriesAcceptedItem;
        bool treeItems;
        bool pluginChainElements;
        bool interested;
    };

    struct InterestTest : HolderTest,
                          ::testing::WithParamInterface<InterestCase>
    {
    };

    // The table shows the rule. A source description, in any case, needs an accepted item; tree
    // items and plugin chain elements follow the target's own flags; object, browser files and
    // empty descriptions are refused.
    TEST_P (InterestTest, followsTheDescriptionAndTheHoldersContents)
    {
        const auto& c = GetParam();
        HandlerTarget target;
        target.treeItems = c.treeItems;
        target.pluginChainElements = c.pluginChainElements;

        auto* h = TarnwellTreeItemDragAndDropComponent::beginNewDrag();
        h->addItem (c.carriesAcceptedItem ? &presetA : static_cast<DraggableObject*> (&plain));

        EXPECT_EQ (target.isInterestedInDragSource (describedAs (c.description)), c.interested);
    }

    INSTANTIATE_TEST_SUITE_P (Descriptions, InterestTest, ::testing::Values (
        InterestCase { "sourceWithAcceptedItem",     "vexodndsource",      true,  true,  true,  true },
        InterestCase { "sourceInOtherCase",          "VEXODNDSOURCE",      true,  true,  true,  true },
        InterestCase { "sourceWithoutAcceptedItem",  "vexodndsource",      false, true,  true,  false },
        InterestCase { "treeItem",                   "tarnytreeitem",      false, true,  true,  true },
        InterestCase { "treeItemRefused",            "TarnyTreeItem",      true,  false, true,  false },
        InterestCase { "pluginChainElement",         "pluginchainelement", false, true,  true,  true },
        InterestCase { "pluginChainElementRefused",  "pluginchainelement", true,  true,  false, false },
        InterestCase { "object",                     "vexodndobject",      true,  true,  true,  false },
        InterestCase { "browserFiles",               "browserfiles",       true,  true,  true,  false },
        InterestCase { "empty",                      "",                   true,  true,  true,  false }),
        [] (const auto& info) { return std::string (info.param.name); });

    // RecordingTarget is no tagged-item handler and its interest is unset, so the default answer
    // is used and it refuses presetA.
    TEST_F (HolderTest, aTargetThatIsNoHandlerWantsNoItemByDefault)
    {
        RecordingTarget target;
        holder().addItem (&presetA);
        EXPECT_FALSE (target.isInterestedInDragSource (describedAs ("vexodndsource")));
    }

    //==============================================================================
    struct ZoneTest : ContainerTest
    {
        ZoneTest()
        {
            // The zones are members of this fixture, so the destructor removes them from first
            // before the fixture's members are destroyed.
            first.addDropZone (&before);
            first.addDropZone (&after);
        }
        ~ZoneTest() override
        {
            first.removeDropZone (&before);
            first.removeDropZone (&after);
        }

        void move (juce::Point<int> p) { first.itemDragMove (describedAs ("vexodndsource", p)); }

        // before covers y 0 to 19 and after covers y 20 to 39, both across x 0 to 99.
        DropZone before { "drop before", { 0, 0, 100, 20 } };
        DropZone after { "drop after", { 0, 20, 100, 20 } };
    };

    TEST_F (ZoneTest, theZoneUnderThePointerFollowsItAndStaysWhenItLeavesEveryZone)
    {
        move ({ 10, 5 });
        EXPECT_EQ (first.getHoverZone(), &before);
        move ({ 10, 20 });   // the lower zone starts here
        EXPECT_EQ (first.getHoverZone(), &after);
        move ({ 10, 39 });
        EXPECT_EQ (first.getHoverZone(), &after);
        // x 100 lies outside both 100-wide zones. The hover zone stays the last one until the drag
        // exits.
        move ({ 100, 5 });   // right of both zones
        EXPECT_EQ (first.getHoverZone(), &after);

        first.itemDragExit (describedAs ("vexodndsource"));
        EXPECT_EQ (first.getHoverZone(), nullptr);
    }

    TEST_F (ZoneTest, aTargetWithoutZonesIsOneZoneOverItsWholeComponent)
    {
        second.itemDragMove (describedAs ("vexodndsource", { 99, 39 }));
        ASSERT_NE (second.getHoverZone(), nullptr);
        // A target without zones behaves as one zone covering its local bounds, (0, 0, 100, 40).
        EXPECT_EQ (second.getHoverZone()->area, second.getLocalBounds());

        // A new drag forgets the zone.
        second.interest = true;
        second.dragStarted (describedAs ("vexodndsource"));
        EXPECT_EQ (second.getHoverZone(), nullptr);
    }

    //==============================================================================
    /** Paints the target as a window would and returns the pixels. */
    juce::Image snapshot (juce::Component& c)
    {
        // The snapshot includes children at scale 1, so paintOverChildren's highlight is captured.
        return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    }

    juce::Colour over (juce::Colour colour, float alpha)
    {
        // over() gives a colour at the given alpha on black, the colour RecordingTarget paints
        // beneath the highlight.
        return juce::Colours::black.overlaidWith (colour.withAlpha (alpha));
    }

    TEST_F (ZoneTest, noHighlightWhileNoDragRuns)
    {
        const auto image = snapshot (first);
        // With no drag running, every one of the 100 × 40 = 4000 pixels stays black.
        EXPECT_EQ (paint::count (image, juce::Colours::black), 100 * 40);
    }

    TEST_F (ZoneTest, anUnwantedDragVeilsTheTargetOncePerZone)
    {
        first.interest = false;
        second.interest = false;
        first.dragStarted (describedAs ("vexodndsource"));
        second.dragStarted (describedAs ("vexodndsource"));

        const auto once = juce::Colours::black.overlaidWith (TarnyLook::shadeColour);
        const auto twice = once.overlaidWith (TarnyLook::shadeColour);

        const auto withZones = snapshot (first);
        // first has two zones, and even a point inside only the upper zone is shaded twice.
        // second, with one implicit zone, is shaded once.
        EXPECT_TRUE (paint::near (withZones.getPixelAt (50, 5), twice, 3)) << withZones.getPixelAt (50, 5).toString();
        EXPECT_TRUE (paint::near (withZones.getPixelAt (50, 35), twice, 3));

        const auto withoutZones = snapshot (second);
        EXPECT_TRUE (paint::near (withoutZones.getPixelAt (50, 20), once, 3)) << withoutZones.getPixelAt (50, 20).toString();
    }

    TEST_F (ZoneTest, aWantedDragTintsEachZoneAndTheOneUnderThePointerMore)
    {
        first.interest = true;
        first.dragStarted (describedAs ("vexodndsource"));
        move ({ 10, 30 });

        const auto image = snapshot (first);
        // A wanted drag fills each zone with accentColour at about one third alpha; the zone under
        // the pointer, here the lower one at y 30, gets about two thirds.
        const auto light = over (TarnyLook::accentColour, 0.333f);
        const auto strong = over (TarnyLook::accentColour, 0.666f);

        // Inside each zone, away from outline and name: the fill.
        EXPECT_TRUE (paint::near (image.getPixelAt (3, 3), light, 3)) << image.getPixelAt (3, 3).toString();
        EXPECT_TRUE (paint::near (image.getPixelAt (3, 36), strong, 3)) << image.getPixelAt (3, 36).toString();
        // The outline doubles the tint on the zone's edge.
        EXPECT_GT (image.getPixelAt (0, 10).getBlue(), image.getPixelAt (3, 10).getBlue());
        // The names are drawn inside the zones, centred.
        const auto upperName = paint::inkBounds (image.getClippedImage ({ 2, 2, 96, 16 }), light, 20);
        EXPECT_FALSE (upperName.isEmpty());
        // The search region starts at x 2, so 2 is added to return to the target's coordinates.
        // The name is centred near 50 of the width of 100.
        EXPECT_NEAR (upperName.getCentreX() + 2, 50, 4);

        second.interest = true;
        second.dragStarted (describedAs ("vexodndsource"));
        const auto plain = snapshot (second);
        // With no zones, the whole target takes the light tint until the pointer moves over it,
        // then the strong tint.
        EXPECT_TRUE (paint::near (plain.getPixelAt (50, 20), light, 3));
        second.itemDragMove (describedAs ("vexodndsource", { 50, 20 }));
        EXPECT_TRUE (paint::near (snapshot (second).getPixelAt (50, 20), strong, 3));
    }

    //==============================================================================
    TEST_F (ContainerTest, aDropHandsTheHolderOverWithTheHistoryAboveTheTarget)
    {
        VEXOHistory elsewhere;
        holder().addItem (&presetA);
        holder().setHistory (&elsewhere);
        first.interest = true;
        first.dragStarted (describedAs ("vexodndsource"));

        first.itemDropped (describedAs ("vexodndsource", { 12, 34 }));
        ASSERT_EQ (first.drops.size(), 1u);
        EXPECT_EQ (first.drops[0].x, 12);
        EXPECT_EQ (first.drops[0].y, 34);
        // The drop passes the history of the container above the target, window's, not the one set
        // on the holder. It also clears the target's drag flags.
        EXPECT_EQ (first.drops[0].history, &window.history);
        EXPECT_FALSE (first.isDragActive());
        EXPECT_FALSE (first.isInterestedInDrag());

        // A tree-item description also reaches virtualItemDropped.
        first.itemDropped (describedAs ("TarnyTreeItem"));
        EXPECT_EQ (first.drops.size(), 2u);
    }

    TEST_F (ContainerTest, aDropOfAnotherDescriptionOnlyClearsTheFlags)
    {
        // Each description here clears the drag flags but records no drop.
        for (const auto* description : { "pluginchainelement", "vexodndobject", "browserfiles" })
        {
            first.interest = true;
            first.dragStarted (describedAs ("vexodndsource"));
            first.itemDropped (describedAs (description));
            EXPECT_TRUE (first.drops.empty()) << description;
            EXPECT_FALSE (first.isDragActive()) << description;
        }
    }

    TEST_F (ContainerTest, filesFromOutsideArriveLastFirstWithTheReceivingInstancesHistory)
    {
        // The holder is shared by every instance of the process: a drop into this window
        // must not record into the history of an item drag made in another one.
        VEXOHistory otherInstance;
        holder().setHistory (&otherInstance);
        holder().addItem (&presetA);

        EXPECT_TRUE (first.isInterestedInFileDrag ({ "/tmp/a.xml" }));
        first.filesDropped ({ "/tmp/a.xml", "/tmp/b.xml" }, 5, 6);

        ASSERT_EQ (first.drops.size(), 1u);
        // Dropped files reach the target in reverse order at the given position, with window's
        // history. The holder's dragged objects are emptied.
        EXPECT_EQ (first.drops[0].files, juce::StringArray ("/tmp/b.xml", "/tmp/a.xml"));
        EXPECT_EQ (first.drops[0].history, &window.history);
        EXPECT_EQ (first.drops[0].x, 5);
        EXPECT_TRUE (holder().getDraggedObjects().isEmpty());
    }
}
