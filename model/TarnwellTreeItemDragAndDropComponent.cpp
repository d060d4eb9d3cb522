/*
 * Implements the process-wide drag holder. getInstance makes it lazily under a global lock,
 * beginNewDrag empties it, and dragFrom fills it with one object, the source's undo history and
 * the modifier keys before starting the drag. Drop targets then query it through getTaggedItems
 * and the tag lookups built on it, which search from the last added object backwards.
 */
#include "model/TarnwellTreeItemDragAndDropComponent.h"

#include "model/TaggedItemBase.h"
#include "model/TaggedItemHandler.h"
#include "model/VEXOHistory.h"
#include "model/XmlReading.h"

const juce::String TarnwellTreeItemDragAndDropComponent::sourceDescription ("vexodndsource");

namespace
{
    // Guards instance and creating; the destructor takes it too, so a holder being destroyed
    // cannot leave instance pointing at it.
    juce::CriticalSection creationLock;
    TarnwellTreeItemDragAndDropComponent* instance = nullptr;
    // True only during construction, so a call to getInstance from inside the constructor (the
    // lock is re-entrant) returns null instead of building a second holder.
    bool creating = false;
}

TarnwellTreeItemDragAndDropComponent::~TarnwellTreeItemDragAndDropComponent()
{
    const juce::ScopedLock sl (creationLock);
    // Clears the pointer only when this object is the registered holder.
    if (instance == this)
        instance = nullptr;
}

TarnwellTreeItemDragAndDropComponent* TarnwellTreeItemDragAndDropComponent::getInstance()
{
    const juce::ScopedLock sl (creationLock);
    if (instance == nullptr && ! creating)
    {
        creating = true;
        instance = new TarnwellTreeItemDragAndDropComponent();
        creating = false;
    }
    return instance;
}

TarnwellTreeItemDragAndDropComponent* TarnwellTreeItemDragAndDropComponent::beginNewDrag()
{
    auto* holder = getInstance();
    if (holder != nullptr)
    {
        // Empties under the holder's own lock; the history and modifier keys are left as they
        // were.
        const juce::ScopedLock sl (holder->lock);
        holder->clearItems();
    }
    return holder;
}

void TarnwellTreeItemDragAndDropComponent::dragFrom (juce::Component& source, DraggableObject& object,
                                                     const juce::MouseEvent& event)
{
    // An event still at the press point (distance 0) starts nothing; the first event after the
    // pointer moves by even one pixel begins the drag.
    if (event.getDistanceFromDragStart() == 0)
        return;

    auto* holder = beginNewDrag();
    if (holder == nullptr)
        return;
    // findHistory starts at the source's parent, so a source that is itself a HistorySource does
    // not supply its own history.
    holder->setHistory (VEXOHistory::findHistory (&source));
    holder->addItem (&object);
    holder->setModifierKeys (event.mods);
    holder->startDragging (&source);
}

void TarnwellTreeItemDragAndDropComponent::clearItems()
{
    // Only the objects and file names go; the history and modifier keys persist until they are
    // overwritten.
    dragged.clear();
    fileNames.clear();
}

void TarnwellTreeItemDragAndDropComponent::addItem (DraggableObject* object)
{
    // Stores the raw pointer without taking ownership; adding the same object twice lists it
    // twice.
    dragged.add (object);
}

void TarnwellTreeItemDragAndDropComponent::addFile (const juce::String& fullPath)
{
    fileNames.add (fullPath);
}

VEXOHistory* TarnwellTreeItemDragAndDropComponent::getHistory() const
{
    return history.get();
}

void TarnwellTreeItemDragAndDropComponent::setHistory (VEXOHistory* h)
{
    // Held as a weak reference, so getHistory reads null once that history is destroyed.
    history = h;
}

juce::Array<TaggedItemBase*> TarnwellTreeItemDragAndDropComponent::getTaggedItems() const
{
    juce::Array<TaggedItemBase*> items;
    // Walks backwards so that the newest object comes first, and skips objects that are not tagged
    // items. Example: dragged A (tagged), B (untagged), C (tagged) yields C, A.
    for (int i = dragged.size(); --i >= 0;)
        if (auto* item = dynamic_cast<TaggedItemBase*> (dragged.getUnchecked (i)))
            items.add (item);
    return items;
}

bool TarnwellTreeItemDragAndDropComponent::hasItemWithTag (const juce::String& tag) const
{
    return findTaggedItem (tag) != nullptr;
}

bool TarnwellTreeItemDragAndDropComponent::hasItemAcceptedBy (TaggedItemHandler* handler) const
{
    // A null handler accepts nothing.
    if (handler == nullptr)
        return false;
    for (auto* item : getTaggedItems())
        if (handler->canHandle (item))
            return true;
    return false;
}

TaggedItemBase* TarnwellTreeItemDragAndDropComponent::findTaggedItem (const juce::String& tag) const
{
    // Because getTaggedItems lists the newest first, the last dragged item with a matching tag
    // wins; "Preset" matches "preset".
    for (auto* item : getTaggedItems())
        if (item->getTag().equalsIgnoreCase (tag))
            return item;
    return nullptr;
}

juce::File TarnwellTreeItemDragAndDropComponent::getItemFile (const juce::String& tag) const
{
    auto* item = findTaggedItem (tag);
    // No match gives a default-constructed File.
    return item != nullptr ? item->getFile() : juce::File();
}

std::unique_ptr<juce::XmlElement> TarnwellTreeItemDragAndDropComponent::loadItemXml (const juce::String& tag) const
{
    auto* item = findTaggedItem (tag);
    // When there is no match, this returns null without touching the file system.
    return item != nullptr ? XmlReading::parseFile (item->getFile()) : nullptr;
}
