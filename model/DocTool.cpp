/*
 * Holds the process-wide help table. A load parses the shared help file and then the product's
 * into a fresh table, which replaces the old one by a pointer swap under a spin lock. Readers copy
 * the shared pointer and work on that whole table with no further locking. Lookups resolve a
 * component's key from its name or ID, expand "#key" references into titles within a length cap,
 * and build formatted text for display.
 */
#include "model/DocTool.h"

#include "model/DataFolders.h"
#include "model/JsonReading.h"
#include "model/XmlReading.h"

JUCE_IMPLEMENT_SINGLETON (DocTool)

namespace
{
    /** Replaces every occurrence of `marker`; false (text unchanged) when the result
        would exceed `limit` characters. */
    bool replaceWithin (juce::String& text, const juce::String& marker, const juce::String& replacement, int limit)
    {
        if (marker.isEmpty() || ! text.contains (marker))
            return true;

        juce::String result;
        int from = 0;
        // Each search resumes after the previous marker, so a replacement that contains the marker
        // is not scanned again in this pass.
        for (int at = text.indexOf (marker); at >= 0; at = text.indexOf (from, marker))
        {
            // Checked before each append, so a refused text stays exactly as it was. Example: text
            // "a#k", marker "#k", a 10-character replacement and limit 10 give 0 + 1 + 10 = 11,
            // which is refused.
            if (result.length() + (at - from) + replacement.length() > limit)
                return false;
            result << text.substring (from, at) << replacement;
            from = at + marker.length();
        }
        if (result.length() + (text.length() - from) > limit)
            return false;
        result << text.substring (from);
        text = result;
        return true;
    }
}

DocTool::~DocTool()
{
    // Clears the singleton pointer so a later getInstance does not hand out this deleted object.
    clearSingletonInstance();
}

std::shared_ptr<const DocTool::Table> DocTool::current() const
{
    // Only the pointer copy is locked; a reader's copy keeps its table alive after a later swap.
    const juce::SpinLock::ScopedLockType guard (tableLock);
    return table;
}

void DocTool::loadHelp (const juce::File& productDataFolder)
{
    const std::lock_guard<std::mutex> serialise (loadLock);

    auto fresh = std::make_shared<Table>();
    fresh->productFolder = productDataFolder;
    // Starting from the current key list keeps keys from earlier loads in their order; the entries
    // start empty.
    fresh->keys = current()->keys;

    // Each file as installed in the data folders, else the copy that ships with the plug-in.
    parseHelpFile (withShippedFallback (productDataFolder.getParentDirectory().getChildFile (fileName)), *fresh);
    parseHelpFile (withShippedFallback (productDataFolder.getChildFile (fileName)), *fresh);

    std::shared_ptr<const Table> previous = std::move (fresh);
    {
        const juce::SpinLock::ScopedLockType guard (tableLock);
        // After the swap the old table sits in previous, so if it is destroyed that happens after
        // the spin lock is released.
        std::swap (table, previous);
    }
}

void DocTool::parseHelpFile (const juce::File& file, Table& into)
{
    juce::String content;
    if (! XmlReading::readTextFile (file, content))
        return;

    juce::StringArray lines;
    lines.addLines (content);

    int i = 0;
    while (i < lines.size() && ! lines[i].startsWith ("#"))
        ++i; // lines before the first header belong to no entry

    while (i < lines.size())
    {
        juce::StringArray fields;
        // Every "#" is dropped, even inside the title. Example: "#cutoff/Cut off/{"multi":true}"
        // gives key cutoff, title "Cut off" and multi true.
        fields.addTokens (lines[i].removeCharacters ("#"), "/", "");

        Entry entry;
        entry.key = fields[0];
        entry.title = fields[1].isNotEmpty() ? fields[1] : entry.key;
        entry.multi = JsonReading::parse (fields[2]).getProperty ("multi", {});

        for (++i; i < lines.size() && ! lines[i].startsWith ("#"); ++i)
            entry.text << lines[i] << "\n";

        // A header without a key names nothing a control could ask for, and a reference
        // to it would be a bare "#" inside every text.
        if (entry.key.isEmpty())
            continue;

        into.keys.addIfNotAlreadyThere (entry.key);
        // A later header with the same key, in this file or the product file, replaces the entry
        // while the key keeps its first position.
        into.entries[entry.key] = std::move (entry);
    }
}

const DocTool::Entry* DocTool::find (const Table& t, const juce::String& key)
{
    const auto found = t.entries.find (key);
    return found != t.entries.end() ? &found->second : nullptr;
}

juce::File DocTool::getProductFolder() const
{
    return current()->productFolder;
}

std::optional<DocTool::Entry> DocTool::findEntry (const juce::String& key) const
{
    const auto t = current();
    if (const auto* entry = find (*t, key))
        return *entry;
    return std::nullopt;
}

juce::String DocTool::getTitle (const juce::String& key) const
{
    const auto t = current();
    const auto* entry = find (*t, key);
    return entry != nullptr ? entry->title : juce::String();
}

juce::String DocTool::getText (const juce::String& key) const
{
    const auto t = current();
    const auto* entry = find (*t, key);
    return entry != nullptr ? expand (*t, entry->text) : juce::String();
}

juce::String DocTool::expandReferences (const juce::String& text) const
{
    return expand (*current(), text);
}

juce::String DocTool::expand (const Table& t, const juce::String& text)
{
    auto result = text;
    // Within each key the longer markers go first, so "###k" becomes the title rather than "##"
    // followed by the title.
    for (const auto& key : t.keys)
    {
        // Every marker ends in "#key": without it there is nothing to replace.
        if (! result.contains ("#" + key))
            continue;
        const auto* entry = find (t, key);
        // A key kept from an earlier load but without an entry now turns its markers into empty
        // text.
        const auto title = entry != nullptr ? entry->title : juce::String();
        for (const auto* marker : { "###", "##", "#" })
            if (! replaceWithin (result, marker + key, title, maxExpandedLength))
                return result;
    }
    return result;
}

juce::String DocTool::getHelpKey (const juce::Component& component) const
{
    const auto t = current();
    // The name is checked before the component ID.
    for (const auto& key : { component.getName(), component.getComponentID() })
        if (key.isNotEmpty() && t->keys.contains (key))
            return key;
    return {};
}

juce::String DocTool::getTextForComponent (juce::Component* component) const
{
    if (component == nullptr)
        return {};
    const auto key = getHelpKey (*component);
    return key.isNotEmpty() ? getText (key) : juce::String();
}

juce::Component* DocTool::findHelpComponent (juce::Component* component) const
{
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (getHelpKey (*c).isNotEmpty())
            return c;
    return nullptr;
}

juce::AttributedString DocTool::createHelpText (juce::Component* component) const
{
    juce::AttributedString result;

    const auto t = current();
    auto* helpComponent = findHelpComponent (component);
    // The key comes from the help component, so a child without a key shows its nearest keyed
    // ancestor's help.
    const auto* entry = helpComponent != nullptr ? find (*t, getHelpKey (*helpComponent)) : nullptr;
    if (entry == nullptr)
        return result;

    const juce::Font titleFont (16.0f, juce::Font::bold);
    const juce::Font headingFont (14.0f, juce::Font::bold);
    const juce::Font plainFont (12.0f, juce::Font::plain);

    if (entry->title.isNotEmpty())
        result.append (entry->title + "\n", titleFont);

    // Mirrors the appended text, the title's newline included, so the spacing rule can look at the
    // last character written.
    juce::String built = entry->title.isNotEmpty() ? entry->title + "\n" : juce::String();
    const auto append = [&] (const juce::String& piece, const juce::Font& font)
    {
        result.append (piece, font);
        built << piece;
    };

    for (const auto& line : juce::StringArray::fromLines (expand (*t, entry->text)))
    {
        // All "+" characters are removed and the rest is trimmed. The heading gets two newlines
        // before it and one after.
        if (line.startsWith ("+"))
        {
            append ("\n\n", plainFont);
            append (line.removeCharacters ("+").trim(), headingFont);
            append ("\n", plainFont);
        }
        else if (line.isNotEmpty())
        {
            // Lines of a paragraph flow together; only sub-headings start new ones.
            if (built.isNotEmpty() && ! juce::CharacterFunctions::isWhitespace (built.getLastCharacter()))
                append (" ", plainFont);
            append (line, plainFont);
        }
    }

    // The colour comes from the default look-and-feel, not the component's own, and covers the
    // whole string.
    const auto& lookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();
    result.setColour (lookAndFeel.isColourSpecified (helpTextColourId) ? lookAndFeel.findColour (helpTextColourId)
                                                                       : juce::Colours::lightgrey);
    return result;
}
