/*
 * Test helpers for the list model. RecordingItem logs each hook a move calls, so tests can check
 * which hooks fired and with what arguments; it can also set a caller's flag when it is destroyed
 * and can report itself as unremovable. OtherItem is a second item kind, and lists of OtherItems
 * refuse RecordingItems. namesIn renders a list as the joined names of its named items.
 */
#pragma once

#include "model/List.h"
#include "model/ListItem.h"
#include "model/OwnedList.h"
#include "model/SimpleNamableObject.h"
#include "model/TrashList.h"
#include "model/VEXOHistory.h"

#include <vector>

/** A list item that records the hooks a move calls and tells when it is deleted. */
class RecordingItem : public ListItem,
                      public SimpleNamableObject
{
public:
    explicit RecordingItem (const juce::String& name, bool* deletedFlag = nullptr)
        : deleted (deletedFlag)
    {
        SimpleNamableObject::setName (name, false);
    }

    ~RecordingItem() override
    {
        /* The flag is only ever set and never cleared, so one flag shared by several items reports
           that any of them was deleted. */
        if (deleted != nullptr)
            *deleted = true;
    }

    void listChanged (List* newList) override { listChangedTo.push_back (newList); }
    void movedToTrash (VEXOHistory* h) override { movedToTrashWith.push_back (h); }
    void willMoveToTrash (VEXOHistory*) override { ++willMoveToTrashCalls; }
    void willChangeList (List* newList, VEXOHistory*) override { willChangeListTo.push_back (newList); }
    bool isRemovable() const override { return removable; }

    /* The total of all hook calls recorded since the last forgetHooks; 0 means a move called no
       hook. */
    int hookCalls() const
    {
        return (int) (listChangedTo.size() + movedToTrashWith.size() + willChangeListTo.size())
               + willMoveToTrashCalls;
    }

    void forgetHooks()
    {
        listChangedTo.clear();
        movedToTrashWith.clear();
        willChangeListTo.clear();
        willMoveToTrashCalls = 0;
    }

    /* Returned by isRemovable; tests set it to false to keep an item in place through clear. */
    bool removable = true;
    std::vector<List*> listChangedTo;
    std::vector<VEXOHistory*> movedToTrashWith;
    std::vector<List*> willChangeListTo;
    int willMoveToTrashCalls = 0;

private:
    bool* deleted;
};

/** A different item kind, for lists that hold only RecordingItems. */
class OtherItem : public ListItem,
                  public SimpleNamableObject
{
public:
    explicit OtherItem (const juce::String& name) { SimpleNamableObject::setName (name, false); }
};

using RecordingList = OwnedList<RecordingItem>;

/** "abc": the names of the list's items in order ("" for an empty list). */
inline juce::String namesIn (const ListReadInterface& list)
{
    juce::String names;

    for (int i = 0; i < list.size(); ++i)
        if (auto* named = dynamic_cast<NamedObject*> (list.getItem (i)))
            names << named->getName();

    return names;
}
