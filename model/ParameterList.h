#pragma once

#include "model/ParameterSource.h"
#include "model/SimpleNamableObject.h"

#include <juce_events/juce_events.h>

class Parameter;
class VEXOHistory;

/** A named, ordered collection of parameters, each added under a key, saved as one
    "parameters" element. The list deletes its parameters with itself unless its owner
    calls clearWithoutDeleting first (parameters that are the owner's own members).

    The frame's list "pluginParameters" is the host's parameter list: its order is the
    host's parameter numbering. Lists are filled during construction and only read after. */
class ParameterList : public juce::ChangeListener,
                      public ParameterSource,
                      public SimpleNamableObject,
                      public virtual juce::ChangeBroadcaster
{
public:
    ParameterList();
    ~ParameterList() override;

    /** Nothing here: the list does not listen to its parameters' messages. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    int getNumParameters() override { return parameters.size(); }
    int size() const noexcept { return parameters.size(); }
    /** Null for an index out of range (the host may ask for any index). */
    Parameter* getParameter (int index) override { return parameters[index]; }
    /** No bounds check: the index must be below size(). */
    Parameter* getUnchecked (int index) const noexcept { return parameters.getUnchecked (index); }

    /** Appends the parameter under the key (its display name when the key is empty). */
    void addParameter (Parameter* parameter, const juce::String& key = {});
    /** The same at an index; an index out of range appends. */
    void insertParameter (int index, Parameter* parameter, const juce::String& key = {});

    /** The display name of the parameter at the index; empty when out of range. */
    juce::String getParameterName (int index);
    /** The key the parameter at the index was added under; empty when out of range. */
    juce::String getKey (int index) const { return keys[index]; }
    /** The parameter last added under the key, or null. */
    Parameter* getParameterForKey (const juce::String& key) const;

    /** A copy of the parameter pointers, in list order. */
    juce::Array<Parameter*> getParameters() const;

    /** Forgets the parameters without deleting them; keys and key map stay. */
    void clearWithoutDeleting();

    /** Appends a "parameters" element ("name" = the list's name) holding the parameters'
        elements from the last parameter to the first. Read-only parameters (meter
        readings) are not settings and are left out. */
    void writeToXml (juce::XmlElement& parent, int mode);
    /** Reads every parameter but the read-only ones from the first "parameters" child (any
        case) that is unnamed or carries this list's name, else from the element itself; an
        element stored for a read-only parameter is ignored. With a history every value read
        becomes a step of the history's current transaction. */
    void readFromXml (const juce::XmlElement& element, int mode, VEXOHistory* history);

private:
    juce::OwnedArray<Parameter> parameters;
    juce::StringArray keys;
    juce::HashMap<juce::String, Parameter*> keyMap { 101 };

    JUCE_DECLARE_WEAK_REFERENCEABLE (ParameterList)
    JUCE_DECLARE_NON_COPYABLE (ParameterList)
};
