#pragma once

#include "model/ListReadInterface.h"
#include "model/VirtualDragAndDropTarget.h"

class ListItemFactory;
class VEXOHistory;

/** A list that can change. Every change is a move of an item (ListItem::moveTo): with a
    history each move is one undoable step and removal moves items into the history's trash;
    without one the list changes at once and nothing is recorded. Items learn their list
    only through moveTo, so put items into lists that way. */
class List : public ListReadInterface,
             public virtual juce::ChangeBroadcaster,
             public virtual VirtualDragAndDropTarget
{
public:
    List();
    ~List() override;

    /** The list's own lock; nothing in the list takes it. */
    juce::CriticalSection& getLock() override { return lock; }

    /** Asks the item factory for a new item and moves it to the end; null without a factory
        or when it makes nothing. */
    virtual ListItem* addNewItem (VEXOHistory* history);

    /** Moves every item to the end of `target`, keeping their order; nothing for no target. */
    virtual void moveAllTo (List* target, VEXOHistory* history);

    /** Deselects everything, then, last to first, moves each removable item to the trash
        (with a history) or deletes it (without one). Non-removable items stay. */
    virtual void clear (VEXOHistory* history);

    /** Takes the item out without deleting it; ownership goes back to the caller. */
    virtual void removeItem (ListItem* item) = 0;

    /** Puts the item in at the index (negative appends) and takes ownership of it.
        Returns whether the list holds the item afterwards; a list that cannot hold items of
        that kind refuses and returns false, leaving ownership with the caller. */
    virtual bool insertItem (ListItem* item, int index) = 0;

    void setItemFactory (ListItemFactory* factory);
    ListItemFactory* getItemFactory() const;

    /** Listeners for an "add item" and a "clear list" button (undoable where the button
        finds a history above it). */
    juce::Button::Listener& getAddButtonListener();
    juce::Button::Listener& getClearButtonListener();

private:
    std::unique_ptr<juce::Button::Listener> addButtonListener;
    std::unique_ptr<juce::Button::Listener> clearButtonListener;
    juce::WeakReference<ListItemFactory> itemFactory;
    juce::CriticalSection lock;

    JUCE_DECLARE_WEAK_REFERENCEABLE (List)
};
