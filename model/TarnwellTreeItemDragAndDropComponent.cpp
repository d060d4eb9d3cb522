#include "model/TarnwellTreeItemDragAndDropComponent.h"

#include "model/TaggedItemBase.h"
#include "model/VEXOHistory.h"
#include "model/XmlReading.h"

namespace
{
    TarnwellTreeItemDragAndDropComponent* instance = nullptr;
}

TarnwellTreeItemDragAndDropComponent::~TarnwellTreeItemDragAndDropComponent()
{
    if (instance == this)
        instance = nullptr;
}

TarnwellTreeItemDragAndDropComponent* TarnwellTreeItemDragAndDropComponent::getInstance()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (instance == nullptr)
        instance = new TarnwellTreeItemDragAndDropComponent();
    return instance;
}

void TarnwellTreeItemDragAndDropComponent::startDrag (const juce::Array<DraggableObject*>& objects, VEXOHistory* h)
{
    dragged = objects;
    history = h;
}

void TarnwellTreeItemDragAndDropComponent::endDrag()
{
    dragged.clear();
    history = nullptr;
}

VEXOHistory* TarnwellTreeItemDragAndDropComponent::getHistory() const
{
    return history.get();
}

void TarnwellTreeItemDragAndDropComponent::setHistory (VEXOHistory* h)
{
    history = h;
}

bool TarnwellTreeItemDragAndDropComponent::hasItemWithTag (const juce::String& tag) const
{
    for (auto* object : dragged)
        if (auto* item = dynamic_cast<TaggedItemBase*> (object))
            if (item->getTag().equalsIgnoreCase (tag))
                return true;
    return false;
}

std::unique_ptr<juce::XmlElement> TarnwellTreeItemDragAndDropComponent::loadItemXml (const juce::String& tag) const
{
    for (int i = dragged.size(); --i >= 0;)
        if (auto* item = dynamic_cast<TaggedItemBase*> (dragged.getUnchecked (i)))
            if (item->getTag().equalsIgnoreCase (tag))
                return XmlReading::parseFile (item->getFile());
    return nullptr;
}
