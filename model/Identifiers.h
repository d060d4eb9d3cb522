#pragma once

// Every XML tag and attribute name the system reads or writes, in one place.
// Tags and attributes are compared as written here; where a reader must ignore
// case it says so at the call.
namespace ids
{
    // ---- shared attributes ----
    inline constexpr const char* type = "type";
    inline constexpr const char* id = "id";
    inline constexpr const char* name = "name";
    inline constexpr const char* value = "value";
    inline constexpr const char* version = "version";

    // ---- object model: persistent objects, lists, history ----

    // ---- parameters, parameter lists, modulation, audio items ----

    // ---- oversampling, effect elements, clipper ----

    // ---- processor, frame, product, plug-in state ----

    // ---- presets and preset lists ----

    // ---- skins ----

    // ---- help documents, text lookup, data folders ----
}
