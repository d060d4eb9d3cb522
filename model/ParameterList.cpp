#include "model/ParameterList.h"

#include "model/Identifiers.h"
#include "model/Parameter.h"

namespace
{
    // A read-only parameter is a display (a meter reading), not a setting: stored, it would
    // make every save of an unchanged session differ; read back, it would show a stale reading.
    bool isStored (const Parameter& parameter)
    {
        return ! parameter.isReadOnly();
    }
}

ParameterList::ParameterList() = default;

ParameterList::~ParameterList()
{
    masterReference.clear();
}

void ParameterList::addParameter (Parameter* parameter, const juce::String& key)
{
    insertParameter (-1, parameter, key);
}

void ParameterList::insertParameter (int index, Parameter* parameter, const juce::String& key)
{
    if (parameter == nullptr)
        return;

    const auto k = key.isNotEmpty() ? key : parameter->getDisplayName();
    if (! juce::isPositiveAndNotGreaterThan (index, parameters.size()))
        index = parameters.size();

    parameters.insert (index, parameter);
    keys.insert (index, k);
    keyMap.set (k, parameter);

    // The list does not listen to its parameters: it has nothing to do with their
    // messages, and a listener makes every value change post one to the message thread,
    // also from the audio thread with no view open.
    sendChangeMessage();
}

juce::String ParameterList::getParameterName (int index)
{
    if (auto* p = getParameter (index))
        return p->getDisplayName();
    return {};
}

Parameter* ParameterList::getParameterForKey (const juce::String& key) const
{
    return keyMap.contains (key) ? keyMap[key] : nullptr;
}

juce::Array<Parameter*> ParameterList::getParameters() const
{
    juce::Array<Parameter*> copy;
    for (auto* p : parameters)
        copy.add (p);
    return copy;
}

void ParameterList::clearWithoutDeleting()
{
    parameters.clearQuick (false);
}

void ParameterList::writeToXml (juce::XmlElement& parent, int mode)
{
    auto element = std::make_unique<juce::XmlElement> (ids::parameters);
    element->setAttribute (ids::name, getName());
    for (int i = parameters.size(); --i >= 0;)
        if (isStored (*parameters.getUnchecked (i)))
            parameters.getUnchecked (i)->writeToXml (*element, mode, {});
    parent.addChildElement (element.release());
}

void ParameterList::readFromXml (const juce::XmlElement& element, int mode, VEXOHistory* history)
{
    const juce::XmlElement* source = &element;
    for (auto* child : element.getChildIterator())
    {
        if (child->getTagName().equalsIgnoreCase (ids::parameters)
            && (! child->hasAttribute (ids::name) || child->getStringAttribute (ids::name) == getName()))
        {
            source = child;
            break;
        }
    }

    for (int i = parameters.size(); --i >= 0;)
        if (isStored (*parameters.getUnchecked (i)))
            parameters.getUnchecked (i)->readFromXml (*source, mode, history, {});
}
