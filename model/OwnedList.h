#pragma once

#include "model/List.h"
#include "model/ListItem.h"

/** A list that owns its items (of type T, a ListItem type) and serves as the model of a
    juce::ListBox. Destroying it deletes the items it still holds, last to first. Insert and
    remove send the list's change message even when they change nothing; an item taken out
    is also dropped from the selection, so the selection never points at an item that
    another list may delete. */
template <class T>
class OwnedList : public juce::ListBoxModel,
                  public virtual List
{
public:
    OwnedList() = default;
    ~OwnedList() override { items.clear (true); }

    /** Takes the item out without deleting it; ownership goes back to the caller. */
    virtual void remove (T* item)
    {
        const int i = items.indexOf (item);

        if (i >= 0)
        {
            items.remove (i, false);
            getSelection().deselect (item);
        }

        sendChangeMessage();
    }

    /** Puts the item in at the index (negative or past the end appends) unless it is null or
        already held, and takes ownership of it. */
    virtual void insert (T* item, int index)
    {
        if (item != nullptr && ! items.contains (item))
            items.insert (index, item);

        sendChangeMessage();
    }

    T* getItem (int index) const override { return items[index]; }
    int size() const override { return items.size(); }

    int indexOf (const ListItem* item) const override
    {
        for (int i = 0; i < items.size(); ++i)
            if (static_cast<const ListItem*> (items.getUnchecked (i)) == item)
                return i;

        return -1;
    }

    void removeItem (ListItem* item) override
    {
        const int i = indexOf (item);

        if (i >= 0)
            remove (items.getUnchecked (i));
        else
            sendChangeMessage();
    }

    bool insertItem (ListItem* item, int index) override
    {
        auto* typed = dynamic_cast<T*> (item);

        if (typed == nullptr)
            return false;

        insert (typed, index);
        return indexOf (item) >= 0;
    }

    /** Deletes every item, last to first, and releases the storage; sends no message. */
    void deleteAllItems()
    {
        if (getSelection().getNumSelected() > 0)
            getSelection().deselectAll();

        items.clear (true);
    }

    int getNumRows() override { return size(); }

    /** A selected row is red from edge to edge; every row has a black line along its bottom. */
    void paintListBoxItem (int /*row*/, juce::Graphics& g, int width, int height, bool selected) override
    {
        if (selected)
            g.fillAll (juce::Colours::red);

        g.setColour (juce::Colours::black);
        g.drawHorizontalLine (height - 1, 0.0f, (float) width);
    }

protected:
    juce::OwnedArray<T> items;
};
