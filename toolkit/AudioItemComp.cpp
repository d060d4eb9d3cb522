#include "toolkit/AudioItemComp.h"

#include "model/AudioItem.h"
#include "model/AudioItemList.h"
#include "model/VEXOHistory.h"

AudioItemComp::AudioItemComp (AudioItem* item)
    : AudioItemCompLight (item), audioItem (item)
{
    for (auto* b : { &muteButton, &soloButton })
    {
        b->addListener (this);
        addAndMakeVisible (b);
    }
    if (item != nullptr)
        addComponentListener (item);
    changeListenerCallback (nullptr);
}

AudioItemComp::~AudioItemComp()
{
    if (auto* item = audioItem.get())
        removeComponentListener (item);
}

AudioItem* AudioItemComp::getAudioItem() const
{
    return audioItem.get();
}

void AudioItemComp::resized()
{
    const int w = getWidth(), h = getHeight();
    muteButton.setBounds (0, 0, h, h);
    soloButton.setBounds (h, 0, h, h);
    nameLabel.setBounds (2 * h, 0, juce::jmax (0, w - 3 * h), h);
    deleteButton.setBounds (juce::jmax (0, w - h), 0, h, h);
}

void AudioItemComp::buttonClicked (juce::Button* button)
{
    auto* item = audioItem.get();
    if (item == nullptr)
        return;

    if (button == &muteButton || button == &soloButton)
    {
        const bool mute = button == &muteButton;
        const bool state = button->getToggleState();
        if (mute)
            item->setMuted (state);
        else
            item->setSoloed (state);

        // A selected row passes its state on to every selected item.
        if (item->isSelected())
        {
            const auto selected = item->getList()->getSelection().getItemArray();
            for (int i = selected.size(); --i >= 0;)
                if (auto* other = dynamic_cast<AudioItem*> (selected.getUnchecked (i)))
                    mute ? other->setMuted (state) : other->setSoloed (state);
        }
        return;
    }
    AudioItemCompLight::buttonClicked (button);
}

void AudioItemComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (auto* item = audioItem.get())
    {
        muteButton.setToggleState (item->isMuted(), juce::dontSendNotification);
        soloButton.setToggleState (item->isSoloed(), juce::dontSendNotification);
    }
    AudioItemCompLight::changeListenerCallback (source);
}

void AudioItemComp::addMenuItems (juce::PopupMenu& menu, int firstId)
{
    auto* item = audioItem.get();
    if (item != nullptr && item->isRemovable())
        menu.addItem (firstId + removeId, "remove");
    menu.addItem (firstId + duplicateId, "duplicate");
    menu.addSectionHeader ("insert new");
    menu.addItem (firstId + insertBeforeId, "before");
    menu.addItem (firstId + insertAfterId, "after");
}

void AudioItemComp::handleMenuResult (int id)
{
    auto* item = audioItem.get();
    if (item == nullptr)
        return;

    switch (id)
    {
        case removeId:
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
                    const int index = item->getIndex() + (id == insertAfterId ? 1 : 0);
                    if (auto* fresh = list->addNewItem (history))
                        fresh->moveTo (list, index, nullptr);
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
    juce::Component::SafePointer<AudioItemComp> self (this);
    menu.showMenuAsync (juce::PopupMenu::Options(), [self] (int result)
    {
        if (auto* row = self.getComponent())
            row->handleMenuResult (result);
    });
}
