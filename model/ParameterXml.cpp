// The two XML forms of a parameter.
#include "model/Parameter.h"

#include "model/Identifiers.h"
#include "model/NumberText.h"
#include "model/ParameterUndo.h"
#include "model/VEXOHistory.h"

#include <cmath>

std::unique_ptr<juce::XmlElement> Parameter::createParameterXml (const juce::String& suffix, int mode)
{
    auto element = std::make_unique<juce::XmlElement> (ids::parameter);
    element->setAttribute (ids::name, getName() + suffix);
    element->setAttribute (ids::value, numberToText (getValue()));
    ModulationTarget::writeXml (*element, mode);
    return element;
}

void Parameter::writeToXml (juce::XmlElement& parent, int mode, const juce::String& suffix)
{
    parent.addChildElement (createParameterXml (suffix, mode).release());
}

const juce::XmlElement* Parameter::findParameterXml (const juce::XmlElement& element, const juce::String& suffix) const
{
    const auto key = getName() + suffix;

    if (element.getTagName() == ids::parameter)
        if (element.getStringAttribute (ids::name).equalsIgnoreCase (key))
            return &element;

    if (element.getTagName().equalsIgnoreCase (ids::parameters))
        return element.getChildByAttribute (ids::name, key);

    for (auto* child : element.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (ids::parameter) && child->getStringAttribute (ids::name) == key)
            return child;

    return nullptr;
}

void Parameter::readFromXml (const juce::XmlElement& element, int mode, VEXOHistory* history, const juce::String& suffix)
{
    if (locked)
        return;

    auto* found = findParameterXml (element, suffix);
    if (found == nullptr)
        return;

    // A stored value outside the range is taken as it is; the next edit clamps again.
    // Only this thread's setValue is lifted: a host may set the value on its audio thread
    // while a state is read here.
    struct ClampOff
    {
        explicit ClampOff (std::atomic<juce::Thread::ThreadID>& t)
            : thread (t), saved (t.exchange (juce::Thread::getCurrentThreadId(), std::memory_order_relaxed)) {}
        ~ClampOff() { thread.store (saved, std::memory_order_relaxed); }
        std::atomic<juce::Thread::ThreadID>& thread;
        const juce::Thread::ThreadID saved;
    } clampOff (unclampedThread);

    const auto key = getName() + suffix;
    const double v = found->hasAttribute (key) ? doubleAttribute (*found, key, getDefaultValue())
                                               : doubleAttribute (*found, ids::value, 0.0);

    // "inf", "nan" and "1e400" all parse; none of them is a value to keep.
    if (std::isfinite (v))
    {
        // An undo or redo in progress refuses a nested step (the value would be dropped),
        // so then, as without a history, the value is set directly.
        bool recorded = false;
        if (history != nullptr && ! history->isPerformingUndoRedo())
            recorded = history->perform (new UndoableParameterChange (*this, v));

        if (! recorded)
            setValue (nullptr, {}, true, v);
    }

    ModulationTarget::readXml (*found, mode, history);
}

void Parameter::readXml (const juce::XmlElement& element, int mode, VEXOHistory* history)
{
    loadParameterXml (element, mode, history);
}

void Parameter::writeXml (juce::XmlElement& element, int mode)
{
    saveParameterXml (element, mode);
}

void Parameter::loadParameterXml (const juce::XmlElement& element, int mode, VEXOHistory* history)
{
    if (mode != XmlAble::fullState && locked)
        return;

    locked = element.getBoolAttribute (ids::locked, locked);
    setValue (history, {}, true, doubleAttribute (element, ids::value, getValue()));
    // An element without "name" keeps the name: renaming to nothing would also change the
    // tag and key under which every later load looks for this parameter.
    if (element.hasAttribute (ids::name))
        setName (element.getStringAttribute (ids::name));
    ModulationTarget::readXml (element, mode, history);
}

void Parameter::saveParameterXml (juce::XmlElement& element, int mode)
{
    element.setAttribute (ids::name, getName());
    element.setAttribute (ids::value, numberToText (getValue()));
    ModulationTarget::writeXml (element, mode);
}
