#pragma once

#include "model/OwnedList.h"

/** The trash of an undo history: items removed with undo lie here, owned by the trash,
    until the history is cleared or destroyed. Its type is what makes it the trash: moves
    recognise a trash list by its dynamic type. */
class TrashList : public OwnedList<ListItem>
{
public:
    TrashList() = default;
    ~TrashList() override = default;
};
