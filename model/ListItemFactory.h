#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class ListItem;

/** Makes new items for a list's "add item" action. */
class ListItemFactory
{
public:
    virtual ~ListItemFactory() = default;

    /** A new item, or null. Lists pass null; a non-null element describes what to make. */
    virtual std::unique_ptr<ListItem> createListItem (const juce::XmlElement* element) = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (ListItemFactory)
};
