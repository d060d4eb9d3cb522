#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class AudioDragAndDropContainer;
class DropZone;
class TarnwellTreeItemDragAndDropComponent;

/** A component that takes drops inside the editor, registered with the editor's drag
    container. The container sets the two flags at the start of every drag and clears
    them at its end, so that the target can show for the whole drag whether it wants what
    is dragged. Files dragged in from outside the program arrive through the same
    `virtualItemDropped` as item drags. Mix in `TarnwellDragAndDropTarget`, which builds
    the rest on this. Message thread only. */
class AudioDragAndDropTarget : public juce::DragAndDropTarget,
                               public juce::FileDragAndDropTarget,
                               public juce::ComponentListener
{
public:
    AudioDragAndDropTarget();
    /** Leaves the container. */
    ~AudioDragAndDropTarget() override;

    /** Leaves the current container (when it still exists) and joins the new one. */
    void setContainer (AudioDragAndDropContainer* container);
    AudioDragAndDropContainer* getContainer() const;

    /** The component that is the target; null when it is gone. */
    juce::Component* getOwnComponent() const { return ownComponent.get(); }

    /** Called by the container at the start of a drag: marks the drag active, keeps the
        interest answer, forgets the zone under the pointer and repaints. */
    void dragStarted (const juce::DragAndDropTarget::SourceDetails& details);
    /** Called by the container at the end of a drag: clears both flags and repaints. */
    void dragEnded();

    bool isDragActive() const noexcept { return dragActive; }
    bool isInterestedInDrag() const noexcept { return interested; }
    DropZone* getHoverZone() const;

    //==============================================================================
    /** The drag image stays visible over every target. */
    bool shouldDrawDragImageWhenOver() override { return true; }

    /** Any files by default. */
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray&, int, int) override {}
    /** Hands the files to `virtualItemDropped` in a new holder (the last dropped first),
        with the undo history above the component. */
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** Whether drags described "pluginchainelement" are wanted (a drop of one does nothing). */
    virtual bool acceptsPluginChainElements() { return true; }

    /** The drop: x, y in the own component; what was dropped and the history to record
        into are in the holder. */
    virtual void virtualItemDropped (int x, int y, TarnwellTreeItemDragAndDropComponent* holder) = 0;

protected:
    void setOwnComponent (juce::Component* component) { ownComponent = component; }
    void setHoverZone (DropZone* zone);
    void clearFlags() noexcept { dragActive = interested = false; }
    void repaintOwnComponent();

private:
    juce::WeakReference<juce::Component> ownComponent;
    juce::WeakReference<AudioDragAndDropContainer> container;
    juce::WeakReference<DropZone> hoverZone;
    bool dragActive = false;
    bool interested = false;

    JUCE_DECLARE_NON_COPYABLE (AudioDragAndDropTarget)
};
