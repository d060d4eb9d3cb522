// A container that stacks its items in a row or a column and takes their size.
#include "toolkit/ContentSizedComponent.h"

#include <gtest/gtest.h>

namespace
{
    using Bounds = juce::Rectangle<int>;

    // The items are handed to the container, and clearItems deletes them, as the cleared-container
    // test shows.
    juce::Component* item (int w, int h)
    {
        auto* c = new juce::Component();
        c->setSize (w, h);
        return c;
    }

    /** Counts its layouts and the size changes it is told of. */
    struct Counted : ContentSizedComponent,
                     juce::ComponentListener
    {
        // Listens to its own moves and resizes, and removes that listener before it is destroyed.
        explicit Counted (int orientation) : ContentSizedComponent (orientation) { addComponentListener (this); }
        ~Counted() override { removeComponentListener (this); }
        void resized() override { ++layouts; ContentSizedComponent::resized(); }
        // Counts only the notifications in which the size changed; moves alone do not count.
        void componentMovedOrResized (juce::Component&, bool, bool wasResized) override { resizes += wasResized ? 1 : 0; }
        int layouts = 0, resizes = 0;
    };

    TEST (ContentSizedComponent, aRowTakesItsItemsWidthsWithTheLastAddedAtTheLeft)
    {
        ContentSizedComponent row (ContentSizedComponent::row);
        row.setSize (100, 30);
        auto* narrow = item (10, 5);
        auto* wide = item (50, 5);
        row.addItem (narrow);
        row.addItem (wide);
        row.updateSize();

        // The row keeps its height of 30 and stretches every item to it. The total is 50 for the
        // wide item plus 24 for the narrow one, which ends 24 wide although it was made 10 wide.
        EXPECT_EQ (row.getBounds(), Bounds (0, 0, 74, 30));
        EXPECT_EQ (wide->getBounds(), Bounds (0, 0, 50, 30));
        EXPECT_EQ (narrow->getBounds(), Bounds (50, 0, 24, 30));
        EXPECT_EQ (row.indexOfItem (narrow), 0);
        EXPECT_EQ (row.indexOfItem (wide), 1);
        // A component that was never added, even the container itself, gives −1.
        EXPECT_EQ (row.indexOfItem (&row), -1);
        EXPECT_TRUE (wide->isVisible());
        // The last item added is stacked above the earlier ones.
        EXPECT_EQ (row.getIndexOfChildComponent (wide), 1);   // on top of the others
    }

    TEST (ContentSizedComponent, aColumnTakesItsItemsHeightsWithTheLastAddedOnTop)
    {
        ContentSizedComponent column (ContentSizedComponent::column);
        column.setSize (200, 90);
        auto* a = item (1, 20);
        auto* b = item (1, 30);
        auto* c = item (1, 40);
        for (auto* i : { a, b, c })
            column.addItem (i);
        column.updateSize();

        // The column keeps its width of 200 and stretches the items to it. The last added starts
        // at y 0, and the next ones follow at 40 and 70.
        EXPECT_EQ (column.getBounds(), Bounds (0, 0, 200, 94));
        EXPECT_EQ (c->getBounds(), Bounds (0, 0, 200, 40));
        EXPECT_EQ (b->getBounds(), Bounds (0, 40, 200, 30));
        EXPECT_EQ (a->getBounds(), Bounds (0, 70, 200, 24));
    }

    TEST (ContentSizedComponent, aContainerThatFitsIsLaidOutAgainWithoutResizing)
    {
        Counted row (ContentSizedComponent::row);
        row.setSize (48, 30);
        auto* a = item (24, 1);
        auto* b = item (24, 1);
        row.addItem (a);
        row.addItem (b);
        row.layouts = row.resizes = 0;

        // The width of 48 already fits 24 + 24, so no resize happens, yet the items are still laid
        // out: the later one, b, sits at the left.
        row.updateSize();
        EXPECT_EQ (row.resizes, 0);
        EXPECT_GE (row.layouts, 1);
        EXPECT_EQ (a->getBounds(), Bounds (24, 0, 24, 30));
        EXPECT_EQ (b->getBounds(), Bounds (0, 0, 24, 30));
    }

    TEST (ContentSizedComponent, followsAnItemThatChangesItsOwnSize)
    {
        ContentSizedComponent row (ContentSizedComponent::row);
        row.setSize (0, 30);
        auto* a = item (30, 1);
        auto* b = item (30, 1);
        row.addItem (a);
        row.addItem (b);
        row.updateSize();
        ASSERT_EQ (row.getWidth(), 60);

        // No updateSize is called, yet the row grows to 70 + 30 = 100 and moves a to x 70.
        b->setSize (70, 30);
        EXPECT_EQ (row.getWidth(), 100);
        EXPECT_EQ (a->getBounds(), Bounds (70, 0, 30, 30));
    }

    TEST (ContentSizedComponent, emptyAndClearedContainersShrinkToNothing)
    {
        ContentSizedComponent column (ContentSizedComponent::column);
        column.setSize (50, 80);
        column.updateSize();
        // An empty column shrinks its height to 0 and keeps its width.
        EXPECT_EQ (column.getBounds(), Bounds (0, 0, 50, 0));

        ContentSizedComponent row (ContentSizedComponent::row);
        row.setSize (50, 80);
        juce::Component::SafePointer<juce::Component> a (item (30, 1));
        row.addItem (a);
        row.updateSize();
        ASSERT_EQ (row.getWidth(), 30);

        row.clearItems();
        // Clearing deletes the items, so the safe pointer is null.
        EXPECT_EQ (a, nullptr);
        EXPECT_EQ (row.getNumChildComponents(), 0);
        row.updateSize();
        // A cleared row shrinks its width to 0 and keeps its height of 80.
        EXPECT_EQ (row.getBounds(), Bounds (0, 0, 0, 80));
    }

    TEST (ContentSizedComponent, otherOrientationsNeverResize)
    {
        // 7 is neither row nor column, so updateSize leaves the size as it was.
        ContentSizedComponent odd (7);
        odd.setSize (10, 10);
        odd.addItem (item (40, 40));
        odd.updateSize();
        EXPECT_EQ (odd.getBounds(), Bounds (0, 0, 10, 10));
    }
}
