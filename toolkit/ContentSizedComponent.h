#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A container that stacks the components it owns in one column or one row and makes
    itself exactly as tall (column) or as wide (row) as they are together.

    Each item keeps its own extent along the stack, but never less than the look's size
    unit, and is stretched across the container. The item added last comes first: at the
    top of a column, at the left of a row. Whoever shows the container follows its size.
    Message thread only. */
class ContentSizedComponent : public juce::Component
{
public:
    static constexpr int column = 0;
    static constexpr int row = 1;

    /** `orientation` is `column` or `row`, and never changes. */
    explicit ContentSizedComponent (int orientation);
    ~ContentSizedComponent() override;

    /** Takes the item and shows it on top of the others; call updateSize after adding. */
    void addItem (juce::Component* item);
    /** Deletes every item, the last added first. */
    void clearItems();
    /** The item's index, or -1 when it is not an item. */
    int indexOfItem (juce::Component* item) const;

    int getNumItems() const noexcept { return items.size(); }
    juce::Component* getItem (int index) const noexcept { return items[index]; }
    int getOrientation() const noexcept { return orientation; }

    /** The extent the items need together: what updateSize gives the container. */
    int getContentExtent() const;

    /** Fits the container's extent to its items, or lays them out again when it fits. */
    void updateSize();

    void resized() override;
    /** An item that changes its own size makes the container follow. */
    void childBoundsChanged (juce::Component* child) override;

private:
    int extentOf (const juce::Component& item) const;

    const int orientation;
    juce::OwnedArray<juce::Component> items;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContentSizedComponent)
};
