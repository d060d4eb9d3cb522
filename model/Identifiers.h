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
    inline constexpr const char* parameter = "parameter";       // one parameter's compact element
    inline constexpr const char* parameters = "parameters";     // a parameter list's element
    inline constexpr const char* stepsize = "stepsize";         // a drag step entry beside a parameter
    inline constexpr const char* flags = "flags";               // modifier-key flags of a step entry
    inline constexpr const char* modulations = "modulations";   // a target's modulation connections
    inline constexpr const char* modulation = "modulation";     // one connection inside "modulations"
    inline constexpr const char* amount = "amount";
    inline constexpr const char* locked = "locked";
    inline constexpr const char* muted = "muted";
    inline constexpr const char* soloed = "soloed";

    // ---- oversampling, effect elements, clipper ----
    inline constexpr const char* minRate = "minRate";   // oversampler: minimum working rate (Hz); also its parameter's name
    inline constexpr const char* ratio = "ratio";       // oversampler: exponent 0..6; also its parameter's name
    inline constexpr const char* mode = "mode";         // oversampler: filter family, 0 polyphase, 1 linear phase
    inline constexpr const char* sync = "sync";         // oversampler: name of its follow-the-other-setting parameter

    // effect elements and the clipper
    inline constexpr const char* elementTypeName = "typename";                  // element: its factory's name
    inline constexpr const char* legacyElementParameters = "pluginParameters";  // element: older name of its parameter list

    // ---- processor, frame, product, plug-in state ----
    inline constexpr const char* pluginParameters = "pluginParameters"; // the host's parameter list
    inline constexpr const char* guiw = "guiw";                 // editor width in the state
    inline constexpr const char* guih = "guih";                 // editor height in the state
    inline constexpr const char* uistate = "uistate";           // the editor state kept with presets
    inline constexpr const char* openGL = "openGL";             // config.xml switch, and the setting's name
    // plug-in state and effect product
    inline constexpr const char* bypassed = "bypassed";         // "1" while power is off, in the state
    inline constexpr const char* keyMappings = "KEYMAPPINGS";   // JUCE's key-mapping element, first in the state
    inline constexpr const char* skinAttribute = "skin";        // the product's skin (its folder names it)
    inline constexpr const char* uiscale = "uiscale";           // the skin's scale
    inline constexpr const char* showPopups = "showPopups";     // the skin's "show parameter readouts"

    // ---- presets and preset lists ----
    inline constexpr const char* preset = "preset";           // root tag of a preset
    inline constexpr const char* tmpPreset = "tmp";           // tag of a preset not (yet) read from a file
    inline constexpr const char* presetName = "presetName";   // file name a preset was written under
    inline constexpr const char* refid = "refid";             // ignored when presets are compared
    inline constexpr const char* presetlist = "presetlist";   // older form of a preset list's element
    inline constexpr const char* lastfile = "lastfile";
    inline constexpr const char* snapshots = "snapshots";
    inline constexpr const char* time = "time";               // when a snapshot was taken

    // ---- skins ----
    // The skin file's root and its control elements ("name", "id", "type" are shared above).
    namespace skin
    {
        inline constexpr const char* fileName = "skin.vexoskin";
        inline constexpr const char* screenRatio = "screenRatio";
        inline constexpr const char* bounds = "bounds";
        inline constexpr const char* comps = "comps";
        inline constexpr const char* interpolation = "interpolation";
        inline constexpr const char* usecontrollarea = "usecontrollarea";
        inline constexpr const char* sensitivity = "sensitivity";
        inline constexpr const char* graphicarea = "graphicarea";
        inline constexpr const char* controllarea = "controllarea";
        inline constexpr const char* clip = "clip";
        inline constexpr const char* start = "start";
        inline constexpr const char* end = "end";
        inline constexpr const char* title = "title";
        inline constexpr const char* help = "help";
        inline constexpr const char* gradient = "gradient";
        inline constexpr const char* parameterIndex = "parameterIndex";
        inline constexpr const char* readoutarea = "readoutarea";
    }

    // ---- help documents, text lookup, data folders ----
}
