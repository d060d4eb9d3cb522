#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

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
