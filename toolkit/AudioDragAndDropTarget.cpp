/*
 * Implements the drop-target side. setContainer keeps this target's container reference and the
 * container's target list in step. The container calls dragStarted and dragEnded to set and clear
 * the flags. Files dropped from outside are packed into a fresh holder and go through the same
 * virtualItemDropped as item drags.
 */
#include "toolkit/AudioDragAndDropTarget.h"

#include "model/TarnwellTreeItemDragAndDropComponent.h"
#include "model/VEXOHistory.h"
#include "toolkit/AudioDragAndDropContainer.h"
#include "toolkit/TarnwellDragAndDropTarget.h"

AudioDragAndDropTarget::AudioDragAndDropTarget() = default;

AudioDragAndDropTarget::~AudioDragAndDropTarget()
{
    // Removes this raw pointer from the container's list, so a later drag never calls a destroyed
    // target.
    setContainer (nullptr);
}

void AudioDragAndDropTarget::setContainer (AudioDragAndDropContainer* newContainer)
{
    // Rejoining the same container would drop the target and re-append it, which changes its place
    // in the order the container walks.
    if (newContainer == container.get())
        return;

    if (auto* old = container.get())
        old->removeTarget (this);

    container = newContainer;
    if (newContainer != nullptr)
        newContainer->addTarget (this);
}

AudioDragAndDropContainer* AudioDragAndDropTarget::getContainer() const
{
    return container.get();
}

DropZone* AudioDragAndDropTarget::getHoverZone() const
{
    return hoverZone.get();
}

void AudioDragAndDropTarget::setHoverZone (DropZone* zone)
{
    hoverZone = zone;
}

void AudioDragAndDropTarget::repaintOwnComponent()
{
    if (auto* component = ownComponent.get())
        component->repaint();
}

void AudioDragAndDropTarget::dragStarted (const juce::DragAndDropTarget::SourceDetails& details)
{
    dragActive = true;
    // Interest is asked once per drag and held until dragEnded, rather than on every hover.
    interested = isInterestedInDragSource (details);
    // Clears a zone left over from the previous drag.
    hoverZone = nullptr;
    repaintOwnComponent();
}

void AudioDragAndDropTarget::dragEnded()
{
    clearFlags();
    repaintOwnComponent();
}

bool AudioDragAndDropTarget::isInterestedInFileDrag (const juce::StringArray&)
{
    return true;
}

void AudioDragAndDropTarget::filesDropped (const juce::StringArray& files, int x, int y)
{
    auto* holder = TarnwellTreeItemDragAndDropComponent::beginNewDrag();
    // No holder means the drop is ignored.
    if (holder == nullptr)
        return;

    // Adds from last to first, so files {a, b, c} enter the holder as c, b, a.
    for (int i = files.size(); --i >= 0;)
        holder->addFile (files[i]);

    // The holder is shared by every instance in the process: a drop records into the
    // history of the instance it lands in, never into that of the last item drag.
    holder->setHistory (VEXOHistory::findHistory (ownComponent.get()));
    // x and y arrive from JUCE in this target's coordinates.
    virtualItemDropped (x, y, holder);
}
