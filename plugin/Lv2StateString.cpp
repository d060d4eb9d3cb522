#include "plugin/Lv2StateString.h"

#include <cstring>
#include <limits>
#include <string>

namespace Lv2StateString
{
namespace
{
    bool isSpace (unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    bool isDigit (unsigned char c) { return c >= '0' && c <= '9'; }

    /** The count before the dot, read as JUCE reads it (spaces, an optional minus sign,
        then digits up to the first other character), or nothing when it is negative or
        larger than maxBytes; JUCE would wrap such counts around. */
    std::optional<size_t> readCount (const unsigned char* text, size_t length, size_t maxBytes)
    {
        size_t i = 0;
        while (i < length && isSpace (text[i]))
            ++i;
        const bool negative = i < length && text[i] == '-';
        if (negative)
            ++i;

        size_t count = 0;
        for (; i < length && isDigit (text[i]); ++i)
        {
            count = count * 10 + (size_t) (text[i] - '0');
            if (count > maxBytes)
                return std::nullopt;
        }
        if (negative && count != 0)
            return std::nullopt;
        return count;
    }
}

std::optional<juce::MemoryBlock> decode (const void* text, size_t size, size_t maxBytes)
{
    if (text == nullptr)
        return std::nullopt;

    const auto* bytes = static_cast<const unsigned char*> (text);
    const auto* end = static_cast<const unsigned char*> (std::memchr (bytes, 0, size));
    const auto length = end != nullptr ? (size_t) (end - bytes) : size;

    const auto* dot = static_cast<const unsigned char*> (std::memchr (bytes, '.', length));
    if (dot == nullptr)
        return std::nullopt;

    const auto count = readCount (bytes, (size_t) (dot - bytes), juce::jmin (maxBytes, (size_t) std::numeric_limits<int>::max()));
    if (! count)
        return std::nullopt;

    // JUCE reads the text as ASCII and skips every character outside its alphabet, bytes
    // from 128 up included: they are dropped here so that its reader sees the same.
    std::string digits = std::to_string (*count) + ".";
    for (auto* c = dot + 1; c < bytes + length; ++c)
        if (*c < 128)
            digits.push_back ((char) *c);

    juce::MemoryBlock block;
    block.fromBase64Encoding (digits.c_str());
    return block;
}
}
