#pragma once

#include "model/LockSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ListItem;

/** The read side of a list that views use: items by index, size, position of an item and
    the selection (a change broadcaster of its own). Held through juce::WeakReference. */
class ListReadInterface : public virtual juce::ChangeBroadcaster,
                          public virtual LockSource
{
public:
    using Selection = juce::SelectedItemSet<ListItem*>;

    ~ListReadInterface() override = default;

    /** The item at the index; null outside 0 .. size - 1. */
    virtual ListItem* getItem (int index) const = 0;
    virtual int size() const = 0;

    virtual Selection& getSelection() { return selection; }

    /** The view that the item at the index makes; null when there is no item there. */
    virtual std::unique_ptr<juce::Component> createComponentForItem (int index);

    /** The item at size - 1; null for an empty list. */
    virtual ListItem* getLastItem() const { return getItem (size() - 1); }

    /** The item's position; -1 when the list does not hold it. */
    virtual int indexOf (const ListItem* item) const;

private:
    Selection selection;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ListReadInterface)
};
