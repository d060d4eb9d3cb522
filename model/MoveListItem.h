#pragma once

#include <juce_data_structures/juce_data_structures.h>

class List;
class ListItem;
class VEXOHistory;

/** One undoable move of an item between lists (or within one). It holds item and lists
    weakly, so it outlives them harmlessly: a step whose item, or whose destination list,
    no longer exists fails and moves nothing. An item that had no list is recorded as coming
    from the end of the history's trash. */
class MoveListItem : public juce::UndoableAction
{
public:
    MoveListItem (ListItem& item, List* to, VEXOHistory& history, int toIndex);
    ~MoveListItem() override;

    /** Moves the item to the target list and index. */
    bool perform() override;

    /** Moves the item back to the list and index it had. */
    bool undo() override;

    int getSizeInUnits() override { return 10; }

private:
    static bool moveItem (ListItem* item, List* list, bool listWasGiven, int index);

    int fromIndex = -1; // -1 = append
    int toIndex = -1;   // -1 = append
    juce::WeakReference<ListItem> item;
    juce::WeakReference<List> from;
    juce::WeakReference<List> to;
    bool hadTarget = false;
};
