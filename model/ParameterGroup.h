#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A view that holds parameter controls and tells them whether to show value readouts. */
class ParameterGroup
{
public:
    virtual ~ParameterGroup() = default;

    virtual bool isShowingReadouts() { return false; }

    /** The nearest ancestor of the component (its parent first, not the component itself)
        that is a ParameterGroup; else a shared default group that shows no readouts.
        Never null. */
    static ParameterGroup* findParameterGroup (juce::Component* component);
};
