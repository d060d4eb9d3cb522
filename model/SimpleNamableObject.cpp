/*
 * Setting a name calls nameChanged, which by default sends a change message, only when the name
 * differs or notification is forced.
 */
#include "model/SimpleNamableObject.h"

void SimpleNamableObject::setName (const juce::String& newName, bool notifyAlways)
{
    const bool differs = newName != name;
    // Stored before nameChanged runs, so an override already sees the new name.
    name = newName;

    if (differs || notifyAlways)
        nameChanged();
}

void SimpleNamableObject::setName (const juce::String& newName)
{
    setName (newName, false);
}

void SimpleNamableObject::setNameReadOnly (bool readOnly)
{
    nameReadOnly = readOnly;
    sendChangeMessage();
}

void SimpleNamableObject::nameChanged()
{
    sendChangeMessage();
}
