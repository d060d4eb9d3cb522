/*
 * moveTo routes every change of list. With a history it runs the trash and list-change hooks and
 * then performs a MoveListItem. Without one, moveWithoutHistory edits the lists directly and
 * restores the old position if the target refuses the item. The navigation helpers work from the
 * list's index of this item.
 */
#include "model/ListItem.h"

#include "model/List.h"
#include "model/MoveListItem.h"
#include "model/TrashList.h"
#include "model/VEXOHistory.h"

ListItem::~ListItem()
{
    list = nullptr;
}

void ListItem::removeToTrash (VEXOHistory* history)
{
    if (history != nullptr)
        moveTo (history->getTrashList(), -1, history);
}

List* ListItem::getList() const
{
    return list.get();
}

bool ListItem::moveTo (List* target, int index, VEXOHistory* history)
{
    if (history == nullptr)
        return moveWithoutHistory (target, index);

    if (target == nullptr)
        return false;

    // The trash hook runs before the list-change hook, and both run before the history performs
    // the move.
    if (dynamic_cast<TrashList*> (target) != nullptr)
        willMoveToTrash (history);

    if (getList() != target)
        willChangeList (target, history);

    return history->perform (new MoveListItem (*this, target, *history, index));
}

bool ListItem::moveWithoutHistory (List* target, int index)
{
    auto* current = getList();
    // A move is skipped only when the item already sits in the target at exactly `index`.
    // Appending with -1 to the same list still removes and reinserts the item, putting it at the
    // end.
    const bool needed = current != target
                        || (target != nullptr && target->indexOf (this) != index);

    if (needed)
    {
        // Remembered before removal so that a refused insert can put the item back at its old
        // position.
        const int oldIndex = current != nullptr ? current->indexOf (this) : -1;

        if (current != nullptr)
            current->removeItem (this);

        list = target;

        if (target != nullptr && ! target->insertItem (this, index))
        {
            // The target cannot hold this kind of item: put it back where it was.
            list = current;

            if (current != nullptr)
                current->insertItem (this, oldIndex);

            return false;
        }

        listChanged (target);
    }

    // This runs even when no move was needed, so an item already in a trash list gets movedToTrash
    // again.
    if (dynamic_cast<TrashList*> (target) != nullptr)
        movedToTrash (nullptr);

    return true;
}

int ListItem::getIndex() const
{
    if (auto* l = getList())
        return l->indexOf (this);

    return -1;
}

bool ListItem::isSelected() const
{
    if (auto* l = getList())
        return l->getSelection().isSelected (const_cast<ListItem*> (this));

    return false;
}

ListItem* ListItem::getPrevious() const
{
    auto* l = getList();

    if (l == nullptr || l->size() == 0)
        return nullptr;

    const int n = l->size();
    // Adding n - 1 instead of subtracting 1 keeps the sum non-negative: index 0 in a list of 3
    // gives (0 + 2) % 3 = 2, the last item.
    return l->getItem ((getIndex() + n - 1) % n);
}

ListItem* ListItem::getNext() const
{
    auto* l = getList();

    if (l == nullptr || l->size() == 0)
        return nullptr;

    const int n = l->size();
    return l->getItem ((getIndex() + 1) % n);
}

int ListItem::compareByIndex (ListItem* a, ListItem* b)
{
    return a->getIndex() - b->getIndex();
}
