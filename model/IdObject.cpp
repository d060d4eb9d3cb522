/*
 * Holds the object's Uuid and broadcasts whenever it changes. Text is first checked by parseId for
 * shape, so malformed text never changes the id.
 */
#include "model/IdObject.h"

void IdObject::setId (const juce::Uuid& newId)
{
    if (newId == id)
        return;

    id = newId;
    sendChangeMessage();
}

void IdObject::newId()
{
    setId (juce::Uuid());
}

bool IdObject::setIdFromText (const juce::String& text)
{
    juce::Uuid parsed = id;

    if (! parseId (text, parsed))
        return false;

    setId (parsed);
    return true;
}

bool IdObject::parseId (const juce::String& text, juce::Uuid& result)
{
    const auto trimmed = text.trim();
    const bool dashed = trimmed.length() == 36;

    if (trimmed.length() != 32 && ! dashed)
        return false;

    for (int i = 0; i < trimmed.length(); ++i)
    {
        const auto c = trimmed[i];
        // These are the dash positions of the 8-4-4-4-12 form: eight digits at 0 to 7, a dash at
        // 8, four digits at 9 to 12, a dash at 13, and so on.
        const bool dashPosition = dashed && (i == 8 || i == 13 || i == 18 || i == 23);

        if (dashPosition ? c != '-' : juce::CharacterFunctions::getHexDigitValue (c) < 0)
            return false;
    }

    // JUCE's own parser skips non-digits, which is safe once the shape is checked.
    result = juce::Uuid (trimmed);
    return true;
}
