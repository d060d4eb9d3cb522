#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MultiFXChainElement;
class PresetListBase;

/** The context editor of one effect element: a settings button, the element's editor
    (its custom editor when it has one, else its default editor), and the settings panel
    (the element's and its oversampler settings' rows), shown while the element's
    settings are visible. */
class MultiFXEditorII : public juce::Component,
                        public juce::ChangeListener
{
public:
    /** customEditor: the element's own editor, or null for the default one. */
    MultiFXEditorII (MultiFXChainElement& element, std::unique_ptr<juce::Component> customEditor);
    ~MultiFXEditorII() override;

    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    juce::Button& getSettingsButton() noexcept { return settingsButton; }
    juce::PropertyPanel& getSettingsPanel() noexcept { return settingsPanel; }
    juce::Component* getElementEditor() const noexcept { return editor.get(); }
    /** The element's preset list the editor was built with, or null once it is gone. */
    PresetListBase* getPresetList() const;

private:
    void showSettings();

    juce::WeakReference<MultiFXChainElement> element;
    juce::TextButton settingsButton { "settings" };
    std::unique_ptr<juce::Component> editor;
    juce::PropertyPanel settingsPanel;
    juce::WeakReference<PresetListBase> presetList;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiFXEditorII)
};
