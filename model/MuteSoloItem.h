#pragma once

#include "model/XmlAble.h"

#include <juce_events/juce_events.h>

/** The mute and solo flags of an audio item, saved as "muted" and "soloed". The signal
    path of this system does not consult them. */
class MuteSoloItem : public virtual XmlAble,
                     public virtual juce::ChangeBroadcaster
{
public:
    MuteSoloItem() = default;
    ~MuteSoloItem() override;

    XMLABLE_CLASS ("MuteSoloItem")

    bool isMuted() const noexcept { return muted; }
    bool isSoloed() const noexcept { return soloed; }

    /** Stores the flag and sends a change message when it differs. */
    void setMuted (bool shouldBeMuted, int reserved = 0);
    /** Stores the flag and sends a change message when it differs. */
    void setSoloed (bool shouldBeSoloed);

    /** "muted" and "soloed" as "1" or "0". */
    void writeXml (juce::XmlElement& element, int mode) override;
    /** "soloed", then "muted"; a missing attribute reads as false. */
    void readXml (const juce::XmlElement& element, int mode, VEXOHistory* history) override;

private:
    bool muted = false;
    bool soloed = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MuteSoloItem)
};
