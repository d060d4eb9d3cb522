/*
 * Rewrites the start tags an expat pass has noted so that attribute values holding references
 * reach JUCE's parser already decoded. Values that would still need too many references are kept
 * aside and set on the parsed elements afterwards. noteStartTag collects tags in document order.
 * rewrite copies the document, passing each noted tag through rewriteTag, which decodes each value
 * holding an ampersand into the shared `decoded` buffer and quotes it again. restore then walks
 * the parsed elements in the same order to set the values kept aside.
 */
#include "model/XmlAttributeValues.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace
{
    bool isSpace (char c) noexcept
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }

    const char* find (const char* from, const char* end, char c) noexcept
    {
        return from < end ? static_cast<const char*> (std::memchr (from, c, (size_t) (end - from))) : nullptr;
    }

    void appendUtf8 (std::string& text, juce::uint32 c)
    {
        if (c < 0x80)
        {
            text += (char) c;
            return;
        }
        char bytes[4];
        // UTF-8 length by code point. For U+00E9 (233), n is 2: bytes[1] = 0x80 | 0x29 = 0xA9, c
        // becomes 3, and bytes[0] = 0xC0 | 3 = 0xC3.
        int n = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        for (int i = n - 1; i > 0; --i, c >>= 6)
            bytes[i] = (char) (0x80 | (c & 0x3f));
        bytes[0] = (char) ((n == 2 ? 0xc0 : n == 3 ? 0xe0 : 0xf0) | c);
        text.append (bytes, (size_t) n);
    }

    /** Decodes the reference whose name follows an ampersand at `p` (up to its ';'), as
        XML defines the five entities of its own and character references; the position after
        the ';', or null. */
    const char* decodeReference (const char* p, const char* end, std::string& text)
    {
        const auto* semicolon = find (p, end, ';');
        if (semicolon == nullptr)
            return nullptr;

        const std::string_view name (p, (size_t) (semicolon - p));
        constexpr std::pair<std::string_view, char> named[] = {
            { "amp", '&' }, { "lt", '<' }, { "gt", '>' }, { "quot", '"' }, { "apos", '\'' }
        };
        for (const auto& [entity, character] : named)
            if (name == entity)
            {
                text += character;
                return semicolon + 1;
            }

        // Any name other than the five entities must be a character reference, "#digits" or "#x"
        // with hex digits (lowercase x only).
        if (name.size() < 2 || name[0] != '#')
            return nullptr;
        const bool hex = name[1] == 'x';
        const auto digits = name.substr (hex ? 2 : 1);
        if (digits.empty())
            return nullptr;

        juce::uint32 code = 0;
        for (const auto d : digits)
        {
            // The hex digit lookup also accepts decimal digits, so the range check below is what
            // rejects a to f in a decimal reference.
            const auto value = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (juce::uint8) d);
            if (value < 0 || value >= (hex ? 16 : 10))
                return nullptr;
            code = code * (hex ? 16u : 10u) + (juce::uint32) value;
            // Checked after every digit: code is at most 0x10ffff before each step, so code * 16 +
            // 15 cannot overflow 32 bits.
            if (code > 0x10ffff)
                return nullptr;
        }
        // U+0000 and the surrogate halves are not characters, so such a reference fails.
        if (code == 0 || (code >= 0xd800 && code <= 0xdfff))
            return nullptr;

        appendUtf8 (text, code);
        return semicolon + 1;
    }

    /** The characters a raw attribute value stands for: what JUCE's parser would read from it
        (raw characters stay as they are, line breaks included). */
    bool decodeValue (const char* p, const char* end, std::string& text)
    {
        text.clear();
        while (p < end)
        {
            const auto* ampersand = find (p, end, '&');
            // Raw text up to the ampersand, or to the end, is taken as it stands.
            text.append (p, ampersand != nullptr ? ampersand : end);
            if (ampersand == nullptr)
                return true;
            p = decodeReference (ampersand + 1, end, text);
            if (p == nullptr)
                return false;
        }
        return true;
    }
}

void XmlAttributeValues::noteStartTag (size_t offset, size_t size, int elementIndex)
{
    tags.push_back ({ offset, size, elementIndex });
}

bool XmlAttributeValues::rewrite (const char* utf8, size_t from, size_t size, std::string& result)
{
    result.clear();
    result.reserve (size - from);
    auto copied = from;
    for (const auto& tag : tags)
    {
        // Tags must come in ascending, non-overlapping order and lie within `size`; otherwise the
        // result is false rather than a read outside the text.
        if (tag.offset < copied || tag.size > size - tag.offset)
            return false;
        // Bytes between noted tags are copied unchanged.
        result.append (utf8 + copied, tag.offset - copied);
        if (! rewriteTag (utf8 + tag.offset, tag.size, tag.element, result))
            return false;
        copied = tag.offset + tag.size;
    }
    result.append (utf8 + copied, size - copied);
    return true;
}

bool XmlAttributeValues::rewriteTag (const char* tag, size_t size, int element, std::string& result)
{
    // A start tag that expat has read: '<', a name, then name="value" or name='value' pairs
    // apart by white space, then '>' or '/>'.
    const auto* end = tag + size;
    const auto* p = tag + 1;
    // The tag name runs to the first white space, '/' or '>'. It is kept for restore's check.
    while (p < end && ! isSpace (*p) && *p != '/' && *p != '>')
        ++p;
    const auto* tagNameEnd = p;
    const auto* copied = tag;

    for (;;)
    {
        while (p < end && isSpace (*p))
            ++p;
        if (p >= end || *p == '/' || *p == '>')
            break;

        const auto* nameStart = p;
        while (p < end && ! isSpace (*p) && *p != '=')
            ++p;
        const auto* nameEnd = p;
        while (p < end && isSpace (*p))
            ++p;
        if (p >= end || *p != '=')
            return false;
        ++p;
        while (p < end && isSpace (*p))
            ++p;
        if (p >= end || (*p != '"' && *p != '\''))
            return false;

        const auto* open = p;
        // A value ends at the next quote of the same kind, since a value cannot hold its own quote
        // raw.
        const auto* close = find (open + 1, end, *open);
        if (close == nullptr)
            return false;
        p = close + 1;
        // A value without an ampersand stays in place and is copied later along with the rest of
        // the tag.
        if (find (open + 1, close, '&') == nullptr)
            continue;

        if (! decodeValue (open + 1, close, decoded))
            return false;
        // The tag's bytes up to the opening quote are flushed. Copying then resumes after the
        // closing quote.
        result.append (copied, open);
        copied = p;

        // The quote the value does not hold, so that only ampersands need references (and
        // quotes of the one kind, when it holds both).
        const bool hasDouble = decoded.find ('"') != std::string::npos;
        const bool hasSingle = decoded.find ('\'') != std::string::npos;
        // A value holding only double quotes gets single quotes, so none need escaping. A value
        // holding both kinds gets double quotes and escapes them.
        const char quote = hasDouble && ! hasSingle ? '\'' : '"';
        // The number of references the quoted value would still need: one per ampersand, plus one
        // per double quote when both kinds occur.
        const auto left = std::count (decoded.begin(), decoded.end(), '&')
                          + (hasDouble && hasSingle ? std::count (decoded.begin(), decoded.end(), '"') : 0);

        result += quote;
        if (left <= maxReferencesLeft)
        {
            for (const auto c : decoded)
            {
                if (c == '&')
                    result += "&amp;";
                else if (c == quote)
                    result += "&quot;";
                else
                    result += c;
            }
        }
        else
        {
            // The value goes out as an empty pair of quotes. Its element index, tag name and
            // attribute name are kept so restore can set it.
            lateValues.push_back ({ element, juce::String::fromUTF8 (tag + 1, (int) (tagNameEnd - tag - 1)),
                                    juce::String::fromUTF8 (nameStart, (int) (nameEnd - nameStart)),
                                    juce::String::fromUTF8 (decoded.data(), (int) decoded.size()) });
        }
        result += quote;
    }

    // The rest of the tag, including '>' or '/>'.
    result.append (copied, end);
    return true;
}

bool XmlAttributeValues::restore (juce::XmlElement& root, bool rootOnly) const
{
    size_t next = 0;
    int index = 0;
    // A depth-first stack, so that index counts elements in document order, as expat counted them.
    std::vector<juce::XmlElement*> pending { &root };
    while (next < lateValues.size() && ! pending.empty())
    {
        auto* element = pending.back();
        pending.pop_back();

        // lateValues are in ascending element order, because tags were noted in document order.
        for (; next < lateValues.size() && lateValues[next].element == index; ++next)
        {
            const auto& late = lateValues[next];
            // A tag name that differs means the index no longer points to the element the value
            // came from.
            if (element->getTagName() != late.tagName)
                return false;
            element->setAttribute (late.name, late.value);
        }
        ++index;

        // Document order: the first child is taken next.
        const auto firstChild = pending.size();
        for (auto* child : element->getChildIterator())
            if (! child->isTextElement())
                pending.push_back (child);
        // Reversing the newly pushed children makes the first child pop first, giving preorder.
        std::reverse (pending.begin() + (std::ptrdiff_t) firstChild, pending.end());
    }
    // With rootOnly the children are not parsed, so values of later elements have nowhere to go,
    // and that still counts as success.
    return next == lateValues.size() || rootOnly;
}
