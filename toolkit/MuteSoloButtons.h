#pragma once

#include "toolkit/IconButton.h"

class MuteSoloItem;

/** What the mute and the solo button share: an icon button bound weakly to one item that
    follows the item's change messages (so a change made anywhere, undo and loading
    included, shows at once) and flips one of its flags on a click. The flag changes under
    the processing lock found above the button, and the button's listeners hear of the
    click inside the same lock. Only a release over the button is a click. Nothing is
    recorded for undo. Once the item is gone, clicks change nothing. */
class MuteSoloItemButton : public IconButton,
                           private juce::ChangeListener
{
public:
    ~MuteSoloItemButton() override;

    MuteSoloItem* getItem() const;

    void mouseUp (const juce::MouseEvent& event) override;

protected:
    MuteSoloItemButton (const juce::String& iconId, MuteSoloItem* item);

    /** Shows the item's present state; subclasses call it once they are constructed. */
    void refresh();

    void clicked() override;

private:
    virtual void flip (MuteSoloItem& item) = 0;
    virtual void show (MuteSoloItem& item) = 0;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    juce::WeakReference<MuteSoloItem> item;

    JUCE_DECLARE_NON_COPYABLE (MuteSoloItemButton)
};

/** The mute switch of an item, drawn with the "power" icon: lit (accent) while the item
    plays, white while it is muted, and under a half-transparent accent wash while it is
    soloed and muted at once. */
class MuteButton : public MuteSoloItemButton
{
public:
    explicit MuteButton (MuteSoloItem* item);

    void paintOverChildren (juce::Graphics& g) override;

private:
    void flip (MuteSoloItem& item) override;
    void show (MuteSoloItem& item) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MuteButton)
};

/** The solo switch of an item ("solo" icon): accent while the item is soloed. */
class SoloButton : public MuteSoloItemButton
{
public:
    explicit SoloButton (MuteSoloItem* item);

private:
    void flip (MuteSoloItem& item) override;
    void show (MuteSoloItem& item) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoloButton)
};
