#pragma once

#include "toolkit/AudioItemCompLight.h"

class AudioItem;

/** The row of an audio item: mute and solo buttons, the name, a delete button, and a
    context menu with "remove", "duplicate" and "insert new" before or after. Holds the
    item weakly and accepts a missing list. */
class AudioItemComp : public AudioItemCompLight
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

    void resized() override;
    void buttonClicked (juce::Button*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** Adds the menu entries with ids from firstId + 1; "remove" only when removable. */
    virtual void addMenuItems (juce::PopupMenu& menu, int firstId);
    /** Acts on an id relative to the first id, inside a transaction of the history above
        the row; nothing without a history or an item. */
    virtual void handleMenuResult (int id);
    /** Shows the menu at the pointer (asynchronously) and handles the choice. */
    void showContextMenu();

    juce::ToggleButton& getMuteButton() noexcept { return muteButton; }
    juce::ToggleButton& getSoloButton() noexcept { return soloButton; }

private:
    juce::WeakReference<AudioItem> audioItem;
    juce::ToggleButton muteButton { "M" }, soloButton { "S" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioItemComp)
};
