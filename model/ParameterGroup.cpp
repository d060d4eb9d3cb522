/*
 * Walks up from the component's parent to the first ParameterGroup; a null component or no match
 * yields one static default group.
 */
#include "model/ParameterGroup.h"

ParameterGroup* ParameterGroup::findParameterGroup (juce::Component* component)
{
    static ParameterGroup defaultGroup;

    for (auto* c = component != nullptr ? component->getParentComponent() : nullptr; c != nullptr;
         c = c->getParentComponent())
        if (auto* group = dynamic_cast<ParameterGroup*> (c))
            return group;

    return &defaultGroup;
}
