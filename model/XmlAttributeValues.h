#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

/** Attribute values that hold references (&#233;, &amp;, ...), decoded in one pass before
    JUCE's parser reads the document.

    JUCE's parser appends each reference it decodes to the value read so far, which finds
    the end of that value and copies it into a new block every time: a value of N references
    takes time in N². Here every such value of a document that expat has found well-formed is
    decoded first, the way JUCE decodes it, and handed on as the characters it stands for.
    Only an ampersand and the value's quote cannot stand as themselves: a value keeps at most
    maxReferencesLeft references for those (choosing the quote it does not contain), and a
    value that would need more is handed on empty and set on the element after parsing. */
class XmlAttributeValues
{
public:
    /** References a value may keep for JUCE's parser to decode: each costs a copy of the value. */
    static constexpr int maxReferencesLeft = 32;

    /** Notes a start tag that holds an ampersand: its bytes [offset, offset + size) in the
        document, from its '<' to its '>', and its element's index in document order. */
    void noteStartTag (size_t offset, size_t size, int elementIndex);

    bool isEmpty() const noexcept { return tags.empty(); }

    /** The document's bytes from `from` to `size`, with the values of the noted tags decoded;
        false when a noted tag or reference cannot be read (never for a document that expat
        has found well-formed). */
    bool rewrite (const char* utf8, size_t from, size_t size, std::string& result);

    /** Sets the values that went to JUCE's parser empty, on the elements parsed from the
        rewritten document; false when an element is not where the document had it. With
        `rootOnly` only the root element's values are set. */
    bool restore (juce::XmlElement& root, bool rootOnly) const;

private:
    struct Tag
    {
        size_t offset, size;
        int element;
    };

    struct LateValue
    {
        int element;
        juce::String tagName;
        juce::Identifier name;
        juce::String value;
    };

    bool rewriteTag (const char* tag, size_t size, int element, std::string& result);

    std::vector<Tag> tags;
    std::vector<LateValue> lateValues;
    std::string decoded;   // one value at a time
};
