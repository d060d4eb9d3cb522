#include "model/XmlReading.h"

#include <algorithm>
#include <string_view>

#include <sys/stat.h>

namespace XmlReading
{
bool isRegularFileWithin (const juce::File& file, juce::int64 maxBytes)
{
    const auto path = file.getFullPathName();
    if (path.isEmpty())
        return false;

    struct stat info {};
    if (::stat (path.toRawUTF8(), &info) != 0)
        return false;

    return S_ISREG (info.st_mode) && info.st_size >= 0 && info.st_size <= maxBytes;
}

bool readTextFile (const juce::File& file, juce::String& text, juce::int64 maxBytes)
{
    if (! isRegularFileWithin (file, maxBytes))
        return false;

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return false;

    juce::MemoryBlock block;
    // A file that grew after the check is cut at the limit rather than read on.
    in.readIntoMemoryBlock (block, maxBytes);

    text = juce::String::createStringFromData (block.getData(), (int) block.getSize());
    return true;
}

int nestingDepth (const juce::String& text, int limit)
{
    // Markup is ASCII, so the UTF-8 bytes can be scanned directly.
    const std::string_view doc (text.toRawUTF8(), text.getNumBytesAsUTF8());
    const auto end = doc.size();
    const auto after = [&] (std::string_view token, size_t from)
    {
        const auto found = doc.find (token, from);
        return found == std::string_view::npos ? end : found + token.size();
    };
    const auto startsAt = [&] (std::string_view token, size_t at) { return doc.compare (at, token.size(), token) == 0; };

    int depth = 0, deepest = 0;
    size_t pos = doc.find ('<');

    while (pos < end)
    {
        if (startsAt ("<!--", pos))
            pos = after ("-->", pos + 4);
        else if (startsAt ("<![CDATA[", pos))
            pos = after ("]]>", pos + 9);
        else if (startsAt ("<?", pos))
            pos = after ("?>", pos + 2);
        else if (startsAt ("<!", pos))
        {
            // A document type declaration, possibly with an internal subset in brackets.
            const auto close = doc.find ('>', pos);
            const auto bracket = doc.find ('[', pos);
            pos = bracket < close ? after ("]>", bracket) : (close == std::string_view::npos ? end : close + 1);
        }
        else if (startsAt ("</", pos))
        {
            --depth;
            pos = after (">", pos + 2);
        }
        else
        {
            // An opening tag: scan to its end, skipping quoted attribute values.
            char quote = 0;
            size_t i = pos + 1;
            for (; i < end; ++i)
            {
                const auto c = doc[i];
                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                    break;
            }

            const bool selfClosing = i < end && doc[i - 1] == '/';
            if (! selfClosing)
            {
                deepest = std::max (deepest, ++depth);
                if (deepest > limit)
                    return -1;
            }
            pos = i + 1;
        }

        pos = pos < end ? doc.find ('<', pos) : end;
    }

    return deepest;
}

std::unique_ptr<juce::XmlElement> parseText (const juce::String& text)
{
    // JUCE expands entities declared in a document type, nested ones without any bound;
    // the system's own files never declare any.
    if (text.isEmpty() || nestingDepth (text) < 0 || text.containsIgnoreCase ("<!entity"))
        return nullptr;

    return juce::XmlDocument::parse (text);
}

std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file, juce::int64 maxBytes)
{
    juce::String text;
    if (! readTextFile (file, text, maxBytes))
        return nullptr;

    return parseText (text);
}

std::unique_ptr<juce::XmlElement> parseBinary (const void* data, size_t sizeInBytes)
{
    // JUCE's layout: a 32-bit magic number, a 32-bit text length, then UTF-8 text.
    constexpr juce::uint32 magic = 0x21324356;
    if (data == nullptr || sizeInBytes < 8 || sizeInBytes > (size_t) maxFileBytes)
        return nullptr;

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != magic)
        return nullptr;

    const auto length = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (length == 0 || length > sizeInBytes - 8)
        return nullptr;

    return parseText (juce::String::fromUTF8 (bytes + 8, (int) length));
}
}
