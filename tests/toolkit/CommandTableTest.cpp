// The keyboard commands' table and the hand-over of commands up the component tree.
#include "toolkit/VEXOCommandTarget.h"

#include <gtest/gtest.h>

namespace
{
    // Modifier flags are plain ints so that a row can combine them, as save as does with ctrl |
    // shift.
    constexpr int ctrl = juce::ModifierKeys::ctrlModifier;
    constexpr int shift = juce::ModifierKeys::shiftModifier;

    // One expected row of the command table: the id looked up, the three text fields, and the
    // single default key with its modifiers.
    struct CommandCase
    {
        int id;
        const char* shortName;
        const char* description;
        const char* category;
        int keyCode;
        int modifiers;
    };

    struct CommandTable : ::testing::TestWithParam<CommandCase> {};

    // For every id in the table, fillCommandInfo must set all three texts, leave the flags at 0,
    // and give exactly one default key press.
    TEST_P (CommandTable, describesTheCommandWithItsDefaultKey)
    {
        const auto& c = GetParam();
        juce::ApplicationCommandInfo info (c.id);
        fillCommandInfo (c.id, info);

        EXPECT_EQ (info.shortName, c.shortName);
        EXPECT_EQ (info.description, c.description);
        EXPECT_EQ (info.categoryName, c.category);
        EXPECT_EQ (info.flags, 0);
        ASSERT_EQ (info.defaultKeypresses.size(), 1);
        // The key press is built with text character 0, so only the key code and the modifiers are
        // being compared.
        EXPECT_EQ (info.defaultKeypresses[0], juce::KeyPress (c.keyCode, juce::ModifierKeys (c.modifiers), 0));
    }

    // Ids 9 and 10 are left out of the table; they are checked by the outside-the-table suite
    // below.
    INSTANTIATE_TEST_SUITE_P (Commands, CommandTable, ::testing::Values (
        CommandCase { 3,  "remove",            "removes the currently selected items",                        "edit",      juce::KeyPress::deleteKey, 0 },
        CommandCase { 4,  "select all",        "selects all items in current editor",                         "edit",      'a', ctrl },
        CommandCase { 5,  "save",              "saves content of selected editor",                            "file",      's', ctrl },
        CommandCase { 6,  "save as",           "saves content of selected editor, always prompting for file", "file",      's', ctrl | shift },
        CommandCase { 7,  "new",               "blanks the currently selected editor",                        "file",      'n', ctrl },
        CommandCase { 8,  "open",              "loads content for selected editor from file",                 "file",      'o', ctrl },
        CommandCase { 11, "group",             "group selected items",                                        "edit",      'y', ctrl },
        CommandCase { 12, "quit",              "quit",                                                        "file",      'q', ctrl },
        CommandCase { 13, "preferences",       "edit preferences",                                            "file",      'p', ctrl },
        CommandCase { 14, "toggle playback",   "toggles play / pause",                                        "transport", juce::KeyPress::spaceKey, 0 },
        CommandCase { 15, "toggle fullscreen", "toggles fullscreen",                                          "view",      juce::KeyPress::F11Key, 0 }));

    class CommandIdsOutsideTheTable : public ::testing::TestWithParam<int> {};

    // An id the table does not know must leave every field as the caller set it, including flags
    // and default keys.
    TEST_P (CommandIdsOutsideTheTable, leaveTheInfoAsItWas)
    {
        juce::ApplicationCommandInfo info (GetParam());
        // A flag and text are filled in beforehand, so any reset or overwrite by fillCommandInfo
        // would show up.
        info.setInfo ("before", "kept", "mine", juce::ApplicationCommandInfo::hiddenFromKeyEditor);
        fillCommandInfo (GetParam(), info);

        EXPECT_EQ (info.shortName, "before");
        EXPECT_EQ (info.description, "kept");
        EXPECT_EQ (info.categoryName, "mine");
        EXPECT_EQ (info.flags, juce::ApplicationCommandInfo::hiddenFromKeyEditor);
        EXPECT_TRUE (info.defaultKeypresses.isEmpty());
    }

    // Ids below the table, in its gaps, just above it and far above it.
    INSTANTIATE_TEST_SUITE_P (Commands, CommandIdsOutsideTheTable, ::testing::Values (0, 2, 9, 10, 16, 200));

    //==============================================================================
    /** A view that handles one command itself and hands the others on. */
    struct TargetView : juce::Component, VEXOCommandTarget
    {
        // getAllCommands reports only this one id, because it is the only entry in commandList.
        explicit TargetView (juce::CommandID own) : ownCommand (own) { commandList.add (own); }

        bool perform (const InvocationInfo& info) override
        {
            // Any other command goes to the next target up, and that target's answer is returned
            // unchanged.
            if (info.commandID != ownCommand)
                return performOnNextTarget (info);
            ++performed;
            return true;
        }

        void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& result) override
        {
            // Only its own command is described from the table; the others go through the base
            // class, which asks the target above.
            if (id == ownCommand)
                fillCommandInfo (id, result);
            else
                VEXOCommandTarget::getCommandInfo (id, result);
        }

        juce::CommandID ownCommand;
        int performed = 0;
    };

    // A lone view has no target above it, so commands it does not handle must come back disabled
    // and unperformed.
    TEST (CommandTarget, withoutATargetAboveItOtherCommandsAreInactiveAndNotPerformed)
    {
        TargetView view (VEXOCommandIds::save);
        EXPECT_EQ (view.getNextCommandTarget(), nullptr);

        juce::Array<juce::CommandID> ids;
        view.getAllCommands (ids);
        EXPECT_EQ (ids, juce::Array<juce::CommandID> { VEXOCommandIds::save });

        juce::ApplicationCommandInfo info (VEXOCommandIds::open);
        view.getCommandInfo (VEXOCommandIds::open, info);
        // Only the isDisabled bit is tested, because the base class may also set other flags.
        EXPECT_TRUE ((info.flags & juce::ApplicationCommandInfo::isDisabled) != 0);

        // perform returns false for a command nobody handled, and true for the view's own command.
        EXPECT_FALSE (view.perform (juce::ApplicationCommandTarget::InvocationInfo (VEXOCommandIds::open)));
        EXPECT_TRUE (view.perform (juce::ApplicationCommandTarget::InvocationInfo (VEXOCommandIds::save)));
        EXPECT_EQ (view.performed, 1);
    }

    // The plain component in between is not a command target, so it is skipped on the way up.
    TEST (CommandTarget, handsCommandsItDoesNotHandleToTheNearestTargetAbove)
    {
        TargetView outer (VEXOCommandIds::open);
        juce::Component between;
        TargetView inner (VEXOCommandIds::save);
        outer.addAndMakeVisible (between);
        between.addAndMakeVisible (inner);

        EXPECT_EQ (inner.getNextCommandTarget(), &outer);

        juce::ApplicationCommandInfo info (VEXOCommandIds::open);
        // The inner view does not handle open. The lookup therefore reaches outer, which fills the
        // info from the table and leaves it enabled.
        inner.getCommandInfo (VEXOCommandIds::open, info);
        EXPECT_EQ (info.shortName, "open");
        EXPECT_EQ (info.flags & juce::ApplicationCommandInfo::isDisabled, 0);

        // The command runs on outer only, and the true result comes back through inner.
        EXPECT_TRUE (inner.perform (juce::ApplicationCommandTarget::InvocationInfo (VEXOCommandIds::open)));
        EXPECT_EQ (outer.performed, 1);
        EXPECT_EQ (inner.performed, 0);
    }
}
