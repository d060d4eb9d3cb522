/*
 * Hosts LV2 plug-ins through lilv. UridMap hands out URIDs, and World owns one map that every
 * Instance made from it shares. World loads the bundles and looks up plug-ins and their presets.
 * Instance instantiates one plug-in with the options and features it announces, and connects a
 * buffer to each port once, in its constructor, so those buffers must stay where they are for as
 * long as the instance lives. Around each run, atom outputs are reopened to full capacity and atom
 * inputs are emptied. Saved state is keyed by URI strings rather than URIDs.
 */
#include "Lv2Host.h"

#include <lv2/buf-size/buf-size.h>
#include <lv2/parameters/parameters.h>
#include <lv2/presets/presets.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace lv2host
{

//==============================================================================
UridMap::UridMap()
{
    // The C callbacks receive this object's address as their handle and forward it to the member
    // functions; the mutex member makes the class neither copyable nor movable, so that address
    // stays valid.
    mapData.handle = this;
    mapData.map = [] (LV2_URID_Map_Handle h, const char* uri) { return static_cast<UridMap*> (h)->map (uri); };
    unmapData.handle = this;
    unmapData.unmap = [] (LV2_URID_Unmap_Handle h, LV2_URID id) { return static_cast<UridMap*> (h)->unmap (id); };
}

LV2_URID UridMap::map (const char* uri)
{
    // The plug-in may map URIs from its own threads, so lookups and insertions share one lock.
    const std::lock_guard<std::mutex> hold (lock);
    // A URI not yet seen gets the next number, starting at 1: the first URI maps to 1 and the
    // second to 2, and mapping the first again finds its entry and returns 1 without growing uris.
    auto [where, added] = ids.try_emplace (uri, (LV2_URID) (uris.size() + 1));
    if (added)
        uris.push_back (std::make_unique<std::string> (uri));
    return where->second;
}

const char* UridMap::unmap (LV2_URID urid) const
{
    const std::lock_guard<std::mutex> hold (lock);
    // Id n reads uris[n - 1]; 0 and anything past the last id give null.
    return urid >= 1 && urid <= uris.size() ? uris[urid - 1]->c_str() : nullptr;
}

//==============================================================================
World::World() : world (lilv_world_new())
{
    // Every bundle is loaded once, here; findPlugin and findPresets only read what this loaded.
    lilv_world_load_all (world);
}

World::~World()
{
    lilv_world_free (world);
}

const LilvPlugin* World::findPlugin (const std::string& uri) const
{
    // The temporary URI node is freed before returning; the plug-in pointer belongs to the world
    // and is not freed here.
    LilvNode* node = lilv_new_uri (world, uri.c_str());
    const LilvPlugin* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), node);
    lilv_node_free (node);
    return plugin;
}

//==============================================================================
namespace
{
    /** lilv nodes freed with their holder. */
    struct Node
    {
        Node (LilvWorld* w, const char* uri) : node (lilv_new_uri (w, uri)) {}
        ~Node() { lilv_node_free (node); }
        Node (const Node&) = delete;
        Node& operator= (const Node&) = delete;
        LilvNode* node;
    };

    // The atom size counts only the sequence body header, so the sequence holds no events; unit 0
    // makes event times frame counts.
    void emptySequence (LV2_Atom_Sequence& seq, uint32_t sequenceType)
    {
        seq.atom.size = sizeof (LV2_Atom_Sequence_Body);
        seq.atom.type = sequenceType;
        seq.body.unit = 0;
        seq.body.pad = 0;
    }
}

std::vector<std::pair<std::string, std::string>> World::findPresets (const LilvPlugin& plugin)
{
    const Node presetClass (world, LV2_PRESETS__Preset), label (world, LILV_NS_RDFS "label");
    std::vector<std::pair<std::string, std::string>> found;
    // Presets are the resources lilv relates to the plug-in with the class pset:Preset.
    LilvNodes* presets = lilv_plugin_get_related (&plugin, presetClass.node);
    LILV_FOREACH (nodes, i, presets)
    {
        const LilvNode* preset = lilv_nodes_get (presets, i);
        lilv_world_load_resource (world, preset); // a preset may be described in a file of its own
        LilvNode* name = lilv_world_get (world, preset, label.node, nullptr);
        // A preset without an rdfs:label is listed with an empty name.
        found.emplace_back (lilv_node_as_uri (preset), name != nullptr ? lilv_node_as_string (name) : "");
        lilv_node_free (name);
    }
    lilv_nodes_free (presets);
    return found;
}

// atomCapacity is raised to at least one sequence header, so an empty sequence always fits in an
// atom buffer.
Instance::Instance (World& world, const LilvPlugin& plugin, double sampleRate,
                    uint32_t maxBlockIn, uint32_t atomCapacityIn)
    : uridMap (world.urids()), maxBlock (maxBlockIn),
      atomCapacity (std::max<uint32_t> (atomCapacityIn, sizeof (LV2_Atom_Sequence)))
{
    LilvWorld* w = world.get();
    const Node audioClass (w, LILV_URI_AUDIO_PORT), controlClass (w, LILV_URI_CONTROL_PORT),
               cvClass (w, LILV_URI_CV_PORT), atomClass (w, LV2_ATOM__AtomPort),
               inputClass (w, LILV_URI_INPUT_PORT);

    const uint32_t numPorts = lilv_plugin_get_num_ports (&plugin);
    ports.resize (numPorts);
    std::vector<float> defaults (numPorts, 0.0f);
    // lilv writes each port's default here; a port without a default gets NaN, which the check
    // further down skips, leaving the value at 0.
    lilv_plugin_get_port_ranges_float (&plugin, nullptr, nullptr, defaults.data());

    for (uint32_t i = 0; i < numPorts; ++i)
    {
        const LilvPort* port = lilv_plugin_get_port_by_index (&plugin, i);
        auto& p = ports[i];
        p.symbol = lilv_node_as_string (lilv_port_get_symbol (&plugin, port));
        p.input = lilv_port_is_a (&plugin, port, inputClass.node);

        // A port of none of these classes stays Kind::other, gets no buffer and is connected to
        // null.
        if (lilv_port_is_a (&plugin, port, audioClass.node))
            p.kind = Kind::audio;
        else if (lilv_port_is_a (&plugin, port, cvClass.node))
            p.kind = Kind::cv;
        else if (lilv_port_is_a (&plugin, port, controlClass.node))
            p.kind = Kind::control;
        else if (lilv_port_is_a (&plugin, port, atomClass.node))
            p.kind = Kind::atom;

        // Audio and CV buffers hold maxBlock floats: a maxBlock of 512 gives 2048 bytes.
        if (p.kind == Kind::audio || p.kind == Kind::cv)
            p.buffer.assign (maxBlock * sizeof (float), 0);
        else if (p.kind == Kind::atom)
            p.buffer.assign (atomCapacity, 0);
        if (p.kind == Kind::control && ! std::isnan (defaults[i]))
            p.value = defaults[i];
    }

    // The option values live in members because the options array points at them for the life of
    // the instance; all three block-length options point at the same value.
    blockLengthValue = (int32_t) maxBlock;
    sequenceSizeValue = (int32_t) atomCapacity;
    sampleRateValue = (float) sampleRate;
    const LV2_URID intType = uridMap.map (LV2_ATOM__Int), floatType = uridMap.map (LV2_ATOM__Float);
    // The all-zero entry ends the options list.
    options = {
        { LV2_OPTIONS_INSTANCE, 0, uridMap.map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), intType, &blockLengthValue },
        { LV2_OPTIONS_INSTANCE, 0, uridMap.map (LV2_BUF_SIZE__minBlockLength), sizeof (int32_t), intType, &blockLengthValue },
        { LV2_OPTIONS_INSTANCE, 0, uridMap.map (LV2_BUF_SIZE__nominalBlockLength), sizeof (int32_t), intType, &blockLengthValue },
        { LV2_OPTIONS_INSTANCE, 0, uridMap.map (LV2_BUF_SIZE__sequenceSize), sizeof (int32_t), intType, &sequenceSizeValue },
        { LV2_OPTIONS_INSTANCE, 0, uridMap.map (LV2_PARAMETERS__sampleRate), sizeof (float), floatType, &sampleRateValue },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    };
    featureStorage = {
        { LV2_URID__map, uridMap.mapFeatureData() },
        { LV2_URID__unmap, uridMap.unmapFeatureData() },
        { LV2_OPTIONS__options, options.data() },
        { LV2_BUF_SIZE__boundedBlockLength, nullptr },
    };
    // The pointer list is taken only after featureStorage is filled, so the vector never
    // reallocates under these pointers; the null entry ends the list.
    for (auto& f : featureStorage)
        features.push_back (&f);
    features.push_back (nullptr);

    // When instantiation fails the ports are left unconnected and isValid reports false.
    instance = lilv_plugin_instantiate (&plugin, sampleRate, features.data());
    if (instance == nullptr)
        return;

    for (uint32_t i = 0; i < numPorts; ++i)
    {
        auto& p = ports[i];
        // Control ports are connected to their value field, so control and setControl change what
        // the plug-in reads at its next run.
        void* data = p.kind == Kind::control ? static_cast<void*> (&p.value)
                   : p.buffer.empty() ? nullptr : static_cast<void*> (p.buffer.data());
        lilv_instance_connect_port (instance, i, data);
    }
    // The atom buffers must hold valid sequences before the first run.
    resetAtomPorts();
    // The state interface may be null; saveState and restoreState check for it.
    stateInterface = static_cast<const LV2_State_Interface*> (
        lilv_instance_get_extension_data (instance, LV2_STATE__interface));
}

Instance::~Instance()
{
    if (instance != nullptr)
        lilv_instance_free (instance);
}

void Instance::activate()   { lilv_instance_activate (instance); }
void Instance::deactivate() { lilv_instance_deactivate (instance); }

void Instance::run (uint32_t frames)
{
    // Every buffer is sized for maxBlock frames, so a longer block would let the plug-in write
    // past them.
    if (frames > maxBlock)
        throw std::invalid_argument ("lv2host: a block longer than the announced maximum");

    // Before a run, an output's atom size tells the plug-in how many bytes it may write: with
    // 65536 bytes of capacity it reads 65528.
    for (auto& p : ports)
        if (p.kind == Kind::atom && ! p.input)
            reinterpret_cast<LV2_Atom*> (p.buffer.data())->size = atomCapacity - sizeof (LV2_Atom);

    lilv_instance_run (instance, frames);

    // Inputs are emptied after the run, so each event appended is delivered in one run only.
    for (auto& p : ports)
        if (p.kind == Kind::atom && p.input)
            emptySequence (*reinterpret_cast<LV2_Atom_Sequence*> (p.buffer.data()), uridMap.map (LV2_ATOM__Sequence));
}

// Inputs become empty sequences; outputs become chunks spanning the whole buffer, the space the
// plug-in may fill.
void Instance::resetAtomPorts()
{
    const LV2_URID sequence = uridMap.map (LV2_ATOM__Sequence), chunk = uridMap.map (LV2_ATOM__Chunk);
    for (auto& p : ports)
    {
        if (p.kind != Kind::atom)
            continue;
        auto& seq = *reinterpret_cast<LV2_Atom_Sequence*> (p.buffer.data());
        emptySequence (seq, sequence);
        if (! p.input)
        {
            seq.atom.type = chunk;
            seq.atom.size = atomCapacity - sizeof (LV2_Atom);
        }
    }
}

std::optional<uint32_t> Instance::findPort (const std::string& symbol) const
{
    for (uint32_t i = 0; i < ports.size(); ++i)
        if (ports[i].symbol == symbol)
            return i;
    return std::nullopt;
}

namespace
{
    // Counts n down over the matching ports, so n = 1 returns the second match; it returns null,
    // typed as a port pointer, when there are fewer matches.
    template <typename Ports, typename Pred>
    auto* nthPort (Ports& ports, int n, Pred pred)
    {
        for (auto& p : ports)
            if (pred (p) && n-- == 0)
                return &p;
        return static_cast<decltype (&ports[0])> (nullptr);
    }
}

float* Instance::audioInput (int n)
{
    auto* p = nthPort (ports, n, [] (const Port& q) { return q.kind == Kind::audio && q.input; });
    return p != nullptr ? reinterpret_cast<float*> (p->buffer.data()) : nullptr;
}

float* Instance::audioOutput (int n)
{
    auto* p = nthPort (ports, n, [] (const Port& q) { return q.kind == Kind::audio && ! q.input; });
    return p != nullptr ? reinterpret_cast<float*> (p->buffer.data()) : nullptr;
}

int Instance::getNumAudioInputs() const
{
    return (int) std::count_if (ports.begin(), ports.end(), [] (const Port& p) { return p.kind == Kind::audio && p.input; });
}

int Instance::getNumAudioOutputs() const
{
    return (int) std::count_if (ports.begin(), ports.end(), [] (const Port& p) { return p.kind == Kind::audio && ! p.input; });
}

float& Instance::control (uint32_t port)
{
    // at throws on an index past the last port; the value is read by the plug-in only on control
    // ports.
    return ports.at (port).value;
}

bool Instance::setControl (const std::string& symbol, float value)
{
    const auto port = findPort (symbol);
    // Unknown symbols, output controls and non-control ports are refused.
    if (! port || ports[*port].kind != Kind::control || ! ports[*port].input)
        return false;
    ports[*port].value = value;
    return true;
}

LV2_Atom_Sequence* Instance::atomSequence (uint32_t port)
{
    auto& p = ports.at (port);
    return p.kind == Kind::atom ? reinterpret_cast<LV2_Atom_Sequence*> (p.buffer.data()) : nullptr;
}

std::optional<uint32_t> Instance::firstAtomInput() const
{
    for (uint32_t i = 0; i < ports.size(); ++i)
        if (ports[i].kind == Kind::atom && ports[i].input)
            return i;
    return std::nullopt;
}

std::optional<uint32_t> Instance::firstAtomOutput() const
{
    for (uint32_t i = 0; i < ports.size(); ++i)
        if (ports[i].kind == Kind::atom && ! ports[i].input)
            return i;
    return std::nullopt;
}

bool Instance::appendEvent (uint32_t port, int64_t frame, uint32_t type, const void* body, uint32_t size)
{
    auto* seq = atomSequence (port);
    if (seq == nullptr || ! ports[port].input)
        return false;

    // used is the atom header plus the current body: an empty sequence gives 8 + 8 = 16 bytes.
    const uint32_t used = sizeof (LV2_Atom) + seq->atom.size;
    // The event header and body are padded to 8 bytes: a 4-byte body needs 16 + 4 = 20, padded to
    // 24.
    const uint32_t needed = (uint32_t) lv2_atom_pad_size (sizeof (LV2_Atom_Event) + size);
    if (used + needed > atomCapacity)
        return false;

    // The new event is written right after the last one.
    auto* event = reinterpret_cast<LV2_Atom_Event*> (reinterpret_cast<uint8_t*> (seq) + used);
    event->time.frames = frame;
    event->body.type = type;
    event->body.size = size;
    std::memcpy (event + 1, body, size);
    // The size grows by the padded length, so the next event starts aligned.
    seq->atom.size += needed;
    return true;
}

std::optional<State> Instance::saveState()
{
    if (stateInterface == nullptr || stateInterface->save == nullptr)
        return std::nullopt;

    // The handle the plug-in passes back to store carries both the result map and the map used to
    // turn keys back into URIs.
    struct Saving { State state; UridMap* urids; } saving { {}, &uridMap };
    const auto store = [] (LV2_State_Handle h, uint32_t key, const void* value, size_t size,
                           uint32_t type, uint32_t flags) -> LV2_State_Status
    {
        auto& s = *static_cast<Saving*> (h);
        // Keys are stored as URIs so a state can be restored into another instance whose map
        // numbers them differently.
        const char* uri = s.urids->unmap (key);
        if (uri == nullptr)
            return LV2_STATE_ERR_UNKNOWN;
        const auto* bytes = static_cast<const uint8_t*> (value);
        // Storing a key a second time replaces the earlier value.
        s.state[uri] = StateValue { type, flags, std::vector<uint8_t> (bytes, bytes + size) };
        return LV2_STATE_SUCCESS;
    };
    // features[0] and features[1] are the URID map and unmap, as the constructor ordered them; no
    // other feature is offered to save or restore.
    const LV2_Feature* const noFeatures[] = { features[0], features[1], nullptr };
    if (stateInterface->save (lilv_instance_get_handle (instance), store, &saving,
                              LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, noFeatures) != LV2_STATE_SUCCESS)
        return std::nullopt;
    return std::move (saving.state);
}

LV2_State_Status Instance::restoreState (const State& state)
{
    if (stateInterface == nullptr || stateInterface->restore == nullptr)
        return LV2_STATE_ERR_UNKNOWN;

    struct Restoring { const State* state; UridMap* urids; } restoring { &state, &uridMap };
    const auto retrieve = [] (LV2_State_Handle h, uint32_t key, size_t* size, uint32_t* type,
                              uint32_t* flags) -> const void*
    {
        auto& r = *static_cast<Restoring*> (h);
        const char* uri = r.urids->unmap (key);
        // An unknown key or one absent from the state returns null, which the plug-in takes as a
        // missing value.
        const auto found = uri != nullptr ? r.state->find (uri) : r.state->end();
        if (found == r.state->end())
            return nullptr;
        *size = found->second.bytes.size();
        *type = found->second.type;
        *flags = found->second.flags;
        // The returned pointer points into the given state, so that state must outlive the restore
        // call.
        return found->second.bytes.data();
    };
    const LV2_Feature* const noFeatures[] = { features[0], features[1], nullptr };
    return stateInterface->restore (lilv_instance_get_handle (instance), retrieve, &restoring,
                                    LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, noFeatures);
}

} // namespace lv2host
