#pragma once

#include "toolkit/AudioItemCompLight.h"
#include "toolkit/MuteSoloButtons.h"
#include "toolkit/TarnwellDragAndDropTarget.h"

class AudioItem;

/** The row of an audio item: mute and solo buttons, the name, a delete button, drop zones
    "drop before" and "drop after", and a context menu ("remove", "duplicate", "insert
    new" before or after) that subclasses open. Dragging the row drags its item; a drop
    is the item's to take. A mute or solo click on a selected row passes the item's new
    state on to every selected item. Holds the item weakly and accepts a missing list; a
    row whose item is gone does nothing. */
class AudioItemComp : public AudioItemCompLight,
                      public TarnwellDragAndDropTarget
{
public:
    enum MenuIds
    {
        removeId = 1,
        duplicateId = 4,
        insertBeforeId = 5,
        insertAfterId = 6
    };

    explicit AudioItemComp (AudioItem* item);
    ~AudioItemComp() override;

    AudioItem* getAudioItem() const;

    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    /** Adds the menu entries with ids from firstId + 1; "remove" only when removable, and
        enabled only while the item is in a list. */
    virtual void addMenuItems (juce::PopupMenu& menu, int firstId);
    /** Acts on an id relative to the first id, inside a transaction of the history above
        the row; nothing without a history or an item. */
    virtual void handleMenuResult (int id);
    /** Shows the menu at the pointer (through AsyncMenu) and hands the choice, 0 when it is
        dismissed, to handleMenuResult. */
    void showContextMenu();

    /** The item's own answer. */
    bool isInterestedInVirtualDrag (TarnwellTreeItemDragAndDropComponent* holder) override;
    /** Gives the holder the history above the row and hands the drop to the item. */
    void virtualItemDropped (int x, int y, TarnwellTreeItemDragAndDropComponent* holder) override;

    MuteButton& getMuteButton() noexcept { return muteButton; }
    SoloButton& getSoloButton() noexcept { return soloButton; }
    DropZone& getDropBefore() noexcept { return dropBefore; }
    DropZone& getDropAfter() noexcept { return dropAfter; }

protected:
    MuteButton muteButton;
    SoloButton soloButton;
    DropZone dropBefore { "drop before", {} };
    DropZone dropAfter { "drop after", {} };

private:
    /** Passes the row's moves on to the item (its context-editor part follows the row into
        editors) for as long as the item exists: a row may outlive its item. */
    struct ItemFollower : juce::ComponentListener
    {
        explicit ItemFollower (AudioItemComp& r) : row (r) {}
        void componentMovedOrResized (juce::Component&, bool, bool) override;
        void componentVisibilityChanged (juce::Component&) override;
        void componentParentHierarchyChanged (juce::Component&) override;
        AudioItemComp& row;
    };

    juce::WeakReference<AudioItem> audioItem;
    ItemFollower itemFollower { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioItemComp)
};
