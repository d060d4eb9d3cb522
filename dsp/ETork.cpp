/*
 * Builds the clipper element. The constructor creates its parameters and registers them on the
 * element's list in the order the header gives, with icon names and the five curve options on
 * "type". For each block, process gathers every parameter into ClipperSettings through
 * getBlockSettings, limiting stored values to their ranges, runs the kernel in place and passes a
 * positive peak ratio to the meter. reset reseeds the kernel's noise and silences its envelopes.
 */
#include "dsp/ETork.h"

#include "model/ParameterOption.h"

#include <cmath>

std::unique_ptr<XmlAbleFactoryProduct> ETork::Factory::create (const juce::XmlElement*)
{
    return std::make_unique<ETork>();
}

ETork::ETork()
    : MultiFXChainElement (0)
{
    noiseState.resize (1);

    ceiling = std::make_unique<DBParameter> ("ceiling", -6.0, 0.0, -0.5);
    ceiling->setIconName ("ceiling");

    auto& list = getParameterList();
    list.addParameter (&threshold);
    threshold.setIconName ("threshold");
    list.addParameter (&knee);
    knee.setIconName ("knee");
    list.addParameter (&makeup);
    makeup.setIconName ("makeup");

    noiseSource = std::make_unique<Noise>();

    list.addParameter (&autoGain);
    autoGain.setIconName ("autoMakeup");
    list.addParameter (&bypass);
    bypass.setIconName ("power");
    list.addParameter (&monitor);
    monitor.setIconName ("listen");

    // Both gauges span 0 to 24, but only gain1 joins the parameter list.
    for (auto* gauge : { &meter.gain1, &meter.gain2 })
    {
        gauge->setMinimum (0.0);
        gauge->setMaximum (24.0);
    }
    meter.gain1.setName ("reduction");
    meter.gain1.setIconName ("gauge");
    list.addParameter (&meter.gain1);

    type = std::make_unique<SimpleParameter> ("type", 0.0, 4.0, 2.0);
    type->setTranslationKey ("ClipType");
    type->setIconName ("saturation");
    const char* curveNames[] = { "classic", "noisy", "clean", "cleanII", "glassy" };
    // Option values 0 to 4 match the kernel's Curve enumerators.
    for (int i = 0; i < 5; ++i)
        type->addOption (new ParameterOption (curveNames[i], nullptr, 0, (double) i));

    list.addParameter (ceiling.get());
    list.addParameter (type.get());
}

ETork::~ETork()
{
    // The list points at members that go before the base does.
    getParameterList().clearWithoutDeleting();
}

juce::Array<Parameter*> ETork::getMainParameters()
{
    return { &threshold, &knee, &makeup };
}

juce::Array<Parameter*> ETork::getToolbarParameters()
{
    return { type.get(), ceiling.get() };
}

void ETork::reset (double oversampledRate)
{
    MultiFXChainElement::reset (oversampledRate);
    if (noiseSource != nullptr)
    {
        noiseSource->clearBuffer (noiseState.data());
        // The seed the noise source just wrote restarts the kernel's noise map; both envelopes go
        // to zero.
        kernel.reset (noiseState[0]);
    }
}

namespace
{
    // A state file may store values outside a parameter's range (they are read without
    // limiting); the audio plays them as the nearest end, so a bad file cannot make the
    // output infinite or push the curves past their design.
    double limited (const Parameter& p) noexcept
    {
        return juce::jlimit (p.getMinimum(), p.getMaximum(), p.getValue());
    }

    double limitedGain (const DBParameter& p) noexcept
    {
        const double db = limited (p);
        // An in-range value reuses the parameter's own gain; otherwise the limited dB is
        // converted. A stored threshold of -30 dB in the range -24 to 0 plays as 10^(-24 · 0.05),
        // about 0.063.
        return db == p.getValue() ? p.getGain() : std::pow (10.0, db * 0.05);
    }
}

ClipperSettings ETork::getBlockSettings() noexcept
{
    ClipperSettings s;
    const double t = type->getValue();
    // A fractional or out-of-range type becomes -1, for example 2.5, which the kernel leaves
    // untouched.
    s.type = (t == std::floor (t) && t >= 0.0 && t <= 4.0) ? (int) t : -1;
    s.knee = limited (knee);
    s.threshold = limitedGain (threshold);
    s.outputGain = ClipperSettings::outputGainFor (monitor.getValue() != 0.0, autoGain.getValue() != 0.0,
                                                   s.threshold, limitedGain (*ceiling), limitedGain (makeup));
    s.rate = getOversampledRate();
    return s;
}

void ETork::process (SSE2Buffer* block, Vec2d*) noexcept
{
    if (block == nullptr || bypass.getValue() != 0.0)
        return;
    const double peak = kernel.process (block->data(), block->size(), getBlockSettings());
    // A peak of 0 marks an untouched block, so the meter keeps its reading.
    if (peak > 0.0)
        meter.raise (peak);
}
