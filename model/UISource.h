#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** An object that makes its own view. */
class UISource : public virtual juce::ChangeBroadcaster
{
public:
    ~UISource() override = default;

    /** A new view of the object, owned by the caller; may be null. */
    virtual std::unique_ptr<juce::Component> createUI() = 0;
};
