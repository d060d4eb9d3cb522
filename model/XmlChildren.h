#pragma once

#include <juce_core/juce_core.h>

/** Tag comparisons for stored documents that may have been written by hand or by older
    versions, where letter case is not to be trusted. JUCE's own getChildByName asserts on
    a case-only difference, so readers that must ignore case use these instead. */
namespace XmlChildren
{
    /** True when the element's tag equals `tag`, ignoring case. */
    bool tagMatches (const juce::XmlElement& element, const juce::String& tag);

    /** The first child of `parent` whose tag equals `tag` ignoring case, or null. */
    juce::XmlElement* findFirst (const juce::XmlElement& parent, const juce::String& tag);
}
