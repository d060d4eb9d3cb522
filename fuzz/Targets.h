#pragma once

#include <cstddef>
#include <cstdint>

/** The fuzz targets, one function per input from outside; each fuzz_NAME program hands
    libFuzzer's inputs to the function of its name (Entry.cpp). */
namespace fuzz
{
    int state (const uint8_t* data, size_t size);
    int lv2State (const uint8_t* data, size_t size);
    int preset (const uint8_t* data, size_t size);
    int skin (const uint8_t* data, size_t size);
    int image (const uint8_t* data, size_t size);
    int help (const uint8_t* data, size_t size);
    int translation (const uint8_t* data, size_t size);
    int config (const uint8_t* data, size_t size);
    int defaultState (const uint8_t* data, size_t size);

    /** fuzz_make_seeds: writes the seed corpora into the folder named by its argument. */
    int makeSeeds (int argc, char** argv);
}
