#pragma once

#include "toolkit/IconButton.h"
#include "views/MiniHistoryGUI.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ToolbarSlider;
class VEXOFrame;

/** The editor's top bar for one frame: from left to right the power switch, the settings
    button, the preset bar of the product's preset list (when it has one), the undo-history
    buttons, the help switch and the about button. The product makes it
    (Product::createToolbar); the caller owns it, places it across the editor's top and
    gives it getToolbarHeight (0). It holds the frame weakly.

    Its buttons are squares of the row height in one row; an editor too narrow for them and
    a preset bar takes two rows: the buttons and the history above, the preset bar below.

    The settings button shows the product's settings panel over the editor's "product" slot
    and closes it again; the panel then belongs to the frame's layout store, so it outlives
    a closed editor. The about button asks the frame for the about box. The toolbar edits
    nothing itself. Message thread only. */
class FrameToolbar : public juce::Component,
                     public juce::Button::Listener,
                     public juce::ChangeListener
{
public:
    explicit FrameToolbar (VEXOFrame& frame);
    ~FrameToolbar() override;

    /** The frame, or null once it is gone. */
    VEXOFrame* getFrame() const;

    /** Button places one row needs; decides when the bar takes two rows. */
    virtual int getNumButtons() const { return 8; }

    /** 1 or 2: two when there is a preset bar and the width (the parent's width for 0) is
        below getNumButtons × 2 units; one for a width of 0 without a parent or display. */
    int getNumRows (int width) const;

    /** The height wanted for the width (the parent's width for 0): rows × 1.2 units, 28
        pixels for one row, 57 for two. */
    virtual int getToolbarHeight (int width) const;

    /** Lights the settings button when the panel is shown (a re-opened editor). */
    void parentHierarchyChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    /** Settings: shows or closes the settings panel. About: asks for the about box. */
    void buttonClicked (juce::Button* button) override;
    /** Repaints. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    MiniHistoryGUI& getHistoryView() noexcept { return historyView; }
    juce::Component* getPresetBar() const noexcept { return presetBar.get(); }
    ToolbarSlider* getPowerSlider() const noexcept { return powerSlider.get(); }
    ToolbarSlider* getHelpSlider() const noexcept { return helpSlider.get(); }
    IconButton& getSettingsButton() noexcept { return settingsButton; }
    IconButton& getAboutButton() noexcept { return aboutButton; }

    /** The panel made last, while it lives. */
    juce::Component* getSettingsPanel() const { return settingsPanel.get(); }

    static constexpr const char* settingsPanelId = "AdvancedSettings";

protected:
    MiniHistoryGUI historyView;
    std::unique_ptr<juce::Component> presetBar;   // the product's preset list's bar, or null
    juce::WeakReference<juce::Component> settingsPanel;
    IconButton settingsButton { "gear" };
    IconButton aboutButton { "logo3" };
    std::unique_ptr<ToolbarSlider> powerSlider;
    std::unique_ptr<ToolbarSlider> helpSlider;

private:
    /** The parent's width; without a parent the main display's, or 0 without a display. */
    int getAvailableWidth() const;
    void toggleSettingsPanel();

    juce::WeakReference<VEXOFrame> frame;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrameToolbar)
};
