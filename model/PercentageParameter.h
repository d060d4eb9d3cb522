#pragma once

#include "model/SimpleParameter.h"

/** A fraction shown and typed as a percentage (0.5 shows as "50.00%"). */
class PercentageParameter : public SimpleParameter
{
public:
    /** Note the order: the default comes before the range. Fractions, 1 = 100 %. */
    PercentageParameter (const juce::String& name, double defaultValue, double minimum, double maximum);
    ~PercentageParameter() override;

    juce::String convertToText (Parameter* parameter) override;
    /** Every "%" removed, then the leading number / 100 ("75" and "75%" both give 0.75). */
    double getValueForText (Parameter* parameter, const juce::String& text) override;
};
