#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The ids of the keyboard commands. Undo and redo are described by the editor from its
    history; the history buttons have commands of their own. */
namespace VEXOCommandIds
{
    enum : juce::CommandID
    {
        remove = 3,
        selectAll = 4,
        save = 5,
        saveAs = 6,
        newState = 7,
        open = 8,
        undo = 9,
        redo = 10,
        group = 11,
        quit = 12,
        preferences = 13,
        togglePlayback = 14,
        toggleFullScreen = 15
    };
}

/** Describes a command of the table (ids 3 to 8 and 11 to 15): short name, description,
    category, flags 0 and default key, Ctrl being the control key on every platform. Any
    other id leaves the info as it was. */
void fillCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& info);

/** Base of the views that handle keyboard commands: it lists the command ids a view
    handles and hands everything else on to the next command target up the component
    tree. */
class VEXOCommandTarget : public juce::ApplicationCommandTarget
{
public:
    VEXOCommandTarget() = default;
    ~VEXOCommandTarget() override = default;

    /** The first parent component that is a command target, when this target is a
        component itself; null otherwise. */
    juce::ApplicationCommandTarget* getNextCommandTarget() override;

    void getAllCommands (juce::Array<juce::CommandID>& commands) override;

    /** Filled by the next target, or marked inactive when there is none. */
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;

    /** The next target's perform; false when there is none. */
    bool performOnNextTarget (const InvocationInfo& info);

protected:
    juce::Array<juce::CommandID> commandList;   // filled by the deriving view's constructor
};
