#pragma once

#include "Lv2Host.h"

#include <lv2/data-access/data-access.h>
#include <lv2/ui/ui.h>

#include <cstdint>
#include <vector>

namespace lv2host
{

/** An instance's X11 user interface embedded in a window the host made (ui:parent), as an
    LV2 host shows a plug-in's editor: the plug-in's first X11 UI, given instance access,
    urid:map, ui:resize and the promise of idle calls. Control values the UI writes go to
    the instance's control ports. Not thread-safe: the host's GUI thread, one at a time. */
class Ui
{
public:
    /** parentWindow: an X Window id. */
    Ui (World& world, const LilvPlugin& plugin, Instance& instance, uintptr_t parentWindow);
    /** Cleans the UI up and unloads its library. */
    ~Ui();
    Ui (const Ui&) = delete;
    Ui& operator= (const Ui&) = delete;

    /** False when the plug-in has no X11 UI or it refused to instantiate. */
    bool isValid() const noexcept { return handle != nullptr; }
    /** The UI's own window, a child of the parent. */
    uintptr_t getWidget() const noexcept { return (uintptr_t) widget; }
    /** Lets the UI handle its events (ui:idleInterface); false once it asks to close. */
    bool idle();
    /** The size the UI last asked for through ui:resize; 0 × 0 before. */
    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }
    /** How many times the UI has asked for a size through ui:resize. */
    int getResizeRequests() const noexcept { return resizeRequests; }

private:
    Instance& instance;
    void* library = nullptr;
    const LV2UI_Descriptor* descriptor = nullptr;
    LV2UI_Handle handle = nullptr;
    LV2UI_Widget widget = nullptr;
    const LV2UI_Idle_Interface* idleInterface = nullptr;
    int width = 0, height = 0, resizeRequests = 0;

    LV2UI_Resize resize {};
    LV2_Extension_Data_Feature dataAccess {};
    LV2_Options_Option noOptions[1] {};
    std::vector<LV2_Feature> featureStorage;
    std::vector<const LV2_Feature*> features;
};

} // namespace lv2host
