#pragma once

#include <juce_events/juce_events.h>

/** The identity every persistent object carries: a random version-4 id made at
    construction, saved and restored with the object so that identities survive a reload.
    Changing the id sends a change message. */
class IdObject : public virtual juce::ChangeBroadcaster
{
public:
    IdObject() = default;
    ~IdObject() override = default;

    juce::Uuid getId() const { return id; }

    /** The stored text form: 32 lower-case hexadecimal digits. */
    juce::String getIdText() const { return id.toString(); }

    /** Stores the id and sends a change message when it differs from the present one. */
    void setId (const juce::Uuid& newId);

    /** Gives the object a fresh random identity (used for duplicates). */
    void newId();

    /** Takes the id from stored text. Text that is not a well-formed id keeps the present
        id and returns false; an equal id changes nothing and sends nothing. */
    bool setIdFromText (const juce::String& text);

    /** Parses exactly 32 hexadecimal digits, or the dashed 8-4-4-4-12 form, either letter
        case, surrounding white space ignored. Anything else returns false and leaves
        `result` alone. */
    static bool parseId (const juce::String& text, juce::Uuid& result);

private:
    juce::Uuid id;
};
