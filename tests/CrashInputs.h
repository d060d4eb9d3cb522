#pragma once

#include <juce_core/juce_core.h>

/** The inputs in tests/crashes: small files that once crashed the plug-in, kept for the
    tests that show the crash is gone (and as seeds of the fuzz targets). */
inline juce::File crashInputFile (const char* name)
{
    return juce::File (ETORK_TEST_SOURCE_DIR).getChildFile ("crashes").getChildFile (name);
}

inline juce::MemoryBlock crashInput (const char* name)
{
    juce::MemoryBlock bytes;
    crashInputFile (name).loadFileAsData (bytes);
    return bytes;
}
