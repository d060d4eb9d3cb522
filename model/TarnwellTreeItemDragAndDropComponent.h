#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class DraggableObject;
class TaggedItemBase;
class TaggedItemHandler;
class VEXOHistory;

/** Carries a drag inside the editor: the dragged objects (in the order they were added),
    the full paths of files dropped from outside, the modifier keys that started the drag
    and the undo history the drop should record into. The drag itself only carries the
    description "vexodndsource", which tells targets to look here.

    One drag runs at a time, so there is one of these per process. It is emptied when the
    next drag begins, not when one ends. The dragged objects are not owned and must outlive
    the drag. It is never shown: it paints the drag image, the icons of the dragged objects
    side by side. Message thread only. */
class TarnwellTreeItemDragAndDropComponent : public juce::Component,
                                             private juce::DeletedAtShutdown
{
public:
    ~TarnwellTreeItemDragAndDropComponent() override;

    /** The description of every drag the editor starts. */
    static const juce::String sourceDescription;

    /** The holder, made on first use; null while it is being made. */
    static TarnwellTreeItemDragAndDropComponent* getInstance();

    /** The holder emptied for the next drag (objects and file names; history and modifier
        keys stay until set again). */
    static TarnwellTreeItemDragAndDropComponent* beginNewDrag();

    /** What a drag source does on each of its mouse-drag events: once the pointer has moved
        from where it was pressed, the holder is emptied and carries the object with the
        undo history above the source and the event's modifier keys, and the drag starts
        (refused while one runs, so the holder keeps what the running drag carries). */
    static void dragFrom (juce::Component& source, DraggableObject& object, const juce::MouseEvent& event);

    /** Removes the dragged objects and file names. */
    void clearItems();

    void addItem (DraggableObject* object);
    void addFile (const juce::String& fullPath);

    const juce::Array<DraggableObject*>& getDraggedObjects() const noexcept { return dragged; }
    juce::StringArray getFileNames() const { return fileNames; }

    /** The history given to the drag, or null when none was or it is gone. */
    VEXOHistory* getHistory() const;
    void setHistory (VEXOHistory* history);

    juce::ModifierKeys getModifierKeys() const noexcept { return modifierKeys; }
    void setModifierKeys (juce::ModifierKeys keys) noexcept { modifierKeys = keys; }

    /** The dragged objects that are tagged items, the last dragged first. */
    juce::Array<TaggedItemBase*> getTaggedItems() const;

    /** True when one of the tagged items has this tag, ignoring case. */
    bool hasItemWithTag (const juce::String& tag) const;

    /** True when the handler accepts one of the tagged items. */
    bool hasItemAcceptedBy (TaggedItemHandler* handler) const;

    /** The file of the last dragged tagged item whose tag matches (ignoring case); the
        nonexistent file when none matches. */
    juce::File getItemFile (const juce::String& tag) const;

    /** That file parsed through the safe reader; null when no item matches or the file is
        not a readable XML document. */
    std::unique_ptr<juce::XmlElement> loadItemXml (const juce::String& tag) const;

    /** Starts the drag of what the holder carries from a mouse-drag handler of `source`,
        through the editor's drag container above it; false when there is no container or
        a drag already runs. */
    bool startDragging (juce::Component* source);

    /** The drag image: each dragged object's icon in a square of the holder's height, in
        the look's text colour; file names take room but draw nothing. */
    void paint (juce::Graphics& g) override;

private:
    TarnwellTreeItemDragAndDropComponent() = default;

    TaggedItemBase* findTaggedItem (const juce::String& tag) const;

    juce::CriticalSection lock;
    juce::ModifierKeys modifierKeys;
    juce::Array<DraggableObject*> dragged;
    juce::StringArray fileNames;
    juce::WeakReference<VEXOHistory> history;

    JUCE_DECLARE_NON_COPYABLE (TarnwellTreeItemDragAndDropComponent)
};
