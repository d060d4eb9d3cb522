#include "views/MultiFXEditorII.h"

#include "dsp/MultiFXChainElement.h"
#include "model/Preset.h"
#include "model/PresetList.h"

MultiFXEditorII::MultiFXEditorII (MultiFXChainElement& e, std::unique_ptr<juce::Component> customEditor)
    : element (&e)
{
    presetList = e.getElementPresetList();
    editor = customEditor != nullptr ? std::move (customEditor) : e.createDefaultEditor (nullptr);

    settingsButton.setClickingTogglesState (false);
    settingsButton.onClick = [this] {
        if (auto* el = element.get())
            el->toggleSettingsVisible();
    };
    addAndMakeVisible (settingsButton);
    addAndMakeVisible (*editor);
    addChildComponent (settingsPanel);
    e.addChangeListener (this);
    showSettings();
    setSize (juce::jmax (300, editor->getWidth()), 24 + juce::jmax (100, editor->getHeight()));
}

MultiFXEditorII::~MultiFXEditorII()
{
    if (auto* e = element.get())
        e->removeChangeListener (this);
}

PresetListBase* MultiFXEditorII::getPresetList() const
{
    return presetList.get();
}

void MultiFXEditorII::showSettings()
{
    auto* e = element.get();
    const bool visible = e != nullptr && e->isSettingsVisible();
    settingsButton.setToggleState (visible, juce::dontSendNotification);
    if (visible && settingsPanel.isEmpty())
        e->addPropertiesTo (settingsPanel);
    settingsPanel.setVisible (visible);
    editor->setVisible (! visible);
    resized();
}

void MultiFXEditorII::resized()
{
    auto area = getLocalBounds();
    settingsButton.setBounds (area.removeFromTop (24).removeFromRight (80));
    editor->setBounds (area);
    settingsPanel.setBounds (area);
}

void MultiFXEditorII::changeListenerCallback (juce::ChangeBroadcaster*)
{
    showSettings();
}
