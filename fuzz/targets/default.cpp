// The user's default.xml, applied as a new instance applies it; the instance then plays
// and saves.
#include "FuzzSupport.h"
#include "Targets.h"

#include "frame/MultiFxProduct.h"

int fuzz::defaultState (const uint8_t* data, size_t size)
{
    fuzz::beginInput();
    auto& instance = fuzz::freshInstance();
    auto& product = fuzz::productOf (instance);
    fuzz::writeFile (product.getDefaultStateFile(), data, size);
    product.loadDefaultState();
    fuzz::playAndSave (instance);
    fuzz::endInput();
    return 0;
}
