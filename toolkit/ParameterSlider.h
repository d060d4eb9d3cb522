#pragma once

#include "model/HelpCompSource.h"
#include "model/ParameterGesture.h"
#include "toolkit/BevelOverlayComp.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Parameter;

/** The control of one parameter: a flat bar showing the value, edited by a vertical drag,
    the mouse wheel, typing after a double click, clicks that toggle a two-state choice or
    reset to the default (command held), and the parameter's context menu.

    Every change is made under the processing lock found from the component tree. Every
    user action (a press to its release, a run of wheel notches, a typed value) is one
    ParameterGesture: the host hears the parameter is held from its start to its end, and
    the action becomes one step of the undo history found there (none outside an editor).
    The control follows its parameter through the parameter's change messages; while the
    parameter is disabled it shows shaded and takes no edits (its help still shows). */
class ParameterSlider : public juce::Label,
                        public juce::Slider::Listener,
                        public juce::ChangeListener,
                        public juce::Timer,
                        public HelpCompSource
{
public:
    /** label, when not empty, is shown instead of the parameter's name and names the undo
        steps; alwaysShowValue shows the value text all the time. */
    ParameterSlider (Parameter* parameter, const juce::String& label, bool alwaysShowValue);
    ~ParameterSlider() override;

    /** The bound parameter, or null once it has been deleted. */
    Parameter* getParameter() const;
    /** Every parameter the control edits (the bound one only, here). */
    juce::Array<juce::WeakReference<Parameter>> getParameters() const { return parameters; }

    /** storeStartValue on every bound parameter, the last first. */
    void storeStartValues();
    /** setValue with the history found from the control on every bound parameter, the last
        first, each under the processing lock. */
    void setValueOfAll (double value);
    /** recordParameterUndo with the history found from the control, on every parameter. */
    void recordUndoForAll (const juce::String& transactionName);
    int getModulationMenuIndex() const noexcept { return modulationMenuIndex; }

    /** The label when set, else the parameter's name as its converter gives it. */
    juce::String getSliderName() const;

    /** Shows the named icon of the sheet in place of the name (an empty name: the text). */
    void setIconName (const juce::String& name);
    juce::String getIconName() const { return iconName; }
    void setPopupEnabled (bool enabled) { popupDisabled = ! enabled; }
    /** Whether presses, double clicks and wheel steps open the value popup: inside a group
        that shows readouts, with an icon, unless the popup is disabled. */
    virtual bool opensPopup();

    /** Whether the value text is showing because the value changed in the last 500 ms. */
    bool isShowingRecentChange() const noexcept { return changedRecently; }
    /** Whether a run of wheel notches is under way (it ends 500 ms after the last change). */
    bool isWheelGestureOpen() const noexcept { return wheelGesture != nullptr; }

    /** A new edit of every bound parameter, opening the named transaction. */
    std::unique_ptr<ParameterGesture> beginGesture (const juce::String& transactionName);

    std::unique_ptr<juce::Component> createHelpComponent() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;

protected:
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    /** The value field: the text centred where the slider shows the value. */
    juce::TextEditor* createEditorComponent() override;
    /** The whole text selected, to be typed over, with the caret after it: before it the
        caret would cover the first character (the minus sign of a negative value). */
    void editorShown (juce::TextEditor*) override;

    /** The option a click at the event's place chooses, or -1 when a click on a choice
        opens the parameter's menu instead (here always). */
    virtual int getOptionAt (const juce::MouseEvent&) { return -1; }

private:
    void setParameter (Parameter* parameter);
    /** Runs f for every bound parameter that still exists, under the processing lock. */
    template <typename Fn> void forEachLocked (Fn&& f);
    bool skipsChoices (const Parameter& p) const;
    /** Whether the user can edit through the control: it has a parameter and is enabled
        (a disabled parameter disables it). */
    bool takesEdits() const;

    juce::WeakReference<Parameter> parameter;
    juce::Array<juce::WeakReference<Parameter>> parameters;
    juce::String label;
    bool alwaysShowValue;
    bool popupDisabled = false;
    bool changedRecently = false;
    std::unique_ptr<ParameterGesture> pressGesture;   // from a press to its release
    std::unique_ptr<ParameterGesture> wheelGesture;   // while notches follow one another
    bool dragMovedVertically = false;   // since the last press
    juce::String iconName;
    juce::Path iconPath;   // fitted to the slider on every layout
    BevelOverlayComp overlay;   // the raised bevel over the whole slider; lets clicks through
    int modulationMenuIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterSlider)
};
