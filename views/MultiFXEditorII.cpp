/*
 * Combines an effect element's preset bar, a settings button, and either the element's own editor
 * or a parameter grid into one view. The settings flag lives in the element: a click only asks the
 * element to flip it, and the resulting change message shows or hides a dark backdrop and a
 * settings panel over the editor area. The panel is refilled from the element each time it is
 * shown.
 */
#include "views/MultiFXEditorII.h"

#include "dsp/MultiFXChainElement.h"
#include "model/Preset.h"
#include "model/PresetList.h"
#include "toolkit/TarnyLook.h"
#include "views/MultiFXEditor.h"
#include "views/PresetListGUI.h"

namespace
{
    constexpr float backDropAlpha = 0.8f;
}

void MultiFXEditorII::BackDrop::paint (juce::Graphics& g)
{
    g.fillAll (TarnyLook::darkColour);
}

MultiFXEditorII::MultiFXEditorII (MultiFXChainElement* e, std::unique_ptr<juce::Component> customEditor)
    : element (e)
{
    // A missing element still gets a preset bar, given a null list.
    presetBar = std::make_unique<PresetListGUI> (e != nullptr ? e->getElementPresetList() : nullptr);
    editor = customEditor != nullptr ? std::move (customEditor) : std::make_unique<MultiFXEditor> (e);
    addAndMakeVisible (*presetBar);
    addAndMakeVisible (*editor);

    settingsButton = std::make_unique<IconButton> ("gear");
    addAndMakeVisible (*settingsButton);
    settingsButton->addListener (this);

    backdrop = std::make_unique<BackDrop>();
    // The backdrop and the panel start hidden; changeListenerCallback alone decides when they
    // show.
    addChildComponent (*backdrop);
    // The backdrop is drawn see-through, so the grid stays faintly visible under the settings.
    backdrop->setAlpha (backDropAlpha);

    settingsPanel = std::make_unique<juce::PropertyPanel>();
    addChildComponent (*settingsPanel);

    if (e != nullptr)
        e->addChangeListener (this);
    // Syncs the button, backdrop and panel with the element's flag at creation, as no change
    // message has come yet.
    changeListenerCallback (nullptr);
}

MultiFXEditorII::~MultiFXEditorII()
{
    // Listening stops before the children are destroyed, so no change message can reach missing
    // components.
    if (auto* e = element.get())
        e->removeChangeListener (this);
    settingsPanel.reset();
    settingsButton.reset();
    backdrop.reset();
    editor.reset();
    presetBar.reset();
}

void MultiFXEditorII::resized()
{
    const int u = TarnyLook::unitSize;
    const int w = getWidth(), h = getHeight();
    settingsButton->setBounds (0, 0, u, u);
    // jmax keeps widths and heights from going negative when the view is smaller than one unit.
    presetBar->setBounds (u, 0, juce::jmax (0, w - u), u);
    editor->setBounds (0, u, w, juce::jmax (0, h - u));
    // The backdrop and the panel cover exactly the editor area, leaving the top row usable.
    backdrop->setBounds (editor->getBounds());
    settingsPanel->setBounds (editor->getBounds());
}

void MultiFXEditorII::buttonClicked (juce::Button* button)
{
    if (button == settingsButton.get())
        if (auto* e = element.get())
            e->toggleSettingsVisible();
}

void MultiFXEditorII::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Without its element the editor keeps the settings hidden: there is nothing to show.
    auto* e = element.get();
    const bool on = e != nullptr && e->isSettingsVisible();
    settingsButton->setToggleStateAndRefresh (on);
    backdrop->setVisible (on);
    settingsPanel->setVisible (on);

    if (on)
    {
        // Cleared first so that repeated change messages do not stack copies of the same
        // properties.
        settingsPanel->clear();
        e->addPropertiesTo (*settingsPanel);
        settingsPanel->toFront (true);
    }
}
