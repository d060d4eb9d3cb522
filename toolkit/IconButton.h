#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's standard tool button: one icon of the sheet on a rounded box under the
    look's bevel, white when off, accent-coloured when its toggle state is on; under the
    mouse the box takes the look's hover wash and the icon keeps its colour. Owners add
    their own listeners for clicks. */
class IconButton : public juce::ShapeButton,
                   public juce::Button::Listener
{
public:
    /** Named `name`, or after the icon when the name is empty. */
    explicit IconButton (const juce::String& iconId, const juce::String& name = {});
    ~IconButton() override;

    const juce::String& getIconId() const noexcept { return iconId; }

    /** Shows another icon of the sheet (nothing happens for the current one). */
    void setIcon (const juce::String& newIconId);

    /** Switches the button on or off as a control: an inactive one is disabled, dimmed to
        alpha 0.3 and lets clicks pass through to what lies under it. */
    void setActive (bool active);

    /** Sets the toggle state without telling listeners, and recolours at once. */
    void setToggleStateAndRefresh (bool on);

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;

    void buttonClicked (juce::Button*) override;
    /** Recolours from the toggle state: accent when on, else white. */
    void buttonStateChanged (juce::Button*) override;

protected:
    using juce::ShapeButton::buttonStateChanged; // the button's own, which the listener's would hide

private:
    void setIconShape();

    juce::String iconId;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconButton)
};
