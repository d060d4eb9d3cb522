#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class VEXOFrame;

/** The state chunk of one plug-in instance: one XML element that the host keeps inside
    its project (JUCE wraps it in its binary form). Its tag is the product's name; it
    carries the editor size, "bypassed", "showHelp", "helpDelay", the key mappings, the
    preset list with its current preset, and the product's own contents.

    Reading restores the editor size, the help switches and power first, then the key
    mappings and the preset list (whose current preset brings the effect element back); it
    ends with an empty undo history and a change message. Processing is not suspended: the
    audio goes on with the present state until the new one takes over between two blocks. */
namespace PluginState
{
    /** A new state element for the frame's present state. */
    std::unique_ptr<juce::XmlElement> write (VEXOFrame& frame);

    /** Restores the frame from a state element. An element whose tag is not the product's
        name (another product's chunk) changes nothing and gives false. */
    bool read (VEXOFrame& frame, const juce::XmlElement& state);
}
