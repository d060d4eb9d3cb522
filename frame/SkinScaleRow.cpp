#include "frame/SkinScaleRow.h"

SkinScaleRow::SkinScaleRow (const juce::Value& value, const juce::String& name, double min, double max)
    : juce::PropertyComponent (name)
{
    scale.referTo (value);
    slider.setSliderStyle (juce::Slider::LinearBar);   // makes the value box through lookAndFeelChanged
    slider.setRange (min, max, 0.0);
    slider.setSliderSnapsToMousePosition (false);
    // The scale stays continuous; the bar shows what a reader can use (0.50, not the
    // 0.5044444 a continuous slider prints).
    slider.setNumDecimalPlacesToDisplay (2);
    slider.onValueChange = [this]
    {
        if (! slider.editing)
            apply();
    };
    slider.onDragEnd = [this] { apply(); };
    addAndMakeVisible (slider);

    refresh();
    scale.addListener (this);
}

SkinScaleRow::~SkinScaleRow()
{
    scale.removeListener (this);
    // A slider deleted in the middle of a drag still ends it: nothing is handed on then.
    slider.onValueChange = nullptr;
    slider.onDragEnd = nullptr;
}

void SkinScaleRow::refresh()
{
    if (! slider.editing)
        slider.setValue ((double) scale.getValue(), juce::dontSendNotification);
}

void SkinScaleRow::apply()
{
    if ((double) scale.getValue() != slider.getValue())
        scale = slider.getValue();
}

void SkinScaleRow::TravelSlider::lookAndFeelChanged()
{
    juce::Slider::lookAndFeelChanged();
    for (auto* child : getChildren())
        if (auto* valueBox = dynamic_cast<juce::Label*> (child))
            valueBox->addListener (this);
}

void SkinScaleRow::TravelSlider::editorShown (juce::Label*, juce::TextEditor& field)
{
    // JUCE's field starts its text at the left edge, away from where the bar showed it.
    field.setJustification (juce::Justification::centred);
}

void SkinScaleRow::TravelSlider::mouseDown (const juce::MouseEvent& e)
{
    pressedAt = getScreenPosition();
    juce::Slider::mouseDown (e);
}

void SkinScaleRow::TravelSlider::mouseDrag (const juce::MouseEvent& e)
{
    // JUCE's slider measures from the press in its own coordinates: where it has moved
    // since, the same pointer position would mean another value.
    juce::Slider::mouseDrag (e.withNewPosition (e.position + (getScreenPosition() - pressedAt).toFloat()));
}
