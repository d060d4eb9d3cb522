#pragma once

#include "model/NamableObject.h"
#include "model/Object.h"
#include "model/VirtualDragAndDropTarget.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class List;
class VEXOHistory;

/** An item of a List that knows the list holding it (weakly). Every change of lists is a
    move of an item through moveTo: with a history it is one undoable MoveListItem, and
    removing means moving into the history's trash; without one the lists change at once.
    The list that holds an item owns it; an item does not leave its list when destroyed. */
class ListItem : public virtual VirtualDragAndDropTarget,
                 public virtual juce::ChangeBroadcaster,
                 public virtual NamableObject,
                 public virtual Object
{
public:
    ListItem() = default;
    ~ListItem() override;

    /** After a move without history changed the item's list or position. */
    virtual void listChanged (List* /*newList*/) {}

    /** With a history, moves the item to the end of the history's trash; without, nothing. */
    virtual void removeToTrash (VEXOHistory* history);

    /** After every move without history into a trash list (called with null). */
    virtual void movedToTrash (VEXOHistory* /*history*/) {}

    /** Before an undoable move into a trash list. */
    virtual void willMoveToTrash (VEXOHistory* /*history*/) {}

    virtual bool isRemovable() const { return true; }

    /** A mouse release on one of the item's views. */
    virtual void mouseUp (const juce::MouseEvent& /*event*/) {}

    /** The item's view, owned by the caller; none by default. */
    virtual std::unique_ptr<juce::Component> createComponent() { return nullptr; }

    /** Before an undoable move that changes the item's list. */
    virtual void willChangeList (List* /*newList*/, VEXOHistory* /*history*/) {}

    /** The list holding the item; null when none does or it no longer exists. */
    virtual List* getList() const;

    /** Moves the item to `list` at `index` (-1 appends). With a history the move is one
        undoable step and the result is whether it was performed; a move to no list is
        refused then (use removeToTrash). Without a history a move to null takes the item
        out and hands ownership to the caller; the result is false only when the target list
        refused the item, which then stays where it was. */
    bool moveTo (List* list, int index, VEXOHistory* history);

    /** Position in the list; -1 without a list. */
    int getIndex() const;

    bool getStateFlag() const { return stateFlag; }

    /** True when the item has a list whose selection holds it. */
    bool isSelected() const;

    /** Neighbours in the list, wrapping around; null without a list. */
    ListItem* getPrevious() const;
    ListItem* getNext() const;

    /** a's index minus b's index (for sorting views of items). */
    static int compareByIndex (ListItem* a, ListItem* b);

private:
    bool moveWithoutHistory (List* list, int index);

    bool stateFlag = false;
    juce::WeakReference<List> list;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ListItem)
};
