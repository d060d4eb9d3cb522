/*
 * Default lookups built only on getItem and size: the view an item makes, and an item's position
 * found by a linear scan.
 */
#include "model/ListReadInterface.h"

#include "model/ListItem.h"

std::unique_ptr<juce::Component> ListReadInterface::createComponentForItem (int index)
{
    if (auto* item = getItem (index))
        return item->createComponent();

    return nullptr;
}

int ListReadInterface::indexOf (const ListItem* item) const
{
    if (item != nullptr)
        for (int i = 0; i < size(); ++i)
            if (getItem (i) == item)
                return i;

    return -1;
}
