// The entry of one fuzz program: ETORK_FUZZ_TARGET names the target's function.
#include "Targets.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    return fuzz::ETORK_FUZZ_TARGET (data, size);
}
