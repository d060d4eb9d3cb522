/*
 * Describes the keyboard commands from a fixed table and provides a command target base that
 * forwards to its parent. fillCommandInfo looks an id up in the table and sets its name,
 * description, category and default key. VEXOCommandTarget reports the ids its deriving view put
 * into commandList. It passes info requests and performs on to the first command target among its
 * parent components.
 */
#include "toolkit/VEXOCommandTarget.h"

namespace
{
    // One row of the command table: the id, the texts for the command info, and the default key
    // code with its modifier flags.
    struct CommandEntry
    {
        juce::CommandID id;
        const char* shortName;
        const char* description;
        const char* category;
        int keyCode;
        int modifiers;
    };

    constexpr int ctrl = juce::ModifierKeys::ctrlModifier;

    // Undo and redo have no rows, so fillCommandInfo leaves their info unchanged.
    const CommandEntry commandTable[] = {
        { VEXOCommandIds::remove,           "remove",            "removes the currently selected items",                        "edit",      juce::KeyPress::deleteKey, 0 },
        { VEXOCommandIds::selectAll,        "select all",        "selects all items in current editor",                         "edit",      'a',                       ctrl },
        { VEXOCommandIds::save,             "save",              "saves content of selected editor",                            "file",      's',                       ctrl },
        { VEXOCommandIds::saveAs,           "save as",           "saves content of selected editor, always prompting for file", "file",      's',                       ctrl | juce::ModifierKeys::shiftModifier },
        { VEXOCommandIds::newState,         "new",               "blanks the currently selected editor",                        "file",      'n',                       ctrl },
        { VEXOCommandIds::open,             "open",              "loads content for selected editor from file",                 "file",      'o',                       ctrl },
        { VEXOCommandIds::group,            "group",             "group selected items",                                        "edit",      'y',                       ctrl },
        { VEXOCommandIds::quit,             "quit",              "quit",                                                        "file",      'q',                       ctrl },
        { VEXOCommandIds::preferences,      "preferences",       "edit preferences",                                            "file",      'p',                       ctrl },
        { VEXOCommandIds::togglePlayback,   "toggle playback",   "toggles play / pause",                                        "transport", juce::KeyPress::spaceKey,  0 },
        { VEXOCommandIds::toggleFullScreen, "toggle fullscreen", "toggles fullscreen",                                          "view",      juce::KeyPress::F11Key,    0 },
    };
}

void fillCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& info)
{
    for (const auto& entry : commandTable)
        if (entry.id == commandID)
        {
            // The first row with a matching id wins, and its flags are always 0.
            info.setInfo (entry.shortName, entry.description, entry.category, 0);
            info.addDefaultKeypress (entry.keyCode, juce::ModifierKeys (entry.modifiers));
            return;
        }
}

juce::ApplicationCommandTarget* VEXOCommandTarget::getNextCommandTarget()
{
    return findFirstTargetParentComponent();
}

void VEXOCommandTarget::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    // Appends to the given array, leaving what it already holds.
    commands.addArray (commandList);
}

void VEXOCommandTarget::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    // The table is not consulted here: the info comes only from the next target.
    if (auto* next = getNextCommandTarget())
        next->getCommandInfo (commandID, result);
    else
        result.setActive (false);
}

bool VEXOCommandTarget::performOnNextTarget (const InvocationInfo& info)
{
    if (auto* next = getNextCommandTarget())
        return next->perform (info);
    return false;
}
