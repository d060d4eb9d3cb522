#include "model/AsyncMenu.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
    TEST (AsyncMenu, AnInstalledStandInAnswersAndRecordsTheTopLevelItems)
    {
        AsyncMenu::ScopedChoice choice (0);
        std::optional<int> reply;

        juce::PopupMenu sub;
        sub.addItem (9, "inner");
        juce::PopupMenu menu;
        menu.addItem (3, "first");
        menu.addItem (4, "greyed", false);
        menu.addSubMenu ("more", sub);
        AsyncMenu::showAtMouse (menu, [&] (int result) { reply = result; });

        ASSERT_TRUE (reply.has_value());
        EXPECT_EQ (*reply, 0);
        ASSERT_EQ (choice.menus.size(), 1u);
        const std::vector<AsyncMenu::Item> expected { { "first", 3, true }, { "greyed", 4, false }, { "more", 0, true } };
        EXPECT_EQ (choice.menus[0], expected);

        choice.setResult (3);
        AsyncMenu::show (menu, juce::PopupMenu::Options(), [&] (int result) { reply = result; });
        EXPECT_EQ (*reply, 3);
        EXPECT_EQ (choice.menus.size(), 2u);
    }

    TEST (AsyncMenu, TheInnermostStandInAnswersAndThePopupMenuReturnsOnceAllAreGone)
    {
        ASSERT_EQ (AsyncMenu::getChooser(), nullptr);
        juce::PopupMenu menu;
        menu.addItem (1, "only");
        std::optional<int> reply;
        {
            AsyncMenu::ScopedChoice outer (1);
            {
                AsyncMenu::ScopedChoice inner (0);
                AsyncMenu::showAtMouse (menu, [&] (int result) { reply = result; });
                EXPECT_EQ (*reply, 0);
                EXPECT_TRUE (outer.menus.empty());
            }
            EXPECT_EQ (AsyncMenu::getChooser(), &outer);
            AsyncMenu::showAtMouse (menu, [&] (int result) { reply = result; });
            EXPECT_EQ (*reply, 1);
        }
        EXPECT_EQ (AsyncMenu::getChooser(), nullptr);
    }

    // The popup menu holds back the click that closes it by staying modal a little longer
    // than its window; a menu with nothing to show opens no window and answers nothing,
    // and must leave nothing modal, or the editor would take no more clicks.
    TEST (AsyncMenu, AnEmptyMenuLeavesNothingModal)
    {
        ASSERT_EQ (AsyncMenu::getChooser(), nullptr);
        bool answered = false;
        AsyncMenu::show (juce::PopupMenu(), juce::PopupMenu::Options(), [&] (int) { answered = true; });
        EXPECT_FALSE (answered);
        EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
    }
}
