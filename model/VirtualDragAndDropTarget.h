#pragma once

class TarnwellTreeItemDragAndDropComponent;

/** An object that accepts items dragged inside the editor; the drag component carries what
    is dragged and the history of the drag. */
class VirtualDragAndDropTarget
{
public:
    virtual ~VirtualDragAndDropTarget() = default;

    virtual bool isInterestedInVirtualDrag (TarnwellTreeItemDragAndDropComponent* /*drag*/) { return false; }
    virtual void virtualItemDropped (int /*x*/, int /*y*/, TarnwellTreeItemDragAndDropComponent* /*drag*/) {}
};
