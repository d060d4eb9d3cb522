/*
 * Keeps the mute and solo flags, announcing each real change and saving them as "1" or "0"
 * attributes.
 */
#include "model/MuteSoloItem.h"

#include "model/Identifiers.h"

MuteSoloItem::~MuteSoloItem()
{
    // Clearing the master reference first makes weak references to this item read null while
    // destruction goes on.
    masterReference.clear();
}

void MuteSoloItem::setMuted (bool shouldBeMuted, int)
{
    if (muted == shouldBeMuted)
        return;
    muted = shouldBeMuted;
    sendChangeMessage();
}

void MuteSoloItem::setSoloed (bool shouldBeSoloed)
{
    if (soloed == shouldBeSoloed)
        return;
    soloed = shouldBeSoloed;
    sendChangeMessage();
}

void MuteSoloItem::writeXml (juce::XmlElement& element, int)
{
    element.setAttribute (ids::muted, muted ? "1" : "0");
    element.setAttribute (ids::soloed, soloed ? "1" : "0");
}

void MuteSoloItem::readXml (const juce::XmlElement& element, int, VEXOHistory*)
{
    // Reading through the setters sends change messages only for flags that actually differ.
    setSoloed (element.getBoolAttribute (ids::soloed, false));
    setMuted (element.getBoolAttribute (ids::muted, false));
}
