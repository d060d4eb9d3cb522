/*
 * Implements Parameter around setValue, the single path by which the value changes: reject NaN,
 * clamp, round to options, compare, store, record undo, report the change to the gesture layer,
 * send a change message, then call listeners. The normalised helpers map through getMinimum and
 * getMaximum, which kinds override. Text comes from the matching option or the weak-referenced
 * converter, and display names from DocTool when it exists. Gestures are counted so nested holds
 * notify once, and parameter listeners keep a back-list, registeredWith, of the parameters they
 * listen to.
 */
#include "model/Parameter.h"

#include "model/DocTool.h"
#include "model/ParameterUndo.h"
#include "model/VEXOHistory.h"

#include <cmath>

Parameter::Parameter (const juce::String& parameterName)
{
    // The parameter is its own converter by default; the weak reference lets getTextForValue fall
    // back to convertToText when a converter is gone.
    textConverter = static_cast<ParameterTextConverter*> (this);
    setName (parameterName);
    hasDisplay = false;
}

Parameter::~Parameter()
{
    // Undo steps and controls holding this parameter must find it gone before anything
    // else is taken down.
    masterReference.clear();
    listeners.clear();
    options.clear();
}

//==============================================================================
void Parameter::setValue (VEXOHistory* history, const juce::String& transactionName, bool, double v)
{
    // NaN is rejected first because every comparison with NaN is false, so the range checks would
    // let it through.
    if (std::isnan (v))
        return;

    // False when the kind turns clamp off or this thread is reading the compact element; then
    // finite values outside the range are kept, but infinities are still refused.
    const bool clamping = isClamping();
    if (clamping)
    {
        const double lo = getMinimum();
        const double hi = getMaximum();
        if (v < lo)
            v = lo;
        else if (v > hi)
            v = hi;
    }
    else if (! std::isfinite (v))
    {
        return;   // an infinite stored value would poison every derived value
    }

    if (! options.isEmpty())
    {
        // Example with options 0..3: 2.5 becomes 2 and 3.5 becomes 4. Unclamped, limitToOptions
        // then brings 4 back to 3.
        v = std::nearbyint (v);   // halves to even under the default rounding mode
        if (! clamping)
            limitToOptions (v);
    }

    // Compared after limiting and rounding: a value past an end must not re-notify the
    // listeners (the oversampler settings rebuild their filters on every notification).
    const double old = getValue();
    // Example: clamped to a maximum of 1 while the value is already 1, setting 1.4 returns here
    // with no notification.
    if (v == old || std::isnan (old))
        return;

    // Taken before the store so the undo step runs from the old normalised value to the new one.
    if (history != nullptr)
        startValue = getNormalisedValue();

    storeValue (v);
    valueChanged (v);

    if (history != nullptr)
        recordParameterUndo (history, transactionName);

    // Inside an edit the host hears that the parameter is held before it hears the value.
    ParameterGesture::parameterChanging (*this);
    sendChangeMessage();

    // The lock is held for the whole loop, so listeners added or removed on another thread wait
    // until every listener has run.
    const juce::ScopedLock listenersLock (listeners.getLock());
    for (int i = 0; i < listeners.size(); ++i)
        if (auto* l = listeners.getUnchecked (i))
            l->parameterChanged (this, history);
}

bool Parameter::isClamping() const noexcept
{
    return clamp && unclampedThread.load (std::memory_order_relaxed) != juce::Thread::getCurrentThreadId();
}

void Parameter::limitToOptions (double& v) const
{
    // Requires at least one option. The bounds are the rounded smallest and largest option values.
    double lo = options.getFirst()->getValue();
    double hi = lo;
    for (auto* o : options)
    {
        lo = juce::jmin (lo, o->getValue());
        hi = juce::jmax (hi, o->getValue());
    }
    v = juce::jlimit (std::nearbyint (lo), std::nearbyint (hi), v);
}

void Parameter::setNormalisedValue (VEXOHistory* history, bool notifyViews, double x)
{
    const double lo = getMinimum();
    // Example: range 0..10 and x 1.5 gives 15, which is clamped to 10 only while clamping.
    setValue (history, {}, notifyViews, lo + (getMaximum() - lo) * x);
}

double Parameter::getNormalisedValue() const
{
    const double lo = getMinimum();
    const double range = getMaximum() - lo;
    // A range of zero (minimum equal to maximum) returns 0 instead of dividing by zero.
    return range != 0.0 ? (getValue() - lo) / range : 0.0;
}

double Parameter::getDefaultNormalisedValue() const
{
    const double lo = getMinimum();
    const double range = getMaximum() - lo;
    return range != 0.0 ? (getDefaultValue() - lo) / range : 0.0;
}

void Parameter::valueChanged (double newValue)
{
    // The modulation base is a float, so it holds less precision than the stored double.
    setBaseValue ((float) newValue);
}

void Parameter::setFromDrag (double distance, double step)
{
    // Example: start 0.5, distance 10 and step 0.01 give 0.6, which on a range of 0..200 sets 120.
    const double x = distance * step + startValue;
    const double lo = getMinimum();
    setValue (nullptr, {}, true, lo + (getMaximum() - lo) * x);
}

void Parameter::copyValueFrom (Parameter& other, VEXOHistory* history)
{
    setValue (history, {}, true, other.getValue());
}

void Parameter::recordParameterUndo (VEXOHistory* history, const juce::String& transactionName)
{
    if (history == nullptr || ! undoable)
        return;

    const double now = getNormalisedValue();
    if (startValue == now)
        return;

    // JUCE refuses (and asserts on) a perform made while an undo or redo runs; the value
    // is in place already, so there is simply nothing to record.
    if (history->isPerformingUndoRedo())
        return;

    // Without a name the step joins the transaction already open.
    if (transactionName.isNotEmpty())
        history->beginNewTransaction ("change \"" + transactionName + "\"");

    history->perform (new ParameterChangeHistoryItem (*this, now));

    // The change is recorded: a second record of the same gesture (setValueOfAll records
    // its own step, and the menu records again after it) must not add a duplicate.
    startValue = now;
}

//==============================================================================
void Parameter::addOption (ParameterOption* option)
{
    options.add (option);
}

ParameterOption* Parameter::getCurrentOption() const
{
    // Exact equality; a non-zero key equal to optionKey also makes an option current when its
    // value differs.
    const double v = getValue();
    for (auto* o : options)
        if (o->getValue() == v || (o->getKey() != 0 && o->getKey() == optionKey))
            return o;
    return nullptr;
}

//==============================================================================
juce::String Parameter::getTextForValue()
{
    const int n = options.size();
    if (n == 0 || continuous)
        return textConverter != nullptr ? textConverter->convertToText (this) : convertToText (this);

    const double v = getValue();
    auto matches = [this, v] (const ParameterOption& o)
    {
        return o.getValue() == v || (o.getKey() != 0 && o.getKey() == optionKey);
    };

    // With two options the second's name is returned whenever the first does not match, even when
    // neither does.
    if (n == 2)
        return matches (*options.getUnchecked (0)) ? options.getUnchecked (0)->getName()
                                                   : options.getUnchecked (1)->getName();

    // Scans from last to first, so when several options match the last one wins, while
    // getCurrentOption returns the first.
    for (int i = n; --i >= 0;)
        if (matches (*options.getUnchecked (i)))
            return options.getUnchecked (i)->getName();

    return textConverter != nullptr ? textConverter->convertToText (this) : convertToText (this);
}

juce::String Parameter::convertToText (Parameter* parameter)
{
    // Two decimal places: 0.5 gives "0.50".
    return juce::String (parameter->getValue(), 2);
}

juce::String Parameter::convertToName (Parameter* parameter)
{
    return parameter->getDisplayName();
}

juce::String Parameter::getDisplayName() const
{
    // DocTool is only consulted when it already exists; nothing creates it here.
    if (auto* docs = DocTool::getInstanceWithoutCreating())
    {
        const auto title = docs->getTitle (getTranslationKey());
        if (title.isNotEmpty())
            return title;
    }
    return label.isNotEmpty() ? label : getName();
}

juce::String Parameter::getTranslationKey() const
{
    if (translationKey.isNotEmpty())
        return translationKey;
    const auto n = getName();
    // Example: "gain" gives "Gain"; an empty name gives an empty key.
    return n.substring (0, 1).toUpperCase() + n.substring (1);
}

void Parameter::setLabel (const juce::String& text)
{
    label = text;
    sendChangeMessage();
}

juce::String Parameter::getIconName() const
{
    if (auto* o = getCurrentOption())
        if (o->getIconName().isNotEmpty())
            return o->getIconName();
    return iconName;
}

void Parameter::setIconName (const juce::String& name)
{
    iconName = name;
    sendChangeMessage();
}

void Parameter::setName (const juce::String& newName)
{
    setName (newName, false);
}

void Parameter::setName (const juce::String& newName, bool notifyAlways)
{
    setXmlName (newName);
    SimpleNamableObject::setName (newName, notifyAlways);
}

void Parameter::setReadOnly (bool shouldBeReadOnly)
{
    readOnly = shouldBeReadOnly;
    sendChangeMessage();
}

void Parameter::setEnabled (bool shouldBeEnabled)
{
    enabled = shouldBeEnabled;
    sendChangeMessage();
}

//==============================================================================
void Parameter::beginGesture()
{
    // Only the first hold notifies: begin, begin, end, end gives one began and one ended.
    if (gestureDepth++ > 0)
        return;

    const juce::ScopedLock sl (gestureListeners.getLock());
    for (auto* l : gestureListeners)
        l->parameterGestureBegan (*this);
}

void Parameter::endGesture()
{
    // An end without a hold is ignored, so the depth never goes below 0.
    if (gestureDepth == 0 || --gestureDepth > 0)
        return;

    const juce::ScopedLock sl (gestureListeners.getLock());
    for (auto* l : gestureListeners)
        l->parameterGestureEnded (*this);
}

void Parameter::addGestureListener (ParameterGestureListener* listener)
{
    if (listener != nullptr)
        gestureListeners.addIfNotAlreadyThere (listener);
}

void Parameter::removeGestureListener (ParameterGestureListener* listener)
{
    gestureListeners.removeAllInstancesOf (listener);
}

ParameterGestureListener* Parameter::getGestureListener (int index) const
{
    return gestureListeners[index];
}

//==============================================================================
void Parameter::addParameterListener (ParameterListener* listener)
{
    if (listener == nullptr)
        return;

    // The back-reference is added only on a new registration, so registeredWith holds this
    // parameter once.
    if (listeners.addIfNotAlreadyThere (listener))
        listener->registeredWith.add (this);

    // The follower takes the value without a history, so this sync is never undoable.
    if (auto* follower = dynamic_cast<Parameter*> (listener))
        follower->parameterChanged (this, nullptr);
}

void Parameter::removeParameterListener (ParameterListener* listener)
{
    listeners.removeAllInstancesOf (listener);

    // Walks backwards so removing an entry does not skip the one after it.
    if (listener != nullptr)
        for (int i = listener->registeredWith.size(); --i >= 0;)
            if (listener->registeredWith.getReference (i).get() == this)
                listener->registeredWith.remove (i);
}

void Parameter::parameterChanged (Parameter* parameter, VEXOHistory* history)
{
    if (parameter != nullptr)
        setValue (history, {}, true, parameter->getValue());
}

ParameterOption::ParameterOption (const juce::String& optionName, ParameterOptionHandler* h,
                                  juce::uint64 k, double v)
    : value (v), key (k), handler (h)
{
    setName (optionName);
}
