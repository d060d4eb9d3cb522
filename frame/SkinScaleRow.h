#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The settings panel's "scale" row: a flat bar over the skin's scale value, continuous,
    shown with two decimals, moved only by a drag. A click leaves the value where it is and
    opens a field on the bar to type one into, its text centred as the bar shows it.

    The value reaches the skin when an edit ends (the button let go, a typed value entered,
    a wheel notch), never in the middle of a drag: a new scale resizes the editor, and in a
    host's window the panel and this row with it, under the pointer. Meanwhile the row shows
    the value dragged to. A drag is measured on the screen from the press, so the value
    follows the pointer's travel even where the row has moved since: a drag to the right
    never lowers it. */
class SkinScaleRow : public juce::PropertyComponent,
                     private juce::Value::Listener
{
public:
    /** `scale`: the skin's scale value, which the skin listens to; min…max: the range offered. */
    SkinScaleRow (const juce::Value& scale, const juce::String& name, double min, double max);
    ~SkinScaleRow() override;

    /** The bar the user drags or types into. */
    juce::Slider& getSlider() noexcept { return slider; }

    /** Shows the skin's scale, unless an edit is under way. */
    void refresh() override;

private:
    /** A slider whose drags are measured on the screen from the press, and whose value field
        centres its text. */
    struct TravelSlider : juce::Slider,
                          private juce::Label::Listener
    {
        /** The look makes the value box anew: the new one centres its field too. */
        void lookAndFeelChanged() override;
        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void startedDragging() override { editing = true; }
        void stoppedDragging() override { editing = false; }

        juce::Point<int> pressedAt;   // where the slider was on the screen at the press
        bool editing = false;         // from a drag's (or a typed value's) start to its end

    private:
        void labelTextChanged (juce::Label*) override {}
        void editorShown (juce::Label*, juce::TextEditor& field) override;
    };

    void valueChanged (juce::Value&) override { refresh(); }
    /** Hands the value shown to the skin. */
    void apply();

    juce::Value scale;
    TravelSlider slider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkinScaleRow)
};
