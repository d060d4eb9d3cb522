/*
 * Shows one AudioItem as a row: mute and solo buttons, the base's name label and delete button,
 * two drop zones splitting the row into halves, and a context menu. The item is held weakly, so
 * each handler first checks that it still exists. Mouse drags start an item drag through the
 * shared holder. Drops and interest checks are forwarded to the item, with the history found above
 * this row. ItemFollower relays this row's move, visibility and parent changes to the item. Each
 * menu action runs inside its own history transaction.
 */
#include "toolkit/AudioItemComp.h"

#include "model/AsyncMenu.h"
#include "model/AudioItem.h"
#include "model/AudioItemList.h"
#include "model/TarnwellTreeItemDragAndDropComponent.h"
#include "model/VEXOHistory.h"
#include "toolkit/SVGIcon.h"

AudioItemComp::AudioItemComp (AudioItem* item)
    : AudioItemCompLight (item),
      TarnwellDragAndDropTarget (this),
      muteButton (item),
      soloButton (item),
      audioItem (item)
{
    for (auto* b : { static_cast<juce::Button*> (&muteButton), static_cast<juce::Button*> (&soloButton) })
    {
        // Both buttons report to buttonClicked here, which distinguishes them by address.
        b->addListener (this);
        addAndMakeVisible (b);
    }
    // itemFollower listens to this row itself, not to the item.
    addComponentListener (&itemFollower);
    addDropZone (&dropBefore);
    addDropZone (&dropAfter);
}

AudioItemComp::~AudioItemComp()
{
    // Zones and listeners are detached in the reverse order of attachment.
    removeDropZone (&dropAfter);
    removeDropZone (&dropBefore);
    removeComponentListener (&itemFollower);
    muteButton.removeListener (this);
    soloButton.removeListener (this);
}

AudioItem* AudioItemComp::getAudioItem() const
{
    return audioItem.get();
}

void AudioItemComp::ItemFollower::componentMovedOrResized (juce::Component& c, bool moved, bool resized)
{
    // The item receives the callback as a ComponentListener. If the item is gone, the event is
    // dropped.
    if (auto* item = row.audioItem.get())
        static_cast<juce::ComponentListener*> (item)->componentMovedOrResized (c, moved, resized);
}

void AudioItemComp::ItemFollower::componentVisibilityChanged (juce::Component& c)
{
    if (auto* item = row.audioItem.get())
        static_cast<juce::ComponentListener*> (item)->componentVisibilityChanged (c);
}

void AudioItemComp::ItemFollower::componentParentHierarchyChanged (juce::Component& c)
{
    if (auto* item = row.audioItem.get())
        static_cast<juce::ComponentListener*> (item)->componentParentHierarchyChanged (c);
}

//==============================================================================
void AudioItemComp::resized()
{
    const int w = getWidth(), h = getHeight();
    dropBefore.area = { 0, 0, w, h / 2 };
    // With h = 25, the before zone covers y 0 to 12 and the after zone covers y 12 to 25, so the
    // odd pixel goes to the after zone.
    dropAfter.area = { 0, h / 2, w, h - h / 2 };
    // Buttons are squares of side h. With w = 200 and h = 20: mute spans 0–20, solo 20–40, the
    // label 40–180 and delete 180–200.
    muteButton.setBounds (0, 0, h, h);
    soloButton.setBounds (h, 0, h, h);
    nameLabel.setBounds (2 * h, 0, w - 3 * h, h);
    deleteButton.setBounds (w - h, 0, juce::jmax (0, h), h);
}

void AudioItemComp::paint (juce::Graphics& g)
{
    // The selection highlight is painted only while the item exists.
    if (audioItem.get() != nullptr)
        paintSelection (g);
}

void AudioItemComp::paintOverChildren (juce::Graphics& g)
{
    // Drop zones are painted on top of the buttons and label so they stay visible during a drag.
    paintDropZones (g);
}

//==============================================================================
void AudioItemComp::mouseDrag (const juce::MouseEvent& e)
{
    // A drag that began on a slider inside the row is the slider's.
    if (auto* item = audioItem.get(); item != nullptr && ! beganOnSlider (e))
        TarnwellTreeItemDragAndDropComponent::dragFrom (*this, *item, e);
}

bool AudioItemComp::isInterestedInVirtualDrag (TarnwellTreeItemDragAndDropComponent* holder)
{
    auto* item = audioItem.get();
    // A row whose item is gone refuses every drag.
    return item != nullptr && item->isInterestedInVirtualDrag (holder);
}

void AudioItemComp::virtualItemDropped (int x, int y, TarnwellTreeItemDragAndDropComponent* holder)
{
    auto* item = audioItem.get();
    if (item == nullptr || holder == nullptr)
        return;
    // The holder's history is replaced with the one above this row, whatever the holder carried
    // in.
    holder->setHistory (VEXOHistory::findHistory (this));
    item->virtualItemDropped (x, y, holder);
}

//==============================================================================
void AudioItemComp::buttonClicked (juce::Button* button)
{
    auto* item = audioItem.get();
    if (item == nullptr)
        return;

    // Only mute and solo are handled here. Every other button, such as delete, goes to the base.
    if (button == &muteButton || button == &soloButton)
    {
        // The button has switched the item itself; a selected row passes the new state on
        // to every item selected with it.
        auto* selection = getSelection();
        // In an unselected row, only the row's own item changes.
        if (selection == nullptr || ! selection->isSelected (item))
            return;

        const bool mute = button == &muteButton;
        // Reads the state the button already applied. If mute was just turned on, every selected
        // AudioItem is set muted, including the clicked one again. Selected entries that are not
        // AudioItems are skipped.
        const bool state = mute ? item->isMuted() : item->isSoloed();
        // Takes a copy of the selection array and walks it from the end.
        const auto selected = selection->getItemArray();
        for (int i = selected.size(); --i >= 0;)
            if (auto* other = dynamic_cast<AudioItem*> (selected.getUnchecked (i)))
                mute ? other->setMuted (state) : other->setSoloed (state);
        return;
    }
    AudioItemCompLight::buttonClicked (button);
}

//==============================================================================
void AudioItemComp::addMenuItems (juce::PopupMenu& menu, int firstId)
{
    // Ids are offset by firstId. handleMenuResult compares against the bare ids, so a menu built
    // with a nonzero firstId needs the offset removed from its result first.
    auto add = [&menu, firstId] (int id, const juce::String& text, const juce::String& icon, bool enabled)
    {
        juce::PopupMenu::Item entry (text);
        entry.itemID = firstId + id;
        entry.isEnabled = enabled;
        entry.image = SVGIcon::createIconDrawable (icon, false);
        menu.addItem (std::move (entry));
    };

    auto* item = audioItem.get();
    // Remove is listed for any removable item but is enabled only when the item is in a list,
    // matching the check in handleMenuResult.
    const bool inList = item != nullptr && item->getList() != nullptr;
    if (item != nullptr && item->isRemovable())
        add (removeId, "remove", "delete", inList);
    add (duplicateId, "duplicate", "duplicate", true);
    menu.addSectionHeader ("insert new");
    add (insertBeforeId, "before", "top", true);
    add (insertAfterId, "after", "bottom", true);
}

void AudioItemComp::handleMenuResult (int id)
{
    auto* item = audioItem.get();
    if (item == nullptr)
        return;

    switch (id)
    {
        case removeId:
            // Only from a list: an item in none belongs to its maker, not to the trash.
            if (! item->isRemovable() || item->getList() == nullptr)
                break;
            // A null transaction means nothing is done.
            if (auto* history = VEXOHistory::beginTransactionFor ("remove " + item->getName(), this))
                item->removeToTrash (history);
            break;

        case duplicateId:
            if (auto* history = VEXOHistory::beginTransactionFor ("duplicate " + item->getName(), this))
                item->duplicate (item->getAudioItemList(), item->getIndex() + 1, history);
            break;

        case insertBeforeId:
        case insertAfterId:
            if (auto* list = item->getList())
                if (auto* history = VEXOHistory::beginTransactionFor ("insert item", this))
                {
                    // For an item at index 3, "before" inserts at 3 and pushes the item to 4,
                    // while "after" inserts at 4.
                    const int index = item->getIndex() + (id == insertAfterId ? 1 : 0);
                    // The move to its place is recorded as well, so that a redo puts the
                    // new item where the insert put it, not at the end of the list.
                    if (auto* fresh = list->addNewItem (history))
                        fresh->moveTo (list, index, history);
                }
            break;

        default:
            break;
    }
}

void AudioItemComp::showContextMenu()
{
    juce::PopupMenu menu;
    addMenuItems (menu, 0);
    // The menu answers later, and the row may be deleted by then; a result arriving for a deleted
    // row is ignored.
    juce::Component::SafePointer<AudioItemComp> self (this);
    AsyncMenu::showAtMouse (menu, [self] (int result)
    {
        if (auto* row = self.getComponent())
            row->handleMenuResult (result);
    });
}
