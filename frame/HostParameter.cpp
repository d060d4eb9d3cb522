#include "frame/HostParameter.h"

#include "model/DBParameter.h"
#include "model/Parameter.h"
#include "model/PercentageParameter.h"

#include <cmath>

namespace
{
    float limitToUnit (double x)
    {
        if (! std::isfinite (x))
            return 0.0f;
        return (float) juce::jlimit (0.0, 1.0, x);
    }
}

HostParameter::HostParameter (Parameter& p)
    : parameter (&p), name (p.getDisplayName())
{
}

HostParameter::~HostParameter() = default;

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
        p->setNormalisedValue (nullptr, true, juce::jlimit (0.0f, 1.0f, newValue));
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
    if (normalisedValue == getValue())
        text = p->getTextForValue();
    else
    {
        const double x = std::isfinite (normalisedValue) ? juce::jlimit (0.0f, 1.0f, normalisedValue) : 0.0f;
        text = textForPlainValue (*p, p->getMinimum() + p->getRange() * x);
    }

    return maximumStringLength > 0 ? text.substring (0, maximumStringLength) : text;
}

float HostParameter::getValueForText (const juce::String& text) const
{
    auto* p = parameter.get();
    if (p == nullptr)
        return 0.0f;

    const double plain = p->getTextReader() != nullptr ? p->getTextReader()->getValueForText (p, text)
                                                        : text.getDoubleValue();
    const double range = p->getRange();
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
        plain = (double) juce::roundToInt (plain);
        if (options.size() == 2)
            return options.getUnchecked (0)->getValue() == plain ? options.getUnchecked (0)->getName()
                                                                 : options.getUnchecked (1)->getName();
        for (int i = options.size(); --i >= 0;)
            if (options.getUnchecked (i)->getValue() == plain)
                return options.getUnchecked (i)->getName();
    }

    if (dynamic_cast<DBParameter*> (&p) != nullptr)
        return juce::String (plain, 2) + "db";
    if (dynamic_cast<PercentageParameter*> (&p) != nullptr)
        return juce::String (plain * 100.0, 2) + "%";
    return juce::String (plain, 2);
}
