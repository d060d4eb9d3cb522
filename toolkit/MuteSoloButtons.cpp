/*
 * Buttons that show and flip one MuteSoloItem's flag: the mute button with the "power" icon, on
 * while the item is not muted, and the solo button, on while it is soloed. The base listens to the
 * item's change messages and calls the subclass's show to set the toggle state. Clicks go to the
 * subclass's flip while the process lock found for the button is held. Once item.get() gives null,
 * refresh and clicks do nothing.
 */
#include "toolkit/MuteSoloButtons.h"

#include "model/LockSource.h"
#include "model/MuteSoloItem.h"
#include "toolkit/TarnyLook.h"

MuteSoloItemButton::MuteSoloItemButton (const juce::String& iconId, MuteSoloItem* i)
    : IconButton (iconId), item (i)
{
    if (i != nullptr)
        i->addChangeListener (this);
}

MuteSoloItemButton::~MuteSoloItemButton()
{
    if (auto* i = item.get())
        i->removeChangeListener (this);
}

MuteSoloItem* MuteSoloItemButton::getItem() const
{
    return item.get();
}

void MuteSoloItemButton::refresh()
{
    if (auto* i = item.get())
    {
        show (*i);
        repaint();
    }
}

void MuteSoloItemButton::mouseUp (const juce::MouseEvent& event)
{
    // Button::mouseUp is what fires clicked, so the flip and the listeners' reactions all run
    // under the lock.
    const juce::ScopedLock processing (LockSource::findProcessLock (this));
    juce::Button::mouseUp (event);
}

void MuteSoloItemButton::clicked()
{
    // Clicks from the keyboard arrive here without passing mouseUp; the lock is re-entrant.
    if (auto* i = item.get())
    {
        const juce::ScopedLock processing (LockSource::findProcessLock (this));
        flip (*i);
    }
}

void MuteSoloItemButton::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* i = item.get();
    // Only the item's own broadcasts trigger a refresh.
    if (i != nullptr && source == static_cast<juce::ChangeBroadcaster*> (i))
        refresh();
}

//==============================================================================
MuteButton::MuteButton (MuteSoloItem* i) : MuteSoloItemButton ("power", i)
{
    // Each subclass refreshes in its own constructor, because the base constructor cannot reach
    // the subclass's show.
    refresh();
}

void MuteButton::flip (MuteSoloItem& i)
{
    i.setMuted (! i.isMuted());
}

void MuteButton::show (MuteSoloItem& i)
{
    setToggleStateAndRefresh (! i.isMuted());
}

void MuteButton::paintOverChildren (juce::Graphics& g)
{
    // A muted item that is also soloed gets a half-transparent accent wash over the button.
    if (auto* i = getItem(); i != nullptr && i->isSoloed() && i->isMuted())
        g.fillAll (TarnyLook::accentColour.withAlpha (0.5f));
    MuteSoloItemButton::paintOverChildren (g);
}

//==============================================================================
SoloButton::SoloButton (MuteSoloItem* i) : MuteSoloItemButton ("solo", i)
{
    refresh();
}

void SoloButton::flip (MuteSoloItem& i)
{
    i.setSoloed (! i.isSoloed());
}

void SoloButton::show (MuteSoloItem& i)
{
    setToggleStateAndRefresh (i.isSoloed());
}
