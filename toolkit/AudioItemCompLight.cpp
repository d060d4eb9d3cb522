#include "toolkit/AudioItemCompLight.h"

#include "model/List.h"
#include "model/ListItem.h"
#include "model/VEXOHistory.h"

AudioItemCompLight::AudioItemCompLight (ListItem* listItem)
    : nameLabel (listItem), item (listItem)
{
    if (listItem != nullptr)
    {
        listItem->addChangeListener (this);
        list = listItem->getList();
    }
    if (auto* l = list.get())
        l->getSelection().addChangeListener (this);

    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setWantsKeyboardFocus (false);
    nameLabel.addMouseListener (this, true);
    addAndMakeVisible (nameLabel);
    deleteButton.addListener (this);
    addAndMakeVisible (deleteButton);
}

AudioItemCompLight::~AudioItemCompLight()
{
    if (auto* i = item.get())
        i->removeChangeListener (this);
    if (auto* l = list.get())
        l->getSelection().removeChangeListener (this);
    nameLabel.removeMouseListener (this);
}

ListItem* AudioItemCompLight::getItem() const
{
    return item.get();
}

void AudioItemCompLight::mouseDown (const juce::MouseEvent& e)
{
    auto* i = item.get();
    auto* l = i != nullptr ? i->getList() : nullptr;
    if (l != nullptr)
        l->getSelection().addToSelectionBasedOnModifiers (i, e.mods);
}

void AudioItemCompLight::paint (juce::Graphics& g)
{
    auto* i = item.get();
    if (i == nullptr || ! i->isSelected())
        return;
    const bool anchor = i->getList()->getSelection().getItemArray().getLast() == i;
    g.setColour (findColour (juce::TextButton::buttonOnColourId).withAlpha (anchor ? 0.5f : 0.25f));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);
}

void AudioItemCompLight::resized()
{
    const int h = getHeight();
    nameLabel.setBounds (0, 0, juce::jmax (0, getWidth() - h), h);
    deleteButton.setBounds (juce::jmax (0, getWidth() - h), 0, h, h);
}

void AudioItemCompLight::buttonClicked (juce::Button* button)
{
    if (button != &deleteButton)
        return;
    if (auto* i = item.get())
        if (auto* history = VEXOHistory::beginTransactionFor ("remove", this))
            i->removeToTrash (history);
}
