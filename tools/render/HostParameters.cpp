/*
 * Maps names and value texts a user types onto a processor's parameters. The constructor appends
 * the owned settings to the processor's parameter list, so one index range covers both, with host
 * parameters first. `setFromAssignment` splits "name=value", finds the index ignoring case and
 * passes the text to `setFromText`. `setFromText` accepts a step's text in any case, the exact
 * shown text, or a number that rounds to the shown value. Otherwise it returns a message saying
 * what the parameter takes.
 */
#include "HostParameters.h"

#include <cmath>
#include <cstdlib>

namespace
{
    constexpr int maxNameLength = 1024;
}

bool ValueText::readNumber (const juce::String& text, double& number, int& decimals, juce::String& unit)
{
    const auto trimmed = text.trim().toStdString();
    if (trimmed.empty())
        return false;

    char* end = nullptr;
    number = std::strtod (trimmed.c_str(), &end);
    if (end == trimmed.c_str() || ! std::isfinite (number))
        return false;

    // Only the characters `strtod` consumed, so the unit after them cannot be mistaken for part of
    // the number.
    const std::string digits (trimmed.c_str(), (size_t) (end - trimmed.c_str()));
    const auto point = digits.find ('.');
    const auto exponent = digits.find_first_of ("eE");
    // Counts the digits after the point up to any exponent: "-6.00db" gives 2, "1.5e3" gives 1 and
    // "50" gives 0.
    decimals = point == std::string::npos ? 0
                                          : (int) ((exponent == std::string::npos ? digits.size() : exponent) - point - 1);

    // What follows may only be a unit: letters, "%" and spaces.
    for (const char* c = end; *c != 0; ++c)
        if (! (std::isalpha ((unsigned char) *c) || *c == '%' || *c == ' '))
            return false;

    // Spaces around the unit are dropped: "-6 dB" gives "dB".
    unit = juce::String (end).trim();
    return true;
}

HostParameters::HostParameters (juce::AudioProcessor& processor, Settings ownSettings)
    : parameters (processor.getParameters()),
      numHostParameters (parameters.size()),
      settings (std::move (ownSettings))
{
    // `parameters` holds raw pointers only; the settings stay owned by `settings`, so they live
    // exactly as long as this object.
    for (auto& setting : settings)
        parameters.add (setting.get());
}

juce::String HostParameters::getName (int index) const
{
    // There is no bounds check here, so `index` must be below `size()`.
    return parameters[index]->getName (maxNameLength);
}

juce::StringArray HostParameters::getNames() const
{
    juce::StringArray names;
    for (int i = 0; i < size(); ++i)
        names.add (getName (i));
    return names;
}

int HostParameters::indexOf (const juce::String& name) const
{
    for (int i = 0; i < size(); ++i)
        if (getName (i).equalsIgnoreCase (name.trim()))
            return i;
    return -1;
}

juce::StringArray HostParameters::getChoices (int index) const
{
    auto& p = *parameters[index];
    const auto steps = p.getNumSteps();
    juce::StringArray choices;

    // Continuous parameters, and discrete ones with fewer than 2 or more than 1000 steps, give an
    // empty list.
    if (! p.isDiscrete() || steps < 2 || steps > 1000)
        return choices;

    for (int i = 0; i < steps; ++i)
        choices.addIfNotAlreadyThere (p.getText ((float) i / (float) (steps - 1), maxNameLength));
    return choices;
}

juce::String HostParameters::setFromText (int index, const juce::String& text)
{
    auto& p = *parameters[index];
    const auto name = getName (index);
    // The parameter's own parse may give any float; it is checked against 0 to 1 below before
    // anything is set.
    auto value = p.getValueForText (text.trim());

    // A discrete value may be named in any case ("SOFT" for "soft").
    if (p.isDiscrete() && p.getNumSteps() >= 2 && p.getNumSteps() <= 1000)
        for (int k = 0; k < p.getNumSteps(); ++k)
        {
            // A case-insensitive match on a step's text replaces the value parsed above.
            const auto stepValue = (float) k / (float) (p.getNumSteps() - 1);
            if (p.getText (stepValue, maxNameLength).trim().equalsIgnoreCase (text.trim()))
            {
                value = stepValue;
                break;
            }
        }

    // What the parameter takes, for an error message.
    auto validValues = [&]
    {
        const auto choices = getChoices (index);
        return choices.isEmpty() ? "; give a value from " + p.getText (0.0f, maxNameLength) + " to " + p.getText (1.0f, maxNameLength)
                                 : "; choose one of: " + choices.joinIntoString (", ");
    };

    // NaN fails the isfinite test, and values outside 0 to 1 fail the range tests, so neither
    // reaches the parameter.
    if (! std::isfinite (value) || value < 0.0f || value > 1.0f)
        return "no value \"" + text + "\" for " + name + validValues();

    // The chosen value is shown again as the parameter would show it; a text equal to that
    // (ignoring case) is accepted without reading numbers.
    const auto shown = p.getText (value, maxNameLength).trim();
    bool accepted = shown.equalsIgnoreCase (text.trim());

    double wanted = 0.0, got = 0.0;
    int wantedDecimals = 0, shownDecimals = 0;
    juce::String wantedUnit, shownUnit;
    // A unit, when given, must be the parameter's own ("-6db" or "-6 dB", never "-6hz").
    if (! accepted && ValueText::readNumber (text, wanted, wantedDecimals, wantedUnit)
        && ValueText::readNumber (shown, got, shownDecimals, shownUnit)
        && (wantedUnit.isEmpty() || wantedUnit.equalsIgnoreCase (shownUnit)))
    {
        // The shown text is rounded: accept anything that rounds to what was asked.
        const auto tolerance = 0.5 * std::pow (10.0, -shownDecimals) + 1.0e-9 * std::abs (wanted);
        // With "-6.0 dB" shown (1 decimal) the tolerance is about 0.05, so "-6.04" is accepted and
        // "-6.1" is not. When both texts parse as numbers that do not match, the message reports
        // the parameter's range.
        accepted = std::abs (got - wanted) <= tolerance;

        if (! accepted)
            return "value \"" + text + "\" is outside the range of " + name + " (" + p.getText (0.0f, maxNameLength)
                   + " to " + p.getText (1.0f, maxNameLength) + ")";
    }

    if (! accepted)
        return "unknown value \"" + text + "\" for " + name + validValues();

    // Host parameters are changed inside a gesture with the host notified; settings, which have no
    // host, take the value directly.
    if (index < numHostParameters)
    {
        p.beginChangeGesture();
        p.setValueNotifyingHost (value);
        p.endChangeGesture();
    }
    else
    {
        p.setValue (value);   // no host to tell
    }
    return {};
}

juce::String HostParameters::setFromAssignment (const juce::String& assignment)
{
    if (! assignment.containsChar ('='))
        return "expected name=value, got \"" + assignment + "\"";

    const auto name = assignment.upToFirstOccurrenceOf ("=", false, false).trim();
    const auto text = assignment.fromFirstOccurrenceOf ("=", false, false).trim();
    const auto index = indexOf (name);

    if (index < 0)
    {
        const auto names = getNames();
        // Only the first `numHostParameters` names are listed as parameters; the settings follow
        // in their own list, from that index on.
        auto message = "unknown parameter \"" + name + "\"; the parameters are: "
                       + juce::StringArray (names.begin(), numHostParameters).joinIntoString (", ");
        if (size() > numHostParameters)
            message << "; the settings are: " << names.joinIntoString (", ", numHostParameters);
        return message;
    }

    return setFromText (index, text);
}
