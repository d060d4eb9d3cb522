#include "toolkit/VEXOCommandTarget.h"

juce::ApplicationCommandTarget* VEXOCommandTarget::getNextCommandTarget()
{
    return findFirstTargetParentComponent();
}

void VEXOCommandTarget::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    commands.addArray (commandList);
}

void VEXOCommandTarget::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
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
