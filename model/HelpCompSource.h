#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Something that can show help about itself as a component (the parameter control gives a
    row of its parameter). */
class HelpCompSource
{
public:
    /** A new component showing help for this source, owned by the caller. */
    virtual std::unique_ptr<juce::Component> createHelpComponent() = 0;

    virtual ~HelpCompSource() = default;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (HelpCompSource)
};
