#pragma once

#include "model/HistorySource.h"
#include "model/LockSource.h"
#include "toolkit/ParameterSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Parameter;
class VEXOHistory;

/** The floating editor of one parameter: its name above a slider that always shows the
    value. A parameter slider opens it in the one popup of the editor, under itself; the
    name is the handle by which the popup is dragged.

    The popup lies outside the editor's components, so it answers the lock and history
    lookups of its slider through the control that opened it (the latest one, when a second
    control of the same parameter moves it). Once that control is gone the popup fades out
    and drops any value being typed, which it could no longer enter under the editor's lock. */
class ParameterPopup : public juce::Component,
                       public juce::Button::Listener,
                       public LockSource,
                       public HistorySource,
                       private juce::ComponentListener
{
public:
    /** The owner may be null: lock and history lookups then find nothing through it. */
    ParameterPopup (Parameter* parameter, juce::Component* owner);
    ~ParameterPopup() override;

    /** Shows the parameter's popup under the owner: the one already showing this parameter
        moves there, any other content is replaced. With editText the slider's text editor
        opens and the close timer stops, so the popup stays while the user types. */
    static void showFor (Parameter* parameter, juce::Component* owner, bool editText);

    /** Sizes the popup to the wider of the name (wrapped at 250 pixels) and the value text,
        two rows high. */
    void updateSize();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    /** The processing lock of the owner's editor. */
    juce::CriticalSection& getLock() override;
    std::unique_ptr<HeldWork> holdSlowWork() override;
    /** The undo history of the owner's editor, or null. */
    VEXOHistory* getHistory() override;

    Parameter* getParameter() const { return parameter.get(); }
    juce::Component* getOwner() const { return owner.get(); }
    ParameterSlider& getSlider() noexcept { return slider; }
    juce::Label& getLabel() noexcept { return label; }

private:
    void setOwner (juce::Component* newOwner);
    void componentBeingDeleted (juce::Component&) override;

    juce::Label label;
    ParameterSlider slider;
    juce::DrawableButton expandButton { "expand", juce::DrawableButton::ImageOnButtonBackground };
    juce::ComponentDragger dragger;
    std::unique_ptr<juce::Component> extraEditor;
    juce::WeakReference<juce::Component> owner;
    juce::WeakReference<Parameter> parameter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterPopup)
};
