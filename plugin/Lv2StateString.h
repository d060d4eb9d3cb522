#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

/** The text an LV2 host keeps for an instance's state: the state chunk as JUCE's LV2
    client writes it, "<byte count>.<JUCE's base64>" (juce::MemoryBlock::toBase64Encoding).

    JUCE's own reading of it trusts the byte count: a negative or overflowing count makes
    it try to allocate the whole address space, and the exception ends the host. decode
    checks the count first and then reads the text exactly as JUCE does, so every text
    JUCE reads safely gives the same bytes (also one whose count is larger than its
    characters carry: JUCE fills the rest with zeros). */
namespace Lv2StateString
{
    /** The bytes of the state text (which ends at its first zero byte or after `size`
        bytes), or nothing when it has no "." after the count, or the count is not a whole
        number from 0 to `maxBytes`. */
    std::optional<juce::MemoryBlock> decode (const void* text, size_t size, size_t maxBytes);
}
