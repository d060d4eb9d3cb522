/*
 * Holds one oversampling setting. Its ratio, type and minimum-rate parameters feed computeDerived,
 * which runs under the setting's lock and turns them and the host rate into the atomic exponent,
 * factor and filter type. notifyListeners then tells each listener the rendered rate of the
 * effective setting. A setting may follow a weakly held sync source. RowRefresher watches the sync
 * switch and the source's parameters, so the rows show the values in effect again and this
 * setting's own controls are disabled while it follows. Edits of this setting's own parameters
 * come back through parameterChanged into updateRatio.
 */
#include "dsp/MultiOverSampler.h"

#include "model/NumberText.h"
#include "model/Translate.h"

#include <cmath>

namespace
{
    const char* const helpSection = "OverSampler";

    // nearbyint rounds in the current rounding mode. Under the default mode halves go to the even
    // neighbour, so 2.5 gives 2 and 3.5 gives 4.
    int roundHalfEven (double v)
    {
        return (int) std::nearbyint (v);
    }

    // Gives the index of the highest set bit for v ≥ 1, and 0 for smaller v. For 5 the shifts give
    // 2, then 1, then 0, so the result is 2.
    int floorLog2 (int v)
    {
        int e = 0;
        while ((v >> (e + 1)) > 0)
            ++e;
        return e;
    }
}

MultiOverSampler::MultiOverSampler (int length) : firLength (length)
{
    ratio.addParameterListener (this);
    minRate.addParameterListener (this);
    type.addParameterListener (this);
    // The sync switch only refreshes the rows; it does not recompute this setting's derived
    // values.
    sync.addParameterListener (&rowRefresher);

    auto* texts = Translate::getInstance();
    ratio.setLabel ("oversampling ratio");
    ratio.setTranslationKey ("OverSamplingRatio");
    ratio.setHelpText (texts->getNumberedText (helpSection, 1));
    type.setLabel ("oversampling filter type");
    type.setTranslationKey ("OverSamplingType");
    type.setHelpText (texts->getNumberedText (helpSection, 2));
    minRate.setLabel ("minimum sample rate");
    minRate.setHelpText (texts->getNumberedText (helpSection, 0));
    sync.setTranslationKey ("OverSamplingSync");
    sync.setHelpText (texts->getNumberedText (helpSection, 3));

    // Each option's value is its exponent, so "x8" stores 3.
    const char* ratioNames[] = { "x1", "x2", "x4", "x8", "x16", "x32", "x64" };
    for (int i = 0; i < 7; ++i)
        ratio.addOption (new ParameterOption (ratioNames[i], nullptr, 0, (double) i));
    type.addOption (new ParameterOption ("polyphase", nullptr, 0, 0.0));
    type.addOption (new ParameterOption ("linearphase", nullptr, 0, 1.0));
    // New settings use the linear-phase filter; a reset to default still selects polyphase.
    type.setValue (nullptr, {}, true, 1.0);

    setName ("Oversampler");
    // Computes the derived values once from the parameters as set here. No listener is added yet,
    // so nothing is told.
    parameterChanged (nullptr, nullptr);
}

MultiOverSampler::~MultiOverSampler()
{
    // Renderers and other settings holding this one must read null from now on.
    masterReference.clear();
}

//==============================================================================
void MultiOverSampler::computeDerived()
{
    // The ratio parameter is an exponent index, clamped to 0..6.
    int e = juce::jlimit (0, 6, roundHalfEven (ratio.getValue()));
    int f = 1 << e;
    const double host = getHostSampleRate();
    const double minimum = minRate.getValue();
    // The minimum rate can only raise the factor. It is ignored while the host rate is 0
    // (unknown). Example, provided maxFactor − 1 exceeds the quotient: at 44100 Hz with a 192000
    // Hz minimum and x4, the quotient 4.35 floors to 4, which is not below 4. The factor becomes 5
    // and the exponent floorLog2(5) = 2. At 48000 Hz with a 96000 Hz minimum and x1, the factor
    // becomes 3.
    if (host != 0.0 && host < minimum)
    {
        // The factor is one more than the quotient, also when the minimum is an exact
        // multiple of the host rate; it is kept within what a renderer can realise.
        const double need = std::floor (juce::jmin (minimum / host, (double) OversamplingLayout::maxFactor - 1.0));
        if (need >= f)
        {
            f = (int) need + 1;
            e = floorLog2 (f);
        }
    }
    filterType.store (getFilterType(), std::memory_order_relaxed);
    exponent.store (e, std::memory_order_relaxed);
    factor.store (f, std::memory_order_relaxed);
}

void MultiOverSampler::updateRatio()
{
    const juce::ScopedLock sl (lock);
    computeDerived();
    notifyListeners();
}

void MultiOverSampler::setHostSampleRate (double rate)
{
    const juce::ScopedLock sl (lock);
    hostSampleRate.store (rate, std::memory_order_relaxed);
    computeDerived();
    notifyListeners();
}

void MultiOverSampler::notifyListeners()
{
    // The rate is taken from the effective setting. While this setting follows a source, listeners
    // hear the source's rendered factor times the source's host rate.
    const auto& effective = *effectiveSetting();
    const double rate = effective.getRenderedFactor() * effective.getHostSampleRate();
    for (int i = 0; i < listeners.size(); ++i)
    {
        auto* l = listeners.getUnchecked (i);
        l->oversampledRateChanged (rate);
        // A listener that removed itself has moved the rest down by one.
        if (i < listeners.size() && listeners.getUnchecked (i) != l)
            --i;
    }
}

//==============================================================================
void MultiOverSampler::setSyncSource (MultiOverSampler* source)
{
    // Moves the row refresher from the old source's parameters to the new one's, so the rows react
    // only to edits of the setting they may show.
    if (auto* old = syncSource.get())
        for (auto* p : { &old->ratio, &old->type, &old->minRate })
            p->removeParameterListener (&rowRefresher);

    syncSource = source;
    if (source != nullptr)
    {
        sync.setLabel ("same as: " + source->getName());
        for (auto* p : { &source->ratio, &source->type, &source->minRate })
            p->addParameterListener (&rowRefresher);
    }
    // The enabled state depends on the new source as well as on the switch.
    showWhetherFollowing();
}

void MultiOverSampler::showWhetherFollowing()
{
    // A row showing the other setting's value cannot take an edit of this one's: a choice
    // made there would change nothing the user hears.
    const bool following = effectiveSetting() != this;
    // Only parameters whose state must flip are touched.
    for (auto* p : { &ratio, &type, &minRate })
        if (p->isEnabled() == following)
            p->setEnabled (! following);
}

//==============================================================================
MultiOverSampler::Shown::Shown (MultiOverSampler& o, Getter g, const char* name, double minimum, double maximum,
                                double defaultValue)
    : SimpleParameter (name, minimum, maximum, defaultValue), owner (o), inSource (g)
{
}

juce::String MultiOverSampler::Shown::getDisplayText()
{
    auto& effective = owner.getEffectiveSetting();
    // The member pointer picks the same parameter in the followed setting.
    return &effective == &owner ? getTextForValue() : (effective.*inSource)().getTextForValue();
}

double MultiOverSampler::Shown::getDisplayNormalisedValue()
{
    auto& effective = owner.getEffectiveSetting();
    return &effective == &owner ? getNormalisedValue() : (effective.*inSource)().getNormalisedValue();
}

void MultiOverSampler::RowRefresher::parameterChanged (Parameter*, VEXOHistory*)
{
    owner.showWhetherFollowing();
    // The change messages make the rows redraw with the values now in effect.
    for (auto* p : { &owner.ratio, &owner.type, &owner.minRate })
        p->sendChangeMessage();
}

MultiOverSampler* MultiOverSampler::effectiveSetting()
{
    auto* source = syncSource.get();
    // A deleted source reads null through the weak reference, so the setting then falls back to
    // itself.
    return (source != nullptr && sync.getValue() != 0.0) ? source : this;
}

MultiOverSampler& MultiOverSampler::getEffectiveSetting()
{
    return *effectiveSetting();
}

void MultiOverSampler::addListener (Listener* listener)
{
    // Null is ignored, and adding a listener already present changes nothing.
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void MultiOverSampler::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

//==============================================================================
int MultiOverSampler::getFilterType() const
{
    return roundHalfEven (type.getValue());
}

OversamplingLayout MultiOverSampler::getLayout() const noexcept
{
    OversamplingLayout l;
    l.exponent = getExponent();
    l.factor = getFactor();
    l.filterType = filterType.load (std::memory_order_relaxed);
    l.firLength = firLength;
    l.hostSampleRate = getHostSampleRate();
    return l;
}

int MultiOverSampler::getLatencySamples() const noexcept
{
    return getLayout().latencySamples();
}

int MultiOverSampler::maxRenderedFactor (double hostRate) noexcept
{
    // 64 is the largest ratio option. The minimum-rate term mirrors computeDerived with the
    // highest minimum: at 44100 Hz, 1000000 / 44100 floors to 22, giving 23, so 64 remains the
    // result.
    int largest = 1 << 6;
    if (hostRate > 0.0 && hostRate < highestMinRate)
        largest = juce::jmax (largest, (int) juce::jmin (highestMinRate / hostRate, (double) OversamplingLayout::maxFactor - 1.0) + 1);
    return largest;
}

//==============================================================================
void MultiOverSampler::parameterChanged (Parameter*, VEXOHistory*)
{
    updateRatio();
}

juce::Array<juce::PropertyComponent*> MultiOverSampler::getPropertyComponents()
{
    juce::Array<juce::PropertyComponent*> rows;
    // The sync row is offered only while a source exists. Ownership of every row passes to the
    // caller.
    if (syncSource != nullptr)
        rows.add (sync.createPropertyComponent().release());
    rows.add (ratio.createPropertyComponent().release());
    rows.add (type.createPropertyComponent().release());
    rows.add (minRate.createPropertyComponent().release());
    return rows;
}

void MultiOverSampler::writeXml (juce::XmlElement& element, int mode)
{
    sync.writeToXml (element, mode, {});
    element.setAttribute (ids::minRate, numberToText (minRate.getValue()));
    // Ratio and type are written as rounded integers, the forms readXml reads back.
    element.setAttribute (ids::ratio, roundHalfEven (ratio.getValue()));
    element.setAttribute (ids::mode, getFilterType());
}

void MultiOverSampler::readXml (const juce::XmlElement& element, int mode, VEXOHistory* history)
{
    sync.readFromXml (element, mode, history, {});
    // Missing attributes read as ratio 1 (x2), type 1 (linear phase) and minimum rate 0.
    ratio.setValue (nullptr, {}, true, element.getIntAttribute (ids::ratio, 1));
    type.setValue (nullptr, {}, true, element.getIntAttribute (ids::mode, 1));
    minRate.setValue (nullptr, {}, true, doubleAttribute (element, ids::minRate, 0.0));
}
