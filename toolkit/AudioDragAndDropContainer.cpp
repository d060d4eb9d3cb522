/*
 * Implements the editor's drag container. startDragging records the description and source, then
 * hands the drag to JUCE, which calls dragOperationStarted, shouldDropFilesWhenDraggedExternally
 * when the pointer leaves the program, and dragOperationEnded. Targets register themselves through
 * addTarget and removeTarget. At the start of a drag each registered target receives dragStarted
 * with details rebuilt from the recorded description and source, and at the end it receives
 * dragEnded.
 */
#include "toolkit/AudioDragAndDropContainer.h"

#include "model/TarnwellTreeItemDragAndDropComponent.h"
#include "toolkit/AudioDragAndDropTarget.h"

AudioDragAndDropContainer::AudioDragAndDropContainer() = default;

AudioDragAndDropContainer::~AudioDragAndDropContainer()
{
    // Invalidates the weak references that targets hold. A target that outlives the container then
    // sees null and skips removeTarget instead of calling into a destroyed object.
    masterReference.clear();
}

AudioDragAndDropContainer* AudioDragAndDropContainer::findContainerFor (juce::Component* component)
{
    AudioDragAndDropContainer* outermost = nullptr;
    // Walks up to the root and overwrites on every match, so the highest container wins. For a
    // container nested inside the editor, the editor is returned. A null component returns null.
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (auto* container = dynamic_cast<AudioDragAndDropContainer*> (c))
            outermost = container;
    return outermost;
}

void AudioDragAndDropContainer::startDragging (const juce::String& newDescription, juce::Component* newSource,
                                               const juce::Image& image, const juce::Point<int>* imageOffset)
{
    // dragOperationStarted builds the details it sends to targets from these two fields, so they
    // are set before the base call starts the drag.
    description = newDescription;
    source = newSource;
    // The var carries the description as a string, which is what
    // shouldDropFilesWhenDraggedExternally tests. Passing false keeps the drag from reaching other
    // JUCE windows.
    juce::DragAndDropContainer::startDragging (juce::var (newDescription), newSource, juce::ScaledImage (image),
                                               false, imageOffset);
}

void AudioDragAndDropContainer::addTarget (AudioDragAndDropTarget* target)
{
    // Keeps each target at most once, so removeAllInstancesOf leaves none behind.
    targets.addIfNotAlreadyThere (target);
}

void AudioDragAndDropContainer::removeTarget (AudioDragAndDropTarget* target)
{
    targets.removeAllInstancesOf (target);
}

juce::Component* AudioDragAndDropContainer::getContainerComponent()
{
    // Yields null when the container is not mixed into a Component, and the cursor changes are
    // then skipped.
    return dynamic_cast<juce::Component*> (this);
}

bool AudioDragAndDropContainer::shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails& details,
                                                                      juce::StringArray& files, bool& canMoveFiles)
{
    // Only files dropped onto a target from outside ever travel in the holder: an item drag
    // that leaves the program exports nothing.
    if (details.description.isString()
        && details.description.toString().equalsIgnoreCase (TarnwellTreeItemDragAndDropComponent::sourceDescription))
    {
        if (auto* holder = TarnwellTreeItemDragAndDropComponent::getInstance())
        {
            files = holder->getFileNames();
            holder->clearItems();
            // A right-button drag lets the operating system move the files; otherwise they are
            // copied.
            canMoveFiles = holder->getModifierKeys().isRightButtonDown();
        }
    }
    return true;
}

void AudioDragAndDropContainer::dragOperationStarted (const juce::DragAndDropTarget::SourceDetails&)
{
    if (auto* component = getContainerComponent())
        component->setMouseCursor (juce::MouseCursor::DraggingHandCursor);

    // The details JUCE passes in are ignored. Targets get the recorded description and source with
    // a default position.
    const juce::DragAndDropTarget::SourceDetails details (juce::var (description), source.get(), {});
    // Iterates a copy, last registered first. Each entry is rechecked against the live list, so a
    // target removed by another target's callback is not called.
    const auto toTell = targets;
    for (int i = toTell.size(); --i >= 0;)
        if (targets.contains (toTell.getUnchecked (i)))
            toTell.getUnchecked (i)->dragStarted (details);
}

void AudioDragAndDropContainer::dragOperationEnded (const juce::DragAndDropTarget::SourceDetails&)
{
    if (auto* component = getContainerComponent())
        component->setMouseCursor (juce::MouseCursor::NormalCursor);

    const auto toTell = targets;
    for (int i = toTell.size(); --i >= 0;)
        if (targets.contains (toTell.getUnchecked (i)))
            toTell.getUnchecked (i)->dragEnded();
}
