#pragma once

#include "model/NamableObject.h"

/** The ordinary namable object: stores its name and a read-only flag, and sends a change
    message when the name changes (or when asked to even if it does not). */
class SimpleNamableObject : public virtual NamableObject
{
public:
    SimpleNamableObject() = default;
    ~SimpleNamableObject() override = default;

    /** Stores the name; nameChanged runs when it differed or when notifyAlways is true. */
    virtual void setName (const juce::String& newName, bool notifyAlways);
    void setName (const juce::String& newName) override;
    juce::String getName() const override { return name; }

    /** Stores the flag and sends a change message, also when it does not change. */
    virtual void setNameReadOnly (bool readOnly);
    bool isNameReadOnly() const override { return nameReadOnly; }

    /** Sends a change message; override to react to renaming. */
    virtual void nameChanged();

private:
    bool nameReadOnly = false;
    juce::String name;
};
