/*
 * Makes a component a drop target: JUCE asks isInterestedInDragSource, then reports the drag
 * through itemDragEnter, itemDragMove, itemDragExit and itemDropped. A move picks the hover zone
 * among getZonesInUse, and paintDropZones draws from it. A drop gives the shared holder the undo
 * history found from the component before virtualItemDropped runs. The target listens to its
 * component so it can join a drag container once the component is placed.
 */
#include "toolkit/TarnwellDragAndDropTarget.h"

#include "model/TaggedItemHandler.h"
#include "model/TarnwellTreeItemDragAndDropComponent.h"
#include "model/VEXOHistory.h"
#include "toolkit/AudioDragAndDropContainer.h"
#include "toolkit/TarnyLook.h"

namespace
{
    const juce::String treeItemDescription ("tarnytreeitem");
    const juce::String pluginChainElementDescription ("pluginchainelement");

    juce::String descriptionOf (const juce::DragAndDropTarget::SourceDetails& details)
    {
        return details.description.toString();
    }
}

DropZone::DropZone (const juce::String& zoneName, juce::Rectangle<int> zoneArea)
    : name (zoneName), area (zoneArea)
{
}

DropZone::~DropZone()
{
    // Nulls every weak reference to the zone, so anyone holding one sees it gone.
    masterReference.clear();
}

//==============================================================================
TarnwellDragAndDropTarget::TarnwellDragAndDropTarget (juce::Component* component)
    : defaultZone (std::make_unique<DropZone> (juce::String(), component != nullptr ? component->getLocalBounds()
                                                                                      : juce::Rectangle<int>()))
{
    setOwnComponent (component);
    if (component != nullptr)
        component->addComponentListener (this);
}

TarnwellDragAndDropTarget::~TarnwellDragAndDropTarget()
{
    if (auto* component = getOwnComponent())
        component->removeComponentListener (this);
    // The hover zone can be the default zone, which is destroyed after this body runs, so it is
    // cleared first.
    setHoverZone (nullptr);
}

void TarnwellDragAndDropTarget::addDropZone (DropZone* zone)
{
    // Null and duplicate zones are ignored.
    if (zone != nullptr)
        zones.addIfNotAlreadyThere (zone);
}

void TarnwellDragAndDropTarget::removeDropZone (DropZone* zone)
{
    zones.removeAllInstancesOf (zone);
}

juce::Array<DropZone*> TarnwellDragAndDropTarget::getZonesInUse()
{
    if (! zones.isEmpty())
        return zones;

    if (auto* component = getOwnComponent())
        defaultZone->area = component->getLocalBounds();
    return { defaultZone.get() };
}

void TarnwellDragAndDropTarget::componentParentHierarchyChanged (juce::Component& component)
{
    // A target that already has a container keeps it.
    if (&component == getOwnComponent() && getContainer() == nullptr)
        setContainer (AudioDragAndDropContainer::findContainerFor (&component));
}

bool TarnwellDragAndDropTarget::isInterestedInVirtualDrag (TarnwellTreeItemDragAndDropComponent* holder)
{
    // The default interest needs the subclass to be a TaggedItemHandler too; any other target
    // wants no holder drag.
    auto* handler = dynamic_cast<TaggedItemHandler*> (this);
    return handler != nullptr && holder != nullptr && holder->hasItemAcceptedBy (handler);
}

bool TarnwellDragAndDropTarget::isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails& details)
{
    const auto text = descriptionOf (details);
    auto* holder = TarnwellTreeItemDragAndDropComponent::getInstance();

    // Unless the target is the holder's own component or the drag carries the holder's
    // description, only the two named descriptions count, and "tarnytreeitem" is wanted without
    // asking the holder.
    if (getOwnComponent() != holder && ! text.equalsIgnoreCase (TarnwellTreeItemDragAndDropComponent::sourceDescription))
        return (acceptsTreeItems() && text.equalsIgnoreCase (treeItemDescription))
            || (text.equalsIgnoreCase (pluginChainElementDescription) && acceptsPluginChainElements());

    return isInterestedInVirtualDrag (holder);
}

void TarnwellDragAndDropTarget::itemDragEnter (const juce::DragAndDropTarget::SourceDetails&)
{
    repaintOwnComponent();
}

void TarnwellDragAndDropTarget::itemDragMove (const juce::DragAndDropTarget::SourceDetails& details)
{
    const auto inUse = getZonesInUse();
    // From the last zone back, the first one under the pointer that is not already hovered becomes
    // the hover zone. Leaving every zone keeps the old one until exit, and nothing repaints while
    // it stays the same.
    for (int i = inUse.size(); --i >= 0;)
    {
        auto* zone = inUse.getUnchecked (i);
        if (! zone->area.contains (details.localPosition) || zone == getHoverZone())
            continue;

        setHoverZone (zone);
        repaintOwnComponent();
        return;
    }
}

void TarnwellDragAndDropTarget::itemDragExit (const juce::DragAndDropTarget::SourceDetails&)
{
    setHoverZone (nullptr);
    repaintOwnComponent();
}

void TarnwellDragAndDropTarget::itemDropped (const juce::DragAndDropTarget::SourceDetails& details)
{
    const auto text = descriptionOf (details);
    auto* holder = TarnwellTreeItemDragAndDropComponent::getInstance();
    // Taken before the drop so that a drop which deletes the component can be detected afterwards.
    const juce::Component::SafePointer<juce::Component> component (getOwnComponent());

    if (holder != nullptr)
        holder->setHistory (VEXOHistory::findHistory (component.getComponent()));

    // A "pluginchainelement" drop skips this and only clears flags and repaints.
    if (holder != nullptr
        && (text.equalsIgnoreCase (TarnwellTreeItemDragAndDropComponent::sourceDescription)
            || text.equalsIgnoreCase (treeItemDescription)))
    {
        virtualItemDropped (details.localPosition.x, details.localPosition.y, holder);

        // The drop may have taken the component (and this target with it) away.
        if (component == nullptr)
            return;
    }

    clearFlags();
    repaintOwnComponent();
}

void TarnwellDragAndDropTarget::paintDropZones (juce::Graphics& g)
{
    auto* component = getOwnComponent();
    if (! isDragActive() || component == nullptr)
        return;

    const auto inUse = getZonesInUse();
    for (int i = inUse.size(); --i >= 0;)
    {
        auto* zone = inUse.getUnchecked (i);
        // An unwanted drag lays the translucent veil once per zone, so with two zones it is laid
        // twice.
        if (! isInterestedInDrag())
        {
            g.setColour (TarnyLook::shadeColour);
            g.fillRect (component->getLocalBounds());
            continue;
        }

        // 0.666 alpha under the pointer, 0.333 elsewhere; the outline and name take the same
        // colour, the name in at most two lines.
        g.setColour (TarnyLook::accentColour.withAlpha (zone == getHoverZone() ? 0.666f : 0.333f));
        g.fillRect (zone->area);
        g.drawRect (zone->area.toFloat(), 1.0f);
        g.drawFittedText (zone->name, zone->area, juce::Justification::centred, 2, 0.0f);
    }
}
