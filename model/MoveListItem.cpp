#include "model/MoveListItem.h"

#include "model/List.h"
#include "model/ListItem.h"
#include "model/TrashList.h"
#include "model/VEXOHistory.h"

MoveListItem::MoveListItem (ListItem& i, List* target, VEXOHistory& history, int index)
    : toIndex (index), item (&i), to (target), hadTarget (target != nullptr)
{
    if (auto* current = i.getList())
    {
        from = current;
        fromIndex = i.getIndex();
    }
    else
    {
        from = history.getTrashList();
        fromIndex = -1;
    }
}

MoveListItem::~MoveListItem() = default;

bool MoveListItem::moveItem (ListItem* i, List* list, bool listWasGiven, int index)
{
    // A list that is gone (or was never given) is not a place to put the item: moving there
    // would leave it in no list, owned by nothing.
    if (i == nullptr || list == nullptr || ! listWasGiven)
        return false;

    return i->moveTo (list, index, nullptr);
}

bool MoveListItem::perform()
{
    return moveItem (item.get(), to.get(), hadTarget, toIndex);
}

bool MoveListItem::undo()
{
    return moveItem (item.get(), from.get(), true, fromIndex);
}
