#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

/** A processor's parameters as a host sees them: by index in host order, by name, and
    set from the value texts a user types.

    A plug-in may add settings that are no host parameters (values only its own editor
    reaches): they follow the host parameters, are named, shown and set the same way, and
    are owned here. */
class HostParameters
{
public:
    using Settings = std::vector<std::unique_ptr<juce::AudioProcessorParameter>>;

    explicit HostParameters (juce::AudioProcessor& processor, Settings settings = {});

    /** Host parameters and settings. */
    int size() const noexcept { return parameters.size(); }
    /** The host parameters come first: indices below this are host parameters. */
    int getNumHostParameters() const noexcept { return numHostParameters; }
    juce::AudioProcessorParameter& operator[] (int index) const { return *parameters.getUnchecked (index); }

    juce::String getName (int index) const;
    juce::StringArray getNames() const;

    /** The index of the parameter whose name equals `name` ignoring case, or -1. */
    int indexOf (const juce::String& name) const;

    /** The texts of every step of a discrete parameter; empty for a continuous one. */
    juce::StringArray getChoices (int index) const;

    /** Sets a parameter from a value text as a host would (one gesture). The text must
        name one of a discrete parameter's values, or give a number within the range,
        optionally followed by the unit the parameter shows (in any case). Returns an error
        message and changes nothing when the text is not a value of the parameter. */
    juce::String setFromText (int index, const juce::String& text);

    /** Sets "name=text"; an unknown name or value gives an error message. */
    juce::String setFromAssignment (const juce::String& assignment);

private:
    juce::Array<juce::AudioProcessorParameter*> parameters;
    int numHostParameters = 0;
    Settings settings;
};

namespace ValueText
{
    /** Reads the number a value text starts with ("-6", "-6.00db", "50%") and the unit
        after it ("", "db", "%"); false when it does not start with one or has more than a
        unit after it. */
    bool readNumber (const juce::String& text, double& number, int& decimals, juce::String& unit);
}
