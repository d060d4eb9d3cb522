// The element's list row with the real pointer: a click on the name selects the element
// and makes it the context editor, a right click opens the row's menu, the mute button
// mutes, and pressing and moving on the row starts a drag of the element.
#include "ScreenPointer.h"

#include "../MessagePump.h"
#include "../views/ElementRowSupport.h"

#include "model/AsyncMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

namespace
{
    struct ItemRowUnderXvfb : ::testing::Test, ElementRowStage
    {
        ItemRowUnderXvfb() : ElementRowStage ({ 20, 20, 300, 24 })
        {
            EXPECT_TRUE (ok);
            editor.addToDesktop (0);
            editor.setTopLeftPosition (100, 100);
            editor.setVisible (true);
        }

        ~ItemRowUnderXvfb() override
        {
            pointer.release();
            pointer.release (3);
            MessagePump::runUntil ([this] { return ! editor.isDragAndDropActive(); }, 3000);
            editor.removeFromDesktop();
            auto* holder = TarnwellTreeItemDragAndDropComponent::getInstance();
            holder->clearItems();
            holder->setHistory (nullptr);
        }

        void clickAt (juce::Component& c, juce::Point<int> local, int button = 1)
        {
            SCOPED_TRACE ("button " + std::to_string (button) + " on a " + typeid (c).name());
            ASSERT_TRUE (pointer.pointAt (c, local));
            pointer.press (button);
            ASSERT_TRUE (MessagePump::runUntil ([&] { return c.isMouseButtonDown (true); }, 10000));
            pointer.release (button);
            ASSERT_TRUE (MessagePump::runUntil ([&] { return ! c.isMouseButtonDown (true); }, 10000));
        }

        ScreenPointer pointer;
    };

    template <typename Condition>
    bool settles (Condition condition) { return MessagePump::runUntil (condition, 10000); }

    TEST_F (ItemRowUnderXvfb, theNameSelectsAndOpensTheMenuTheMuteButtonMutesAndTheRowDrags)
    {
        ASSERT_TRUE (pointer.isConnected());
        ASSERT_NE (row, nullptr);
        RowItem other ("other");
        editor.scene.addSource (&other);

        // A click on the name: the element is selected and is the context editor.
        auto& name = row->getNameLabel();
        clickAt (name, { 40, 12 });
        EXPECT_TRUE (element->isSelected());
        EXPECT_TRUE (settles ([&] { return editor.scene.isCurrent (element); }));

        // A right click on the name opens the row's menu.
        {
            AsyncMenu::ScopedChoice choice (0);
            clickAt (name, { 60, 12 }, 3);
            ASSERT_TRUE (settles ([&] { return choice.menus.size() == 1; }));
            ASSERT_FALSE (choice.menus[0].empty());
            EXPECT_EQ (choice.menus[0].front().id, 1001);
        }

        // The mute button, lit while the element plays, mutes it and goes white.
        auto& mute = row->getMuteButton();
        EXPECT_TRUE (mute.getToggleState());
        clickAt (mute, { 12, 12 });
        EXPECT_TRUE (element->isMuted());
        EXPECT_TRUE (settles ([&] { return ! mute.getToggleState(); }));
        EXPECT_FALSE (editor.history.canUndo());

        // A press on the row (where the inactive move buttons let it through) that moves
        // starts a drag of the element.
        ASSERT_TRUE (pointer.pointAt (*row, { 264, 6 }));
        pointer.press();
        ASSERT_TRUE (settles ([&] { return row->isMouseButtonDown (true); }));
        pointer.moveTo (row->localPointToGlobal (juce::Point<int> (268, 40)));
        ASSERT_TRUE (settles ([&] { return editor.isDragAndDropActive(); }));
        auto* holder = TarnwellTreeItemDragAndDropComponent::getInstance();
        ASSERT_EQ (holder->getDraggedObjects().size(), 1);
        EXPECT_EQ (holder->getDraggedObjects()[0], static_cast<DraggableObject*> (element));
        EXPECT_EQ (holder->getHistory(), &editor.history);
        pointer.release();
        EXPECT_TRUE (settles ([&] { return ! editor.isDragAndDropActive(); }));
        EXPECT_EQ (list.names(), juce::String ("clipper"));

        editor.scene.removeSource (&other);
    }
}
