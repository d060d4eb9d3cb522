#pragma once

#include <juce_events/juce_events.h>

class AudioItem;
class VEXOHistory;

/** An object that follows an audio item (a row of a mixer view, say). The item tells it
    of list moves and, when destroyed, that it is gone. No client exists in this system. */
class AudioItemClient : public virtual juce::ChangeBroadcaster
{
public:
    ~AudioItemClient() override = default;

    /** The item moved (item set, no history) or is about to go into the trash (no item,
        the history of the move). */
    virtual void audioItemChanged (AudioItem* item, VEXOHistory* history) = 0;

    /** After the followed item has been destroyed. */
    virtual void audioItemGone() {}

    AudioItem* getAudioItem() const;

private:
    friend class AudioItem;
    /** Called by the item's destructor: drops the reference, tells, announces. */
    void itemDestroyed();

    juce::WeakReference<AudioItem> item;
};
