// A state chunk as a host hands it back: restored into the instance, which goes through
// every change of curve under the settings it holds, then plays and saves, and restores
// what it saved.
#include "FuzzSupport.h"
#include "Targets.h"

int fuzz::state (const uint8_t* data, size_t size)
{
    fuzz::beginInput();
    auto& instance = fuzz::freshInstance();
    instance.setStateInformation (data, (int) size);
    fuzz::changeCurves (instance);
    fuzz::playAndSave (instance);
    fuzz::endInput();
    return 0;
}
