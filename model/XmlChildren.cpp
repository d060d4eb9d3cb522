/*
 * Tag matching that ignores letter case, and a search of a parent's direct child elements, in
 * order, for the first one whose tag matches.
 */
#include "model/XmlChildren.h"

bool XmlChildren::tagMatches (const juce::XmlElement& element, const juce::String& tag)
{
    return element.getTagName().equalsIgnoreCase (tag);
}

juce::XmlElement* XmlChildren::findFirst (const juce::XmlElement& parent, const juce::String& tag)
{
    for (auto* child = parent.getFirstChildElement(); child != nullptr; child = child->getNextElement())
        if (tagMatches (*child, tag))
            return child;

    return nullptr;
}
