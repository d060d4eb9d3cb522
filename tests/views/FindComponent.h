#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The component itself or the first of its descendants, depth first, whose component ID is
    `id`; null when there is none. */
inline juce::Component* findComponentWithID (juce::Component& c, const juce::String& id)
{
    if (c.getComponentID() == id)
        return &c;
    for (auto* child : c.getChildren())
        if (auto* found = findComponentWithID (*child, id))
            return found;
    return nullptr;
}
