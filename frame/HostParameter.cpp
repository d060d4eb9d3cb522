/*
 * Wraps a model parameter as a JUCE host parameter. The constructor fixes the name, the number of
 * discrete choices, the boolean flag and the host range, and registers for value and gesture
 * callbacks. Values pass between host and parameter normalised to 0..1: non-finite input is
 * dropped or read as 0, and the rest is clamped. A thread-local pointer marks the parameter the
 * host is setting, so parameterChanged forwards to host listeners only the changes that come from
 * elsewhere. Static helpers count choices, build identifiers and format text for values the
 * parameter does not hold.
 */
#include "frame/HostParameter.h"

#include "model/DBParameter.h"
#include "model/NumberText.h"
#include "model/OnOffParameter.h"
#include "model/Parameter.h"
#include "model/ParameterOption.h"
#include "model/PercentageParameter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    // The parameter whose value the host is setting on this thread: its change is not
    // echoed back to the host.
    thread_local const HostParameter* settingFromHost = nullptr;

    // NaN and infinities become 0, and finite values are clamped: 1.3 gives 1.0 and -0.2 gives
    // 0.0.
    float limitToUnit (double x)
    {
        if (! std::isfinite (x))
            return 0.0f;
        return (float) juce::jlimit (0.0, 1.0, x);
    }

    /** The parameter's range for the host: linear, as the parameter normalises, with a step
        of 1 for a discrete parameter. An empty range (which no parameter has) is widened so
        that the host still gets a valid one. */
    juce::NormalisableRange<float> hostRange (const Parameter& p, bool discrete)
    {
        const auto start = (float) p.getMinimum();
        // When the maximum is not above the minimum, the end becomes the next float above the
        // start, so a range of 5..5 becomes 5..5.0000005.
        const auto end = juce::jmax ((float) p.getMaximum(), std::nextafter (start, std::numeric_limits<float>::max()));
        return { start, end, discrete ? 1.0f : 0.0f };
    }
}

// The initialisers depend on member order: numChoices is declared before boolean and range, which
// both read it.
HostParameter::HostParameter (Parameter& p, const juce::String& id)
    : juce::RangedAudioParameter (juce::ParameterID { id, 1 }, p.getDisplayName()),
      parameter (&p), name (p.getDisplayName()),
      numChoices (countChoices (p)),
      boolean (numChoices == 2 && dynamic_cast<const OnOffParameter*> (&p) != nullptr),
      range (hostRange (p, numChoices > 0))
{
    p.addParameterListener (this);
    p.addGestureListener (this);
}

int HostParameter::countChoices (const Parameter& p)
{
    const auto& options = p.getOptions();
    const double low = p.getMinimum(), high = p.getMaximum();
    // Example: minimum 0, maximum 3 and four options valued 0, 1, 2, 3 give 4. A maximum of 3.5, a
    // continuous parameter or five options give 0.
    if (options.isEmpty() || p.isContinuous() || low != std::floor (low) || high != std::floor (high)
        || high - low + 1.0 != (double) options.size())
        return 0;

    for (int k = 0; k < options.size(); ++k)
    {
        const double wanted = low + k;
        // Every whole number in the range must be some option's value. With equal counts, two
        // options sharing a value leave some number unmatched.
        if (std::none_of (options.begin(), options.end(), [wanted] (auto* o) { return o->getValue() == wanted; }))
            return 0;
    }
    return options.size();
}

int HostParameter::getNumSteps() const
{
    return numChoices > 0 ? numChoices : juce::AudioProcessor::getDefaultNumParameterSteps();
}

juce::String HostParameter::makeId (const juce::String& key, int index, const juce::StringArray& taken)
{
    juce::String id;
    // Non-ASCII letters are dropped, and "_", space and "-" become "_", so "Low-cut freq" becomes
    // "Low_cut_freq".
    for (auto c : key)
        if (juce::CharacterFunctions::isLetterOrDigit (c) && c < 128)
            id += c;
        else if (c == '_' || c == ' ' || c == '-')
            id += '_';

    // "3 band" becomes "_3_band", and a key made only of symbols becomes "parameter7" at index 7.
    if (id.isEmpty())
        id = "parameter" + juce::String (index);
    else if (juce::CharacterFunctions::isDigit (id[0]))
        id = "_" + id;

    // A clash appends the index once, so "gain" at index 4 becomes "gain_4".
    if (taken.contains (id))
        id << "_" << index;
    return id;
}

HostParameter::~HostParameter()
{
    if (auto* p = parameter.get())
    {
        p->removeParameterListener (this);
        p->removeGestureListener (this);
    }
}

void HostParameter::parameterChanged (Parameter*, VEXOHistory*)
{
    // The marker is set only while this parameter's setValue runs on this thread, so the host's
    // own change is not sent back to it.
    if (settingFromHost != this)
        sendValueChangedMessageToListeners (getValue());
}

Parameter* HostParameter::getParameter() const
{
    return parameter.get();
}

float HostParameter::getValue() const
{
    if (auto* p = parameter.get())
        return limitToUnit (p->getNormalisedValue());
    return 0.0f;
}

void HostParameter::setValue (float newValue)
{
    if (! std::isfinite (newValue))
        return;
    if (auto* p = parameter.get())
    {
        // The outer marker is saved and restored, so setValue calls nested inside the change each
        // leave the right marker behind.
        const auto* outer = std::exchange (settingFromHost, this);
        p->setNormalisedValue (nullptr, true, juce::jlimit (0.0f, 1.0f, newValue));
        settingFromHost = outer;
    }
}

float HostParameter::getDefaultValue() const
{
    if (auto* p = parameter.get())
        return limitToUnit (p->getDefaultNormalisedValue());
    return 0.0f;
}

juce::String HostParameter::getName (int maximumStringLength) const
{
    return maximumStringLength > 0 ? name.substring (0, maximumStringLength) : name;
}

juce::String HostParameter::getText (float normalisedValue, int maximumStringLength) const
{
    auto* p = parameter.get();
    if (p == nullptr)
        return {};

    juce::String text;
    // Only an exact match with the present value uses the parameter's own formatting; any other
    // value goes through textForPlainValue.
    if (normalisedValue == getValue())
        text = p->getTextForValue();
    else
    {
        const double x = std::isfinite (normalisedValue) ? juce::jlimit (0.0f, 1.0f, normalisedValue) : 0.0f;
        // The map is linear: a minimum of -60, a range of 60 and 0.5 give -30.
        text = textForPlainValue (*p, p->getMinimum() + p->getRange() * x);
    }

    return maximumStringLength > 0 ? text.substring (0, maximumStringLength) : text;
}

float HostParameter::getValueForText (const juce::String& text) const
{
    auto* p = parameter.get();
    if (p == nullptr)
        return 0.0f;

    // Without a text reader, the text's leading number is taken.
    const double plain = p->getTextReader() != nullptr ? p->getTextReader()->getValueForText (p, text)
                                                        : leadingNumber (text);
    const double range = p->getRange();
    // Unreadable text, or a range that is zero, negative or NaN, keeps the present value instead
    // of dividing.
    if (! std::isfinite (plain) || ! (range > 0.0))
        return getValue();
    return limitToUnit ((plain - p->getMinimum()) / range);
}

bool HostParameter::isAutomatable() const
{
    auto* p = parameter.get();
    return p != nullptr && ! p->isReadOnly();
}

juce::String HostParameter::textForPlainValue (Parameter& p, double plain)
{
    // The same rules as Parameter::getTextForValue, applied to a value the parameter
    // does not hold: hosts ask for the text of automation points they only plan to set.
    if (p.getMinimum() <= p.getMaximum())
        plain = juce::jlimit (p.getMinimum(), p.getMaximum(), plain);

    const auto& options = p.getOptions();
    if (! options.isEmpty() && ! p.isContinuous())
    {
        // Options are matched on the rounded value, so 1.6 looks for option 2.
        plain = (double) juce::roundToInt (plain);
        // With two options, any value other than the first option's takes the second option's
        // name.
        if (options.size() == 2)
            return options.getUnchecked (0)->getValue() == plain ? options.getUnchecked (0)->getName()
                                                                 : options.getUnchecked (1)->getName();
        // The search runs from the last option, so among options sharing a value the last one
        // wins.
        for (int i = options.size(); --i >= 0;)
            if (options.getUnchecked (i)->getValue() == plain)
                return options.getUnchecked (i)->getName();
    }

    // For example, -12 gives "-12.00dB", and 0.25 on a percentage parameter gives "25.00%".
    if (dynamic_cast<DBParameter*> (&p) != nullptr)
        return juce::String (plain, 2) + "dB";
    if (dynamic_cast<PercentageParameter*> (&p) != nullptr)
        return juce::String (plain * 100.0, 2) + "%";
    return juce::String (plain, 2);
}
