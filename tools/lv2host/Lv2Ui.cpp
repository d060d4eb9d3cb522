/*
 * Loads an instance's X11 user interface into the host process. It finds the plug-in's first X11
 * UI, opens that UI's binary with dlopen and picks the descriptor whose URI matches. It then
 * instantiates the UI with features that reach the Instance (its handle, its extension_data, its
 * URID map) and the parent window. Control values the UI writes land directly in the instance's
 * port values; resize requests are recorded for the caller to read.
 */
#include "Lv2Ui.h"

#include <lv2/instance-access/instance-access.h>

#include <cstring>
#include <dlfcn.h>

namespace lv2host
{

namespace
{
    /** The plug-in's first X11 UI: its URI and the path of its binary; empty when none. */
    std::pair<std::string, std::string> findX11Ui (World& world, const LilvPlugin& plugin)
    {
        LilvNode* x11 = lilv_new_uri (world.get(), LV2_UI__X11UI);
        LilvUIs* uis = lilv_plugin_get_uis (&plugin);
        std::pair<std::string, std::string> found;
        LILV_FOREACH (uis, i, uis)
        {
            const LilvUI* ui = lilv_uis_get (uis, i);
            if (! lilv_ui_is_a (ui, x11))
                continue;
            // A UI whose binary URI does not parse to a file path is passed over in favour of the
            // next.
            char* path = lilv_file_uri_parse (lilv_node_as_uri (lilv_ui_get_binary_uri (ui)), nullptr);
            if (path != nullptr)
            {
                found = { lilv_node_as_uri (lilv_ui_get_uri (ui)), path };
                lilv_free (path);
                break;
            }
        }
        lilv_uis_free (uis);
        lilv_node_free (x11);
        return found;
    }
}

Ui::Ui (World& world, const LilvPlugin& plugin, Instance& instanceIn, uintptr_t parentWindow)
    : instance (instanceIn)
{
    if (! instance.isValid())
        return;

    const auto [uri, binary] = findX11Ui (world, plugin);
    // Each early return leaves handle null, so isValid is false; the library may still be open and
    // is closed by the destructor.
    if (uri.empty() || (library = dlopen (binary.c_str(), RTLD_NOW | RTLD_LOCAL)) == nullptr)
        return;

    const auto getDescriptor = reinterpret_cast<LV2UI_DescriptorFunction> (dlsym (library, "lv2ui_descriptor"));
    // The search ends at the first null descriptor or when the library exports no
    // lv2ui_descriptor.
    for (uint32_t i = 0; getDescriptor != nullptr; ++i)
    {
        const LV2UI_Descriptor* d = getDescriptor (i);
        if (d == nullptr)
            break;
        if (uri == d->URI)
        {
            descriptor = d;
            break;
        }
    }
    if (descriptor == nullptr)
        return;

    resize.handle = this;
    // Records the requested size and counts the request; returning 0 reports success to the UI.
    resize.ui_resize = [] (LV2UI_Feature_Handle h, int w, int height)
    {
        auto& ui = *static_cast<Ui*> (h);
        ui.width = w;
        ui.height = height;
        ++ui.resizeRequests;
        return 0;
    };
    // Data access hands the UI the plug-in's own extension_data function.
    dataAccess.data_access = lilv_instance_get_descriptor (instance.get())->extension_data;

    auto& urids = instance.urids();
    // The idle-interface feature carries no data and noOptions is a single all-zero option, so the
    // UI gets an empty options list.
    featureStorage = {
        { LV2_URID__map, urids.mapFeatureData() },
        { LV2_URID__unmap, urids.unmapFeatureData() },
        { LV2_INSTANCE_ACCESS_URI, lilv_instance_get_handle (instance.get()) },
        { LV2_DATA_ACCESS_URI, &dataAccess },
        { LV2_UI__parent, reinterpret_cast<void*> (parentWindow) },
        { LV2_UI__resize, &resize },
        { LV2_UI__idleInterface, nullptr },
        { LV2_OPTIONS__options, noOptions },
    };
    for (auto& f : featureStorage)
        features.push_back (&f);
    features.push_back (nullptr);

    const auto write = [] (LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer)
    {
        auto& ui = *static_cast<Ui*> (controller);
        // Only float writes (protocol 0, four bytes) to an existing port are taken; any other
        // write is dropped.
        if (protocol == 0 && size == sizeof (float) && port < ui.instance.getNumPorts())
            std::memcpy (&ui.instance.control (port), buffer, sizeof (float));
    };

    char* bundle = lilv_file_uri_parse (lilv_node_as_uri (lilv_plugin_get_bundle_uri (&plugin)), nullptr);
    // An unparsable bundle URI is passed as an empty path.
    handle = descriptor->instantiate (descriptor, lilv_node_as_uri (lilv_plugin_get_uri (&plugin)),
                                      bundle != nullptr ? bundle : "", write, this, &widget, features.data());
    lilv_free (bundle);

    if (handle != nullptr && descriptor->extension_data != nullptr)
        idleInterface = static_cast<const LV2UI_Idle_Interface*> (descriptor->extension_data (LV2_UI__idleInterface));
}

Ui::~Ui()
{
    // cleanup runs before dlclose because its code lives in the library.
    if (handle != nullptr)
        descriptor->cleanup (handle);
    if (library != nullptr)
        dlclose (library);
}

bool Ui::idle()
{
    // With no idle interface a live UI keeps reporting true; otherwise a nonzero return from the
    // UI's idle means it asked to close.
    return handle != nullptr && (idleInterface == nullptr || idleInterface->idle (handle) == 0);
}

} // namespace lv2host
