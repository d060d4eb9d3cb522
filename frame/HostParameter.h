#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class Parameter;

/** One entry of the frame's "pluginParameters" list as the host sees it: a continuous
    0..1 parameter whose host index is its index in the list.

    The name is taken once, when the entry is wrapped: hosts cache parameter names, so the
    name must not change for the life of the instance even if the help titles it comes
    from are reloaded. The parameter is held weakly, so a call that arrives after the
    effect element is gone does nothing. Host calls take no lock (the value is atomic). */
class HostParameter : public juce::AudioProcessorParameter
{
public:
    explicit HostParameter (Parameter& parameter);
    ~HostParameter() override;

    /** The wrapped parameter, or null once it has been deleted. */
    Parameter* getParameter() const;

    /** The normalised value, limited to 0..1 (a value loaded from a file may lie outside
        the range); 0 once the parameter is gone. */
    float getValue() const override;

    /** Sets the normalised value without undo. Values that are not finite are ignored;
        others are limited to 0..1. */
    void setValue (float newValue) override;

    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override { return {}; }

    /** The parameter's own text for its present value; for another value, the text the
        parameter would show at that value. */
    juce::String getText (float normalisedValue, int maximumStringLength) const override;

    /** The parameter's reading of the text, normalised; the present value when the text
        reads as nothing usable. */
    float getValueForText (const juce::String& text) const override;

    bool isAutomatable() const override;
    bool isDiscrete() const override { return false; }

    /** The text a parameter shows at a plain value other than its present one. */
    static juce::String textForPlainValue (Parameter& parameter, double plainValue);

private:
    juce::WeakReference<Parameter> parameter;
    const juce::String name;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostParameter)
};
