// The list of modulation connections: empty as in this product, and with connections that
// make views of given heights, rebuilt only when the connections change.
#include "model/ModulationConnection.h"
#include "model/ModulationConnectionSource.h"
#include "toolkit/ContextModulationConnectionsListGUI.h"
#include "toolkit/TarnyLook.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    using Rect = juce::Rectangle<int>;

    /** A connection whose view has a fixed height. */
    struct SizedConnection : ModulationConnection
    {
        // height fixes the size of every view this connection creates. viewsMade counts those
        // creations so a test can tell whether the list rebuilt its rows.
        explicit SizedConnection (int h) : ModulationConnection (nullptr, nullptr, 0.5), height (h) {}

        std::unique_ptr<juce::Component> createComponent() override
        {
            ++viewsMade;
            auto view = std::make_unique<juce::Component>();
            view->setSize (10, height);
            return view;
        }

        int height;
        int viewsMade = 0;
    };

    struct Source : ModulationConnectionSource
    {
        // This returns the stored array as it stands, so the list sees whatever announce last set.
        juce::Array<ModulationConnection*> getAllModulationConnections() override { return connections; }

        /** Sets the connections and delivers the change message at once. */
        void announce (juce::Array<ModulationConnection*> c)
        {
            connections = c;
            // The message is delivered synchronously, so the list has rebuilt before announce
            // returns. Checks that follow need no message loop.
            sendSynchronousChangeMessage();
        }

        juce::Array<ModulationConnection*> connections;
    };

    struct ConnectionsList : ::testing::Test
    {
        // The list starts 100 wide and 0 high; rows take this width.
        ConnectionsList() { view.setSize (100, 0); }

        // This finds a row by its height. The heights 8 and 30 differ, so each connection's row is
        // unique; an empty rectangle is returned when no row matches.
        Rect rowOf (const SizedConnection& c)
        {
            for (auto* child : view.getChildren())
                if (child->getHeight() == c.height)
                    return child->getBounds();
            return {};
        }

        Source source;
        SizedConnection short_ { 8 }, tall { 30 };
        // Declared last, the list is built after its source and connections exist and destroyed
        // before them.
        ContextModulationConnectionsListGUI view { &source };
    };

    //==============================================================================
    TEST_F (ConnectionsList, withoutConnectionsHasNoRowsAndNoHeightAndStaysSo)
    {
        EXPECT_EQ (view.getNumChildComponents(), 0);
        EXPECT_EQ (view.getHeight(), 0);

        source.announce ({});
        EXPECT_EQ (view.getNumChildComponents(), 0);
        EXPECT_EQ (view.getBounds(), Rect (0, 0, 100, 0));
    }

    TEST_F (ConnectionsList, stacksOneRowPerConnectionCountingEachAsAtLeastHalfAUnit)
    {
        source.announce ({ &short_, &tall });
        ASSERT_EQ (view.getNumChildComponents(), 2);
        // The 8-pixel row is placed at its own height, so tall starts at y 8. The expected height,
        // however, counts the short row as unitSize / 2 plus tall's 30.
        EXPECT_EQ (view.getHeight(), TarnyLook::unitSize / 2 + 30);
        EXPECT_EQ (rowOf (short_), Rect (0, 0, 100, 8));
        EXPECT_EQ (rowOf (tall), Rect (0, 8, 100, 30));

        // Another order is another list: the rows follow it.
        source.announce ({ &tall, &short_ });
        EXPECT_EQ (rowOf (tall), Rect (0, 0, 100, 30));
        EXPECT_EQ (rowOf (short_), Rect (0, 30, 100, 8));

        source.announce ({});
        EXPECT_EQ (view.getNumChildComponents(), 0);
        EXPECT_EQ (view.getHeight(), 0);
    }

    TEST_F (ConnectionsList, aChangeMessageWithTheSameConnectionsRebuildsNothing)
    {
        source.announce ({ &short_, &tall });
        // A SafePointer reads null once its component is deleted. A non-null pointer after the
        // second announce, with each viewsMade still 1, shows that no row was rebuilt.
        juce::Component::SafePointer<juce::Component> first (view.getChildComponent (0));

        source.announce ({ &short_, &tall });
        EXPECT_EQ (short_.viewsMade, 1);
        EXPECT_EQ (tall.viewsMade, 1);
        EXPECT_NE (first.getComponent(), nullptr);
    }

    TEST_F (ConnectionsList, widthChangesStretchTheRows)
    {
        source.announce ({ &tall });
        // Only the width changes here; the row must follow it to 250 and keep its own height of
        // 30.
        view.setSize (250, view.getHeight());
        EXPECT_EQ (rowOf (tall), Rect (0, 0, 250, 30));
    }

    TEST (ContextModulationConnectionsListGUI, aPlainConnectionShowsItselfInOneUnitAndAGoneSourceLeavesTheList)
    {
        auto source = std::make_unique<Source>();
        // This connection keeps the base class's view, and the list gives it exactly one unitSize
        // of height.
        ModulationConnection plain (nullptr, nullptr, 0.25);
        ContextModulationConnectionsListGUI view (source.get());
        source->announce ({ &plain });
        EXPECT_EQ (view.getNumChildComponents(), 1);
        EXPECT_EQ (view.getHeight(), TarnyLook::unitSize);

        source.reset();
        // The source is already destroyed here. Calling the callback directly must leave the
        // existing row in place rather than clear the list.
        view.changeListenerCallback (nullptr);
        EXPECT_EQ (view.getNumChildComponents(), 1);
    }
}
