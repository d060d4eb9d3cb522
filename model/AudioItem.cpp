#include "model/AudioItem.h"

#include "model/AudioItemClient.h"
#include "model/AudioItemList.h"
#include "model/Identifiers.h"
#include "model/Preset.h"
#include "model/TarnwellTreeItemDragAndDropComponent.h"
#include "model/TrashList.h"
#include "model/VEXOHistory.h"

#include <utility>

AudioItem::AudioItem()
    : locked (std::make_unique<OnOffParameter> ("locked", false))
{
    locked->setIconName ("lock");
}

AudioItem::~AudioItem()
{
    for (int i = clients.size(); --i >= 0;)
        if (auto* c = clients.getUnchecked (i))
            c->itemDestroyed();
    clients.clear();
    audioItemList = nullptr;
    masterReference.clear();
    locked.reset();
}

//==============================================================================
void AudioItem::writeXml (juce::XmlElement& element, int mode)
{
    MuteSoloItem::writeXml (element, mode);
    element.setAttribute (ids::name, getName());
    element.setAttribute (ids::id, getIdText());
}

void AudioItem::readXml (const juce::XmlElement& element, int mode, VEXOHistory* history)
{
    MuteSoloItem::readXml (element, mode, history);
    if (element.hasAttribute (ids::name))
        setName (element.getStringAttribute (ids::name), false);
    if (element.hasAttribute (ids::id))
        setIdFromText (element.getStringAttribute (ids::id));   // a malformed id keeps ours
    sendChangeMessage();
}

//==============================================================================
void AudioItem::listChanged (List* newList)
{
    if (dynamic_cast<TrashList*> (newList) != nullptr)
    {
        // The move itself calls movedToTrash (which releases resources); releasing here as
        // well would release twice. A redo of a removal moves without willChangeList, so
        // the item leaves its context-editor scene here when it has not yet.
        inTrash = true;
        if (isRegistered())
            unregister();
        return;
    }

    // Undo brings items back out of the trash with a plain move that skips willChangeList,
    // so coming back is handled here, where every way out of the trash passes.
    const bool comingBack = std::exchange (inTrash, false);

    auto* itemList = dynamic_cast<AudioItemList*> (newList);
    audioItemList = itemList;
    audioItemListChanged (itemList);

    if (comingBack)
    {
        restoreRegistration();
        if (wasSelected && itemList != nullptr)
            itemList->getSelection().selectOnly (this);
    }
}

void AudioItem::willMoveToTrash (VEXOHistory* history)
{
    for (int i = clients.size(); --i >= 0;)
        clients.getUnchecked (i)->audioItemChanged (nullptr, history);
}

void AudioItem::movedToTrash (VEXOHistory*)
{
    releaseResources();
}

void AudioItem::audioItemListChanged (AudioItemList*)
{
    for (int i = clients.size(); --i >= 0;)
        clients.getUnchecked (i)->audioItemChanged (this, nullptr);
}

void AudioItem::willChangeList (List* newList, VEXOHistory*)
{
    // Going into the trash: remember the selection (the list forgets it on removal) and
    // leave the context-editor scene. Coming back out is handled by listChanged.
    if (dynamic_cast<TrashList*> (newList) != nullptr && dynamic_cast<TrashList*> (getList()) == nullptr)
    {
        wasSelected = isSelected();
        unregister();
    }
}

bool AudioItem::isRemovable() const
{
    return ! locked->isOn();
}

//==============================================================================
std::unique_ptr<Preset> AudioItem::createPreset (PresetListBase*, int mode)
{
    auto element = createXml();
    writeXml (*element, mode);
    return std::make_unique<Preset> (*element);
}

bool AudioItem::canHandle (TaggedItemBase* item)
{
    return item != nullptr && item->getTag().equalsIgnoreCase (getTypeName());
}

AudioItem* AudioItem::duplicate (AudioItemList* list, int index, VEXOHistory* history)
{
    if (list == nullptr)
        list = getAudioItemList();
    if (list == nullptr)
        return nullptr;

    juce::XmlElement element (getTagName());
    writeXml (element, XmlAble::preset);

    auto* copy = list->createItemFromXml (element, index, history);
    if (copy != nullptr)
    {
        copy->newId();
        copy->setName (getName() + " copy");
    }
    return copy;
}

bool AudioItem::isInterestedInVirtualDrag (TarnwellTreeItemDragAndDropComponent* drag)
{
    return drag != nullptr && drag->hasItemWithTag (getTagName());
}

void AudioItem::virtualItemDropped (int, int, TarnwellTreeItemDragAndDropComponent* drag)
{
    // Read the dropped item first: an item without a list, or a drop whose file does not
    // read, must not send this item into the trash with nothing in its place.
    // Without a history there is no trash to keep it in, so there is no replacing either.
    auto* itemList = getAudioItemList();
    auto* history = drag != nullptr ? drag->getHistory() : nullptr;
    if (itemList == nullptr || history == nullptr)
        return;
    auto dropped = drag->loadItemXml (getTagName());
    if (dropped == nullptr)
        return;

    history->beginNewTransaction ("replace " + getName());
    removeToTrash (history);
    itemList->createItemFromXml (*dropped, 0, history);
}

AudioItemList* AudioItem::getAudioItemList() const
{
    return dynamic_cast<AudioItemList*> (audioItemList.get());
}

void AudioItem::addClient (AudioItemClient* client)
{
    if (client != nullptr && ! clients.contains (client))
    {
        clients.add (client);
        client->item = this;
    }
}

void AudioItem::removeClient (AudioItemClient* client)
{
    clients.removeAllInstancesOf (client);
}

//==============================================================================
AudioItem* AudioItemClient::getAudioItem() const
{
    return item.get();
}

void AudioItemClient::itemDestroyed()
{
    item = nullptr;
    audioItemGone();
    sendChangeMessage();
}
