// The machine's config.xml, read as a new product reads it; the settings page it shapes is
// made, and the instance plays and saves.
#include "FuzzSupport.h"
#include "Targets.h"

#include "frame/MultiFxProduct.h"

int fuzz::config (const uint8_t* data, size_t size)
{
    fuzz::beginInput();
    fuzz::writeFile (fuzz::commonFolder().getChildFile (Product::configFileName), data, size);
    auto& instance = fuzz::freshInstance();
    auto& product = fuzz::productOf (instance);
    product.readConfiguration();
    for (auto* row : product.getGlobalSettingsComponents())
        delete row;
    fuzz::playAndSave (instance);
    fuzz::endInput();
    return 0;
}
