#pragma once

#include "model/SimpleParameter.h"

/** A decibel value that keeps its linear gain 10^(dB / 20) in step; shown as "-6.00dB".
    Its modulation would scale the gain, so its neutral modulation value is 1. */
class DBParameter : public SimpleParameter,
                    public virtual ParameterTextReader
{
public:
    /** Range and default in decibels. */
    DBParameter (const juce::String& name, double minimumDb, double maximumDb, double defaultDb);
    ~DBParameter() override;

    juce::String convertToText (Parameter* parameter) override;
    void valueChanged (double newValue) override;
    /** The leading number of the text; a trailing unit ("dB", or "db" as earlier versions
        wrote it) is ignored, options are not consulted. */
    double getValueForText (Parameter* parameter, const juce::String& text) override;

    /** The linear factor of the value; safe to read from the audio thread. */
    double getGain() const noexcept { return gain.load (std::memory_order_relaxed); }

private:
    std::atomic<double> gain { 1.0 };
};
