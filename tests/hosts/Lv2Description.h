#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The parameters an LV2 bundle's description declares, read from its Turtle files as
    JUCE writes them: one statement per parameter, its properties one to a line. */
struct Lv2Description
{
    struct ScalePoint
    {
        juce::String label;
        double value = 0.0;
    };

    struct Parameter
    {
        juce::String uri;          // as written, e.g. "plug:threshold"
        juce::String label;
        double minimum = 0.0, maximum = 0.0, defaultValue = 0.0;
        bool enumeration = false, toggled = false;
        juce::String unit;         // as written, e.g. "units:db"; empty when none
        std::vector<ScalePoint> scalePoints;
    };

    std::vector<Parameter> parameters;

    /** The parameter labelled `label`, or null. */
    const Parameter* find (const juce::String& label) const;

    /** Reads every .ttl file of the bundle folder; an error message when none declares a
        parameter or a parameter lacks its range. */
    static Lv2Description read (const juce::File& bundle, juce::String& error);

    /** Reads the statements of one Turtle text. */
    void parse (const juce::String& turtle);
};
