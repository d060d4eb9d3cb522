#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

/** The process-wide table of texts looked up by section and key.

    The table is a JSON object of sections, each an object of keys and texts. It can be
    replaced per language or per product without rebuilding. Products reload it when
    they are constructed, possibly while other instances read it on another thread, so
    a load parses into a new table and swaps it in under a lock; readers take a
    reference to whole tables and never see one half built. */
class Translate : public juce::DeletedAtShutdown
{
public:
    /** The file name of the table inside a product's data folder. */
    static constexpr const char* fileName = "translation.json";
    /** The section an empty section argument stands for. */
    static constexpr const char* defaultSection = "default";

    ~Translate() override;

    JUCE_DECLARE_SINGLETON (Translate, false)

    /** The text of the key in the section with each "$name$" replaced by its value;
        "!! section.key !!" (section as given) when the text is missing or empty. */
    juce::String getText (const juce::String& section, const juce::String& key,
                          const juce::StringPairArray& placeholders = {}) const;

    /** The text stored under the number written in decimal; empty when missing. */
    juce::String getNumberedText (const juce::String& section, int number,
                                  const juce::StringPairArray& placeholders = {}) const;

    /** Replaces the table with the JSON document in the file, read through the safe file
        reader; a missing, oversized, too deeply nested or malformed file leaves an empty table. Returns
        whether a table was loaded. */
    bool loadFromFile (const juce::File& file);

    /** Replaces the table with a parsed document (void for none). */
    void setTable (const juce::var& table);

private:
    Translate() = default;

    void swapIn (juce::var newTable);
    juce::String lookUp (const juce::String& section, const juce::String& key) const;

    mutable juce::SpinLock tableLock;
    juce::var table; // the parsed document; replaced whole, never changed in place
};
