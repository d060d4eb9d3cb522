#pragma once

#include "model/List.h"

class AudioItem;

/** A list of audio items that can make new items from their stored elements (for
    duplicating and for replacing an item by a dropped one). The system builds no such
    list; the type fixes what an audio item asks of one. */
class AudioItemList : public virtual List
{
public:
    ~AudioItemList() override = default;

    /** Makes an item from the element and puts it in at the index (-1 appends), as an undo
        step when a history is given. Returns the item, or null when none could be made. */
    virtual AudioItem* createItemFromXml (const juce::XmlElement& element, int index, VEXOHistory* history) = 0;
};
