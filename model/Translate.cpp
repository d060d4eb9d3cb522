#include "model/Translate.h"

#include "model/JsonReading.h"
#include "model/XmlReading.h"

JUCE_IMPLEMENT_SINGLETON (Translate)

namespace
{
    // Names are matched exactly; comparing the text of each property also keeps arbitrary
    // caller keys out of JUCE's global identifier pool.
    const juce::var* findProperty (const juce::var& object, const juce::String& name)
    {
        if (auto* dynamic = object.getDynamicObject())
            for (const auto& property : dynamic->getProperties())
                if (property.name.toString() == name)
                    return &property.value;
        return nullptr;
    }

    juce::String fillPlaceholders (juce::String text, const juce::StringPairArray& placeholders)
    {
        for (int i = 0; i < placeholders.size(); ++i)
            text = text.replace ("$" + placeholders.getAllKeys()[i] + "$", placeholders.getAllValues()[i]);
        return text;
    }
}

Translate::~Translate()
{
    clearSingletonInstance();
}

juce::String Translate::lookUp (const juce::String& section, const juce::String& key) const
{
    juce::var current;
    {
        const juce::SpinLock::ScopedLockType guard (tableLock);
        current = table; // shares the document; it is never modified after parsing
    }

    const auto* sectionObject = findProperty (current, section.isEmpty() ? juce::String (defaultSection) : section);
    if (sectionObject == nullptr)
        return {};

    const auto* text = findProperty (*sectionObject, key);
    return text != nullptr ? text->toString() : juce::String();
}

juce::String Translate::getText (const juce::String& section, const juce::String& key,
                                 const juce::StringPairArray& placeholders) const
{
    const auto text = lookUp (section, key);
    if (text.isEmpty())
        return "!! " + section + "." + key + " !!";
    return fillPlaceholders (text, placeholders);
}

juce::String Translate::getNumberedText (const juce::String& section, int number,
                                         const juce::StringPairArray& placeholders) const
{
    return fillPlaceholders (lookUp (section, juce::String (number)), placeholders);
}

bool Translate::loadFromFile (const juce::File& file)
{
    juce::String text;
    juce::var parsed;
    if (XmlReading::readTextFile (file, text))
        parsed = JsonReading::parse (text);

    const bool loaded = ! parsed.isVoid();
    swapIn (std::move (parsed));
    return loaded;
}

void Translate::setTable (const juce::var& newTable)
{
    // A deep copy, so that the caller's later edits never reach a table others read.
    swapIn (newTable.clone());
}

void Translate::swapIn (juce::var newTable)
{
    {
        const juce::SpinLock::ScopedLockType guard (tableLock);
        std::swap (table, newTable);
    }
    // The old document is released here, outside the lock, unless a reader still holds it.
}
