#pragma once

#include "model/Parameter.h"

/** A parameter with a stored range and default, step sizes per modifier-key combination
    and its own text reader. */
class SimpleParameter : public Parameter,
                        public virtual ParameterTextReader
{
public:
    SimpleParameter (const juce::String& name, double minimum, double maximum, double defaultValue);
    ~SimpleParameter() override;

    /** Its own icon when set, else the current option's. */
    juce::String getIconName() const override;

    /** The "parameter" element, then one "stepsize" element per drag entry beside it. */
    void writeToXml (juce::XmlElement& parent, int mode, const juce::String& suffix) override;
    /** The value, then the "stepsize" elements that directly follow this parameter's own
        element (other parameters' entries stay theirs). */
    void readFromXml (const juce::XmlElement& element, int mode, VEXOHistory* history, const juce::String& suffix) override;

    double getMinimum() const override { return minimum; }
    double getMaximum() const override { return maximum; }
    double getDefaultValue() const override { return defaultValue; }

    /** Rounds the value when the integer flag is set, then keeps the modulation base value. */
    void valueChanged (double newValue) override;

    /** 1 / steps for an entry of exactly these keys; else 1/500 per pixel of drag, or one
        unit of the range per wheel notch (1/100 of a unit for ranges of 2 or less), ten
        times finer with shift, ctrl, alt or command. 0 for an empty range. */
    double getStepSize (const juce::ModifierKeys& modifiers, bool forWheel) override;

    /** With options: the value of the option named by the text (ignoring case), else the
        present value. Without: the text's leading number (0 when there is none). */
    double getValueForText (Parameter* parameter, const juce::String& text) override;

    /** The wheel entry for exactly these keys: steps over the whole range. */
    void setStepSize (const juce::ModifierKeys& modifiers, double steps);

    /** Stored as given: the value is not clamped and no change message is sent. */
    void setMinimum (double newMinimum) noexcept { minimum = newMinimum; }
    void setMaximum (double newMaximum) noexcept { maximum = newMaximum; }

    bool isInteger() const noexcept { return integer; }
    void setInteger (bool shouldBeInteger) noexcept { integer = shouldBeInteger; }

    /** Drag steps over the whole range for exactly these raw modifier flags; 0 when none. */
    double getDragSteps (int rawFlags) const { return dragSteps.contains (rawFlags) ? dragSteps[rawFlags] : 0.0; }

private:
    juce::HashMap<int, double> dragSteps { 101 };    // raw modifier flags -> steps over the range
    juce::HashMap<int, double> wheelSteps { 101 };
    bool integer = false;
    double defaultValue, minimum, maximum;

    JUCE_DECLARE_NON_COPYABLE (SimpleParameter)
};
