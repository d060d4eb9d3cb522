// The product's text table: loaded as the product loads it and looked up as the
// system's objects look texts up.
#include "FuzzSupport.h"
#include "Targets.h"

#include "model/Translate.h"

int fuzz::translation (const uint8_t* data, size_t size)
{
    fuzz::beginInput();
    const auto file = fuzz::productFolder().getChildFile (Translate::fileName);
    fuzz::writeFile (file, data, size);

    auto* texts = Translate::getInstance();
    texts->loadFromFile (file);
    for (const char* key : { "compensateLatencyBypass", "helpDelay", "openGL", "signalIsMono", "dryThrough" })
        texts->getText ("shared", key);
    for (const char* key : { "next", "prev", "load", "save", "choose", "snapshot" })
        texts->getText ("PresetList", key);
    for (int number : { 14, 15, 16 })
        texts->getNumberedText ({}, number);
    for (int number = 0; number < 4; ++number)
        texts->getNumberedText ("OverSampler", number);
    fuzz::endInput();
    return 0;
}
