#pragma once

#include "toolkit/AudioDragAndDropTarget.h"

#include <memory>

/** A named part of a drop target (in the target component's coordinates), highlighted
    while a wanted drag is over the target; the zone under the pointer is highlighted
    more strongly, and its name is drawn inside it. */
class DropZone
{
public:
    DropZone (const juce::String& name, juce::Rectangle<int> area);
    ~DropZone();

    juce::String name;
    juce::Rectangle<int> area;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (DropZone)
    JUCE_DECLARE_NON_COPYABLE (DropZone)
};

/** The drop-target mix-in of the editor's components.

    Made with its component, it joins the editor's drag container as soon as the component
    is placed inside the editor. It answers JUCE's interest test from the drag's
    description and the holder's contents, follows which of its drop zones is under the
    pointer, paints the highlight (call `paintDropZones` from `paintOverChildren`) and
    hands a drop to `virtualItemDropped`, after giving the holder the undo history above
    the component.

    A subclass owns its zones, adds them with `addDropZone`, keeps their areas up to date,
    and decides what it wants (`isInterestedInVirtualDrag`) and what a drop does
    (`virtualItemDropped`). Without zones the whole component is one zone without a name.

    Descriptions, compared ignoring case: "vexodndsource" (every drag of the editor: look
    in the holder), "tarnytreeitem" (wanted when `acceptsTreeItems`; dropped like the
    former), "pluginchainelement" (wanted when `acceptsPluginChainElements`; a drop does
    nothing). Nothing else is wanted. Message thread only. */
class TarnwellDragAndDropTarget : public AudioDragAndDropTarget
{
public:
    explicit TarnwellDragAndDropTarget (juce::Component* ownComponent);
    ~TarnwellDragAndDropTarget() override;

    /** Adds a zone, which the caller keeps (remove it before deleting it). */
    void addDropZone (DropZone* zone);
    void removeDropZone (DropZone* zone);

    /** The highlight while a drag runs: a veil over the whole component when the drag is
        not wanted (once per zone), else each zone in the accent colour, stronger under the
        pointer, with its outline and name. Nothing while no drag runs. */
    void paintDropZones (juce::Graphics& g);

    //==============================================================================
    /** Joins the editor's container the first time the component is inside it, and again
        after a container has gone. */
    void componentParentHierarchyChanged (juce::Component& component) override;
    void componentMovedOrResized (juce::Component&, bool, bool) override {}

    /** Whether the holder's contents are wanted; by default, when this target is a tagged
        item handler that accepts one of the tagged items. */
    virtual bool isInterestedInVirtualDrag (TarnwellTreeItemDragAndDropComponent* holder);
    /** Whether drags described "tarnytreeitem" are wanted. */
    virtual bool acceptsTreeItems() { return true; }

    bool isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails& details) override;
    void itemDragEnter (const juce::DragAndDropTarget::SourceDetails& details) override;
    void itemDragMove (const juce::DragAndDropTarget::SourceDetails& details) override;
    void itemDragExit (const juce::DragAndDropTarget::SourceDetails& details) override;
    void itemDropped (const juce::DragAndDropTarget::SourceDetails& details) override;

    void virtualItemDropped (int, int, TarnwellTreeItemDragAndDropComponent*) override {}

protected:
    /** The zones, or the default zone over the whole component when there are none. */
    juce::Array<DropZone*> getZonesInUse();

private:
    juce::Array<DropZone*> zones;
    std::unique_ptr<DropZone> defaultZone;

    JUCE_DECLARE_NON_COPYABLE (TarnwellDragAndDropTarget)
};
