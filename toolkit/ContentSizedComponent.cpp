/*
 * Stacks owned components and sizes itself to their total. addItem takes ownership, updateSize
 * sets the container's extent from getContentExtent, and resized lays the items out from the last
 * added to the first, each one at least the look's unit long.
 */
#include "toolkit/ContentSizedComponent.h"

#include "toolkit/TarnyLook.h"

ContentSizedComponent::ContentSizedComponent (int o) : orientation (o)
{
}

ContentSizedComponent::~ContentSizedComponent()
{
    clearItems();
}

void ContentSizedComponent::addItem (juce::Component* item)
{
    if (item == nullptr)
        return;
    items.add (item);
    addAndMakeVisible (item);
}

void ContentSizedComponent::clearItems()
{
    // A deleted item leaves the children by itself.
    for (int i = items.size(); --i >= 0;)
        items.remove (i, true);
    items.clear (true);
}

int ContentSizedComponent::indexOfItem (juce::Component* item) const
{
    for (int i = items.size(); --i >= 0;)
        if (items.getUnchecked (i) == item)
            return i;
    return -1;
}

int ContentSizedComponent::extentOf (const juce::Component& item) const
{
    return juce::jmax ((int) TarnyLook::unitSize, orientation == column ? item.getHeight() : item.getWidth());
}

int ContentSizedComponent::getContentExtent() const
{
    int total = 0;
    for (int i = items.size(); --i >= 0;)
        total += extentOf (*items.getUnchecked (i));
    return total;
}

void ContentSizedComponent::updateSize()
{
    const int total = getContentExtent();

    const int own = orientation == column ? getHeight() : getWidth();
    // When the extent already fits, setSize would change nothing and would not call resized, so
    // the layout is redone directly.
    if (own == total)
        resized();
    else if (orientation == row)
        setSize (total, getHeight());
    else if (orientation == column)
        setSize (getWidth(), total);
}

void ContentSizedComponent::resized()
{
    int pos = 0;
    for (int i = items.size(); --i >= 0;)
    {
        auto* item = items.getUnchecked (i);
        if (orientation == column)
            item->setBounds (0, pos, getWidth(), extentOf (*item));
        else
            item->setBounds (pos, 0, extentOf (*item), getHeight());
        pos += extentOf (*item);
    }
}

// An item that resizes itself changes the total, so the container refits.
void ContentSizedComponent::childBoundsChanged (juce::Component*)
{
    updateSize();
}
