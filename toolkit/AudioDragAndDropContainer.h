#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class AudioDragAndDropTarget;

/** The editor's drag container: it starts every drag inside the editor and keeps the drop
    targets that live in it, so that at the start of a drag each of them learns whether it
    is a candidate (and shows it for the whole drag), and at the end that it is over.

    Mix it into the editor window, which is the component the container needs: the drag
    image is shown inside it and only targets inside it receive drops. When the pointer
    leaves every window of the program it offers the holder's file names to the operating
    system. Files dragged from outside onto the editor's background are refused. Message
    thread only. */
class AudioDragAndDropContainer : public juce::DragAndDropContainer,
                                  public juce::FileDragAndDropTarget
{
public:
    AudioDragAndDropContainer();
    ~AudioDragAndDropContainer() override;

    /** The outermost container among the component and its parents, or null. */
    static AudioDragAndDropContainer* findContainerFor (juce::Component* component);

    /** Records the description and source, then starts JUCE's drag with the image centred
        on the pointer (or at the offset), kept inside this container. */
    void startDragging (const juce::String& description, juce::Component* source,
                        const juce::Image& image, const juce::Point<int>* imageOffset = nullptr);

    /** Appends the target unless it is present already. Targets call these themselves. */
    void addTarget (AudioDragAndDropTarget* target);
    void removeTarget (AudioDragAndDropTarget* target);
    const juce::Array<AudioDragAndDropTarget*>& getTargets() const noexcept { return targets; }

    /** The description of the drag started last. */
    const juce::String& getDragDescription() const noexcept { return description; }

    //==============================================================================
    bool shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails& details,
                                               juce::StringArray& files, bool& canMoveFiles) override;
    void dragOperationStarted (const juce::DragAndDropTarget::SourceDetails& details) override;
    void dragOperationEnded (const juce::DragAndDropTarget::SourceDetails& details) override;

    bool isInterestedInFileDrag (const juce::StringArray&) override { return false; }
    void filesDropped (const juce::StringArray&, int, int) override {}

private:
    juce::Component* getContainerComponent();

    juce::String description;
    juce::WeakReference<juce::Component> source;
    juce::Array<AudioDragAndDropTarget*> targets;

    JUCE_DECLARE_WEAK_REFERENCEABLE (AudioDragAndDropContainer)
    JUCE_DECLARE_NON_COPYABLE (AudioDragAndDropContainer)
};
