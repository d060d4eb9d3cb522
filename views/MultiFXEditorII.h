#pragma once

#include "toolkit/IconButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MultiFXChainElement;
class PresetListGUI;

/** The full editor of one effect element: a settings button and the element's own preset
    bar in the top row, and below them the element's custom editor or, without one, a grid
    of all its parameters (MultiFXEditor).

    The settings button asks the element to show or hide its settings; the flag lives in the
    element, so every editor of it agrees. While it is on, a dark backdrop and a property
    panel with the element's settings (its section and both oversampling settings) cover
    the grid. Every change message of the element refreshes the button and the panel. */
class MultiFXEditorII : public juce::Component,
                        public juce::Button::Listener,
                        public juce::ChangeListener
{
public:
    /** The dark cover between the grid and the settings panel. */
    class BackDrop : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override;
    };

    /** customEditor: the element's own editor, or null for the grid. */
    MultiFXEditorII (MultiFXChainElement* element, std::unique_ptr<juce::Component> customEditor);
    ~MultiFXEditorII() override;

    void resized() override;
    /** The settings button asks the element to flip its settings flag. */
    void buttonClicked (juce::Button* button) override;
    /** Shows or hides the settings to match the element's flag, refilling the panel. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    PresetListGUI& getPresetBar() noexcept { return *presetBar; }
    juce::Component& getElementEditor() noexcept { return *editor; }
    IconButton& getSettingsButton() noexcept { return *settingsButton; }
    BackDrop& getBackDrop() noexcept { return *backdrop; }
    juce::PropertyPanel& getSettingsPanel() noexcept { return *settingsPanel; }

private:
    juce::WeakReference<MultiFXChainElement> element;
    std::unique_ptr<PresetListGUI> presetBar;
    std::unique_ptr<juce::Component> editor;
    std::unique_ptr<BackDrop> backdrop;
    std::unique_ptr<IconButton> settingsButton;
    std::unique_ptr<juce::PropertyPanel> settingsPanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiFXEditorII)
};
