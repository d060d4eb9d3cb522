// The state text an LV2 host hands back ("<byte count>.<JUCE's base64>"): read as the LV2
// entry reads it and restored into the instance, which then plays and saves.
#include "FuzzSupport.h"
#include "Targets.h"

#include "frame/MultiFxFrame.h"
#include "model/XmlReading.h"
#include "plugin/Lv2StateString.h"

int fuzz::lv2State (const uint8_t* data, size_t size)
{
    fuzz::beginInput();
    auto& instance = fuzz::freshInstance();
    if (const auto block = Lv2StateString::decode (data, size, (size_t) XmlReading::maxFileBytes))
        fuzz::frameOf (instance).restoreState (block->getData(), (int) block->getSize());
    fuzz::playAndSave (instance);
    fuzz::endInput();
    return 0;
}
