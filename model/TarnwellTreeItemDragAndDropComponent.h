#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class DraggableObject;
class VEXOHistory;

/** Carries a drag of items inside the editor: what is being dragged (in the order the
    objects were added) and the undo history the drop should record into. One drag runs
    at a time, so there is one of these per process. Message thread only. */
class TarnwellTreeItemDragAndDropComponent : public juce::Component,
                                             private juce::DeletedAtShutdown
{
public:
    ~TarnwellTreeItemDragAndDropComponent() override;

    static TarnwellTreeItemDragAndDropComponent* getInstance();

    /** Starts carrying the objects (not owned; they must outlive the drag). */
    void startDrag (const juce::Array<DraggableObject*>& objects, VEXOHistory* history);
    /** Forgets the objects and the history. */
    void endDrag();

    const juce::Array<DraggableObject*>& getDraggedObjects() const noexcept { return dragged; }

    /** The history given to the drag in progress, or null. */
    VEXOHistory* getHistory() const;
    void setHistory (VEXOHistory* history);

    /** True when one of the dragged tagged items has this tag, ignoring case. */
    bool hasItemWithTag (const juce::String& tag) const;

    /** The file of the last dragged tagged item whose tag matches (ignoring case), parsed;
        null when none matches or the file is not a readable XML document. */
    std::unique_ptr<juce::XmlElement> loadItemXml (const juce::String& tag) const;

private:
    TarnwellTreeItemDragAndDropComponent() = default;

    juce::Array<DraggableObject*> dragged;
    juce::WeakReference<VEXOHistory> history;
};
