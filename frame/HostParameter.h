#pragma once

#include "model/ParameterGesture.h"
#include "model/ParameterListener.h"

#include <juce_audio_processors/juce_audio_processors.h>

class Parameter;

/** One entry of the frame's "pluginParameters" list as the host sees it; its host index
    is its index in the list.

    The host is told the parameter's real range and default, so that LV2 hosts show and
    automate values in the parameter's own units (a "threshold" of -12 dB is -12, not 0.5).
    The range maps through the parameter's own normalisation, the linear image of the plain
    value on the range. A parameter whose options are the whole numbers of its range ("type",
    the on/off switches) is a discrete choice with one step per option, named by the options;
    an on/off parameter is a boolean. Hosts then offer the choices by name and never set a
    value between two of them.

    The name is taken once, when the entry is wrapped: hosts cache parameter names, so the
    name must not change for the life of the instance even if the help titles it comes
    from are reloaded. The parameter is held weakly, so a call that arrives after the
    effect element is gone does nothing. Host calls take no lock (the value is atomic).

    Each has an identifier of its own (makeId): LV2 names a parameter by it in the
    plug-in's description, and without one every parameter would share one name there.

    A change that does not come from the host (a preset, a restored state, the editor) is
    passed on to the host's listeners: hosts that keep their own copy of the values (LV2
    does) would otherwise go on showing, automating and sending back stale ones. The
    editor's gestures become the host's change gestures, so that a host in touch or latch
    mode knows while the user holds a control. */
class HostParameter : public juce::RangedAudioParameter,
                      private ParameterListener,
                      private ParameterGestureListener
{
public:
    HostParameter (Parameter& parameter, const juce::String& id);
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

    /** The parameter's range in its own units, snapping to whole numbers when discrete. */
    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

    /** True for a parameter whose options are the whole numbers of its range. */
    bool isDiscrete() const override { return numChoices > 0; }
    /** True for an on/off parameter. */
    bool isBoolean() const override { return boolean; }
    /** The number of options of a discrete parameter; JUCE's default otherwise. */
    int getNumSteps() const override;

    /** The number of values a parameter with options takes when its options are exactly
        the whole numbers of its range (step k is the option minimum + k); 0 otherwise, and
        the host sees a continuous parameter. */
    static int countChoices (const Parameter& parameter);

    /** An identifier for the parameter listed under `key` at `index`: the key reduced to
        letters, digits and "_" (not starting with a digit), or "parameter<index>" when
        nothing is left; "_<index>" is appended when `taken` has it already. */
    static juce::String makeId (const juce::String& key, int index, const juce::StringArray& taken);

    /** The text a parameter shows at a plain value other than its present one. */
    static juce::String textForPlainValue (Parameter& parameter, double plainValue);

private:
    void parameterChanged (Parameter* changed, VEXOHistory* history) override;
    void parameterGestureBegan (Parameter&) override { beginChangeGesture(); }
    void parameterGestureEnded (Parameter&) override { endChangeGesture(); }

    juce::WeakReference<Parameter> parameter;
    const juce::String name;
    const int numChoices;   // values of a discrete parameter, 0 when continuous
    const bool boolean;
    const juce::NormalisableRange<float> range;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostParameter)
};
