#pragma once

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

/** A small LV2 host on lilv, for checks and measurements that need a plug-in loaded as a
    real LV2 host loads it (its binary, its description, its features), side by side with
    other plug-ins in one process. It knows nothing of a particular plug-in.

    It offers what JUCE's LV2 wrapper requires of a host (urid:map, options with the
    maximum block length, bounded block length) and what others commonly ask for. */
namespace lv2host
{

/** The URI ↔ number table behind urid:map and urid:unmap. Any thread. */
class UridMap
{
public:
    UridMap();

    LV2_URID map (const char* uri);
    const char* unmap (LV2_URID urid) const;

    LV2_URID_Map* mapFeatureData() noexcept { return &mapData; }
    LV2_URID_Unmap* unmapFeatureData() noexcept { return &unmapData; }

private:
    mutable std::mutex lock;
    std::map<std::string, LV2_URID> ids;
    std::vector<std::unique_ptr<std::string>> uris; // index = id - 1; stable addresses
    LV2_URID_Map mapData;
    LV2_URID_Unmap unmapData;
};

/** The lilv world: every bundle on LV2_PATH (or lilv's default path) is loaded. */
class World
{
public:
    World();
    ~World();
    World (const World&) = delete;
    World& operator= (const World&) = delete;

    /** The plug-in with this URI; null when no loaded bundle describes it. */
    const LilvPlugin* findPlugin (const std::string& uri) const;

    /** The presets the plug-in's bundles describe, as a host's preset menu lists them: each
        preset's URI and label, in lilv's order. */
    std::vector<std::pair<std::string, std::string>> findPresets (const LilvPlugin& plugin);

    LilvWorld* get() const noexcept { return world; }
    UridMap& urids() noexcept { return uridMap; }

private:
    LilvWorld* world = nullptr;
    UridMap uridMap;
};

/** One value of a plug-in's saved state, as the state interface hands it over. */
struct StateValue
{
    LV2_URID type = 0;
    uint32_t flags = 0;
    std::vector<uint8_t> bytes;
};

/** key URI → value */
using State = std::map<std::string, StateValue>;

/** One instance of a plug-in, with a buffer connected to every port: audio and CV ports to
    `maxBlock` floats, control ports to their default values, atom ports to sequences of
    `atomCapacity` bytes (inputs empty before each run unless filled). Not thread-safe:
    one thread at a time, as an LV2 host calls an instance. */
class Instance
{
public:
    Instance (World& world, const LilvPlugin& plugin, double sampleRate,
              uint32_t maxBlock, uint32_t atomCapacity = 65536);
    ~Instance();
    Instance (const Instance&) = delete;
    Instance& operator= (const Instance&) = delete;

    /** False when the plug-in refused to instantiate. */
    bool isValid() const noexcept { return instance != nullptr; }

    void activate();
    void deactivate();
    /** Runs `frames` ≤ maxBlock frames. Atom inputs are reset to empty sequences afterwards,
        atom outputs to their full capacity before. */
    void run (uint32_t frames);

    uint32_t getNumPorts() const noexcept { return (uint32_t) ports.size(); }
    /** The index of the port with this symbol; none when there is none. */
    std::optional<uint32_t> findPort (const std::string& symbol) const;

    /** The nth audio input or output port's buffer (in port order); null past the last. */
    float* audioInput (int n);
    float* audioOutput (int n);
    int getNumAudioInputs() const;
    int getNumAudioOutputs() const;

    /** A control port's value (inputs are read by the plug-in at the next run). */
    float& control (uint32_t port);
    /** Sets a control input by symbol; false when there is none. */
    bool setControl (const std::string& symbol, float value);

    /** The buffer of an atom port: the plug-in's output sequence after a run, or the input
        sequence to fill before a run (see appendEvent). */
    LV2_Atom_Sequence* atomSequence (uint32_t port);
    /** The first atom input and output port; none when the plug-in has none. */
    std::optional<uint32_t> firstAtomInput() const;
    std::optional<uint32_t> firstAtomOutput() const;
    /** Appends one event to an atom input port's sequence for the next run; false when it
        does not fit. */
    bool appendEvent (uint32_t port, int64_t frame, uint32_t type, const void* body, uint32_t size);

    /** The plug-in's state through its state interface; none when it has no such interface
        or its save fails. */
    std::optional<State> saveState();
    /** Restores a state through the state interface; the interface's status (or
        LV2_STATE_ERR_UNKNOWN when there is no interface). */
    LV2_State_Status restoreState (const State& state);

    LilvInstance* get() const noexcept { return instance; }
    UridMap& urids() noexcept { return uridMap; }

private:
    enum class Kind { audio, control, cv, atom, other };
    struct Port
    {
        Kind kind = Kind::other;
        bool input = false;
        std::string symbol;
        std::vector<uint8_t> buffer; // audio/cv: floats; atom: a sequence; control: unused
        float value = 0.0f;
    };

    void resetAtomPorts();

    UridMap& uridMap;
    uint32_t maxBlock;
    uint32_t atomCapacity;
    std::vector<Port> ports;

    // Feature data; must outlive the instance.
    int32_t blockLengthValue = 0, sequenceSizeValue = 0;
    float sampleRateValue = 0.0f;
    std::vector<LV2_Options_Option> options;
    std::vector<LV2_Feature> featureStorage;
    std::vector<const LV2_Feature*> features;

    LilvInstance* instance = nullptr;
    const LV2_State_Interface* stateInterface = nullptr;
};

} // namespace lv2host
