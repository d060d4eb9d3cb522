#include "model/XmlReading.h"

#include "model/XmlAttributeValues.h"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include <sys/stat.h>

namespace XmlReading
{
namespace
{
    /** What expat finds in a document: whether it passes, how deep it goes, the byte
        offset at which its root element starts, and the start tags whose attribute values
        hold references. */
    struct DocumentCheck
    {
        explicit DocumentCheck (int depthLimit) : limit (depthLimit) {}

        XML_Parser parser = nullptr;
        int limit;
        int depth = 0, deepest = 0;
        int elements = 0;
        XML_Index rootOffset = -1;
        bool refused = false;
        const char* text = nullptr;   // the document run reads
        std::unordered_set<std::string> names;
        XmlAttributeValues attributeValues;

        void addName (const XML_Char* name)
        {
            // JUCE keeps every tag and attribute name in one sorted table for the life of the
            // program, and inserts a new one by moving all that sort after it.
            if (names.size() < (size_t) maxNames || names.count (name) > 0)
                names.emplace (name);
            else
                refuse();
        }

        void refuse()
        {
            refused = true;
            XML_StopParser (parser, XML_FALSE);
        }

        static void XMLCALL startElement (void* data, const XML_Char* name, const XML_Char** attributes)
        {
            auto& check = *static_cast<DocumentCheck*> (data);
            if (check.refused)
                return;
            const auto offset = XML_GetCurrentByteIndex (check.parser);
            if (check.rootOffset < 0)
                check.rootOffset = offset;
            check.deepest = std::max (check.deepest, ++check.depth);
            if (check.depth > check.limit)
                check.refuse();

            check.addName (name);
            for (auto** a = attributes; *a != nullptr; a += 2)
                check.addName (*a);

            const auto size = (size_t) XML_GetCurrentByteCount (check.parser);
            if (offset >= 0 && std::memchr (check.text + offset, '&', size) != nullptr)
                check.attributeValues.noteStartTag ((size_t) offset, size, check.elements);
            ++check.elements;
        }

        static void XMLCALL endElement (void* data, const XML_Char*)
        {
            --static_cast<DocumentCheck*> (data)->depth;
        }

        // Declared entities would be expanded by JUCE without bound; an entity that expat
        // cannot resolve (it skips it) would be read by JUCE in its own way.
        static void XMLCALL entityDeclaration (void* data, const XML_Char*, int, const XML_Char*, int,
                                               const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
        {
            static_cast<DocumentCheck*> (data)->refuse();
        }

        static void XMLCALL skippedEntity (void* data, const XML_Char*, int)
        {
            static_cast<DocumentCheck*> (data)->refuse();
        }

        // JUCE's parser never ends on a processing instruction inside an element that text
        // follows (<a><?p?>x</a>): it skips the instruction to find the text, steps back to
        // read the text from there and meets the instruction again. Nothing this system
        // writes holds one.
        static void XMLCALL processingInstruction (void* data, const XML_Char*, const XML_Char*)
        {
            auto& check = *static_cast<DocumentCheck*> (data);
            if (check.depth > 0)
                check.refuse();
        }

        /** Reads the whole document; true when it passes. */
        bool run (const char* utf8, size_t size)
        {
            if (size > (size_t) maxFileBytes)
                return false;
            text = utf8;

            // The text is UTF-8 whatever the document declares, as for JUCE's parser.
            parser = XML_ParserCreate ("UTF-8");
            if (parser == nullptr)
                return false;

            XML_SetUserData (parser, this);
            XML_SetElementHandler (parser, startElement, endElement);
            XML_SetEntityDeclHandler (parser, entityDeclaration);
            XML_SetSkippedEntityHandler (parser, skippedEntity);
            XML_SetProcessingInstructionHandler (parser, processingInstruction);
            XML_SetParamEntityParsing (parser, XML_PARAM_ENTITY_PARSING_NEVER);

            const auto status = XML_Parse (parser, utf8, (int) size, XML_TRUE);
            XML_ParserFree (parser);
            parser = nullptr;
            return status == XML_STATUS_OK && ! refused && rootOffset >= 0;
        }
    };

    /** Removes the text nodes of every element that also has child elements. */
    void dropTextBesideElements (juce::XmlElement& root)
    {
        std::vector<juce::XmlElement*> pending { &root };
        while (! pending.empty())
        {
            auto* element = pending.back();
            pending.pop_back();

            bool hasElements = false;
            for (auto* child : element->getChildIterator())
                hasElements = hasElements || ! child->isTextElement();
            if (hasElements)
                element->deleteAllTextElements();
            for (auto* child : element->getChildIterator())
                pending.push_back (child);
        }
    }

    std::unique_ptr<juce::XmlElement> parseChecked (const juce::String& text, bool rootOnly)
    {
        const auto* utf8 = text.toRawUTF8();
        const auto size = text.getNumBytesAsUTF8();
        if (size == 0 || ! isValidUtf8 (utf8, size))
            return nullptr;

        DocumentCheck check (maxDepth);
        if (! check.run (utf8, size))
            return nullptr;

        juce::String fromRoot;
        if (check.attributeValues.isEmpty())
        {
            fromRoot = juce::String (juce::CharPointer_UTF8 (utf8 + check.rootOffset));
        }
        else
        {
            std::string rewritten;
            if (! check.attributeValues.rewrite (utf8, (size_t) check.rootOffset, size, rewritten))
                return nullptr;
            fromRoot = juce::String::fromUTF8 (rewritten.data(), (int) rewritten.size());
        }

        juce::XmlDocument document (fromRoot);
        auto root = document.getDocumentElement (rootOnly);
        if (root == nullptr || ! check.attributeValues.restore (*root, rootOnly))
            return nullptr;
        dropTextBesideElements (*root);
        return root;
    }
}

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

bool isValidUtf8 (const void* data, size_t sizeInBytes)
{
    const auto* s = static_cast<const juce::uint8*> (data);
    if (s == nullptr)
        return sizeInBytes == 0;

    for (size_t i = 0; i < sizeInBytes;)
    {
        const auto lead = s[i];
        if (lead < 0x80)
        {
            if (lead == 0)
                return false;
            ++i;
            continue;
        }

        // The well-formed sequences of the Unicode standard (its table 3-7): the lead byte
        // gives the length, and the second byte's range rules out overlong forms,
        // surrogates and code points above U+10FFFF.
        size_t extra = 0;
        juce::uint8 low = 0x80, high = 0xbf;
        if (lead >= 0xc2 && lead <= 0xdf)
            extra = 1;
        else if (lead >= 0xe0 && lead <= 0xef)
            extra = 2;
        else if (lead >= 0xf0 && lead <= 0xf4)
            extra = 3;
        else
            return false;

        if (lead == 0xe0)
            low = 0xa0;
        else if (lead == 0xed)
            high = 0x9f;
        else if (lead == 0xf0)
            low = 0x90;
        else if (lead == 0xf4)
            high = 0x8f;

        if (sizeInBytes - i <= extra || s[i + 1] < low || s[i + 1] > high)
            return false;
        for (size_t k = 2; k <= extra; ++k)
            if ((s[i + k] & 0xc0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

bool decodeText (const void* data, size_t sizeInBytes, juce::String& text)
{
    if (sizeInBytes == 0)
    {
        text.clear();
        return true;
    }
    if (data == nullptr || sizeInBytes > (size_t) maxFileBytes)
        return false;

    const auto* bytes = static_cast<const char*> (data);
    if (sizeInBytes >= 2 && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (bytes)
                             || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (bytes)))
    {
        // JUCE converts UTF-16 unit by unit; what comes out is checked as any other text.
        auto converted = juce::String::createStringFromData (bytes, (int) sizeInBytes);
        if (! isValidUtf8 (converted.toRawUTF8(), converted.getNumBytesAsUTF8()))
            return false;
        text = std::move (converted);
        return true;
    }

    if (sizeInBytes >= 3 && juce::CharPointer_UTF8::isByteOrderMark (bytes))
    {
        bytes += 3;
        sizeInBytes -= 3;
    }
    if (! isValidUtf8 (bytes, sizeInBytes))
        return false;

    text = juce::String::fromUTF8 (bytes, (int) sizeInBytes);
    return true;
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

    return decodeText (block.getData(), block.getSize(), text);
}

int nestingDepth (const juce::String& text, int limit)
{
    const auto* utf8 = text.toRawUTF8();
    const auto size = text.getNumBytesAsUTF8();
    if (! isValidUtf8 (utf8, size))
        return -1;

    DocumentCheck check (limit);
    return check.run (utf8, size) ? check.deepest : -1;
}

std::unique_ptr<juce::XmlElement> parseText (const juce::String& text)
{
    return parseChecked (text, false);
}

std::unique_ptr<juce::XmlElement> parseRootElement (const juce::String& text)
{
    return parseChecked (text, true);
}

std::unique_ptr<juce::XmlElement> parseBytes (const void* data, size_t sizeInBytes)
{
    juce::String text;
    if (! decodeText (data, sizeInBytes, text))
        return nullptr;
    return parseText (text);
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

    return parseBytes (bytes + 8, length);
}
}
