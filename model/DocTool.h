#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>

/** The help entries of the editor's controls, read from "help.txt" files.

    A help file is plain text. A line starting with "#" is a header: every "#" is removed
    and the rest is split at "/" into key, title (the key when empty) and flags as JSON.
    The lines up to the next header are the entry's text, each followed by "\n". In a
    text, "###key", "##key" and "#key" stand for the title of that entry; a line starting
    with "+" is a sub-heading.

    One table serves the whole process. Every product construction reloads it, also on
    hosts that construct instances on several threads, so a load builds a new table and
    swaps it in under a lock; lookups work on whole tables. */
class DocTool : public juce::DeletedAtShutdown
{
public:
    /** The name of the help files in the maker's common folder and in a product folder. */
    static constexpr const char* fileName = "help.txt";
    /** Colour id the look-and-feel sets for help text; a light grey when it sets none. */
    static constexpr int helpTextColourId = 0x3f10001;
    /** Expanded help texts stop growing at this many characters (references between
        entries could otherwise multiply a text without bound). */
    static constexpr int maxExpandedLength = 1 << 20;

    struct Entry
    {
        juce::String key;
        juce::String title;
        juce::String text;  // lines, each followed by "\n"
        juce::var multi;    // the flags' "multi" member, void when absent
    };

    ~DocTool() override;

    JUCE_DECLARE_SINGLETON (DocTool, false)

    /** Replaces the entries with those of "help.txt" in the product folder's parent, then
        those of "help.txt" in the product folder (which win on equal keys); a file missing
        from the data folders is read from the shipped data folder. Keys seen before stay in
        the key list. Unreadable files contribute nothing. */
    void loadHelp (const juce::File& productDataFolder);

    /** The product folder of the last load. */
    juce::File getProductFolder() const;

    juce::String getTitle (const juce::String& key) const;

    /** The entry's text with references expanded; empty when there is no entry. */
    juce::String getText (const juce::String& key) const;

    std::optional<Entry> findEntry (const juce::String& key) const;

    /** The component's help key: its name when that is a key, else its component ID when
        that is one (the editor's controls carry their key as their ID); else empty. */
    juce::String getHelpKey (const juce::Component& component) const;

    /** The help text of the component's help key; empty without a key or an entry. */
    juce::String getTextForComponent (juce::Component* component) const;

    /** The component or its nearest ancestor that has a help key, or null. */
    juce::Component* findHelpComponent (juce::Component* component) const;

    /** The formatted help of the component's help component: a bold title, sub-headings
        and flowed paragraphs; empty when there is no help. */
    juce::AttributedString createHelpText (juce::Component* component) const;

    /** Replaces "###key", "##key" and "#key" with the key's title, key by key in the
        order the keys first appeared. */
    juce::String expandReferences (const juce::String& text) const;

private:
    DocTool() = default;

    struct Table
    {
        juce::File productFolder;
        std::map<juce::String, Entry> entries;
        juce::StringArray keys; // in order of first appearance, kept across loads
    };

    std::shared_ptr<const Table> current() const;
    static void parseHelpFile (const juce::File& file, Table& table);
    static juce::String expand (const Table& table, const juce::String& text);
    static const Entry* find (const Table& table, const juce::String& key);

    std::mutex loadLock;              // one load at a time, so key lists never lose keys
    mutable juce::SpinLock tableLock; // guards the pointer only
    std::shared_ptr<const Table> table { std::make_shared<Table>() };
};
