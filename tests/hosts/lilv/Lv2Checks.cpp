/*
 * Shared helpers for the LV2 checks: one configuration, one lilv world and one plug-in instance
 * factory, plus helpers that send patch:Set and patch:Get atoms to an instance and read back the
 * patch:Set objects it writes. main fills the configuration from a JSON file and sets LV2_PATH and
 * HOME before any test reaches world(), then either saves a state with the given parameter values
 * or runs the gtest suite. The state helpers unpack and repack the plug-in's StateString property:
 * a counted text whose bits decode to a header, the XML and a trailing zero.
 */
#include "Lv2Checks.h"

#include <gtest/gtest.h>
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/patch/patch.h>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>
#include <fstream>
#include <nlohmann/json.hpp>

namespace lv2check
{
Config& Config::get()
{
    // Function-local static: one Config for the whole process, filled by readConfig and main and
    // read by every helper.
    static Config config;
    return config;
}

lv2host::World& world()
{
    // Built on first call, so it sees the LV2_PATH that main set before running tests or saving a
    // state.
    static lv2host::World w;
    return w;
}

const LilvPlugin* plugin()
{
    const auto* p = world().findPlugin (Config::get().uri);
    EXPECT_NE (p, nullptr) << "no LV2 plug-in " << Config::get().uri << " below " << Config::get().prefix;
    return p;
}

std::unique_ptr<lv2host::Instance> makeInstance()
{
    const auto* p = plugin();
    if (p == nullptr)
        return nullptr;
    // Any failure is recorded through EXPECT, and callers get nullptr both for a missing plug-in
    // and for an invalid instance; a returned instance is already activated.
    auto instance = std::make_unique<lv2host::Instance> (world(), *p, sampleRate, maxBlock);
    EXPECT_TRUE (instance->isValid());
    if (! instance->isValid())
        return nullptr;
    instance->activate();
    return instance;
}

namespace
{
    std::string lastPart (const char* uri)
    {
        const std::string s (uri != nullptr ? uri : "");
        // With none of ':', '#' or '/', find_last_of gives npos and npos + 1 wraps to 0, so the
        // whole string is returned; "urn:x#gain" gives "gain".
        return s.substr (s.find_last_of (":#/") + 1);
    }

    /** Puts one object, forged by `body`, into the instance's input. */
    template <typename Body>
    void sendObject (lv2host::Instance& instance, LV2_URID type, Body&& body)
    {
        auto& urids = instance.urids();
        uint8_t buffer[256];
        LV2_Atom_Forge forge;
        lv2_atom_forge_init (&forge, urids.mapFeatureData());
        lv2_atom_forge_set_buffer (&forge, buffer, sizeof (buffer));
        LV2_Atom_Forge_Frame frame;
        lv2_atom_forge_object (&forge, &frame, 0, type);
        body (forge);
        lv2_atom_forge_pop (&forge, &frame);
        // The forge wrote a complete atom header at the start of the buffer, so the body starts
        // right after it and its size is the header's size field.
        const auto* atom = reinterpret_cast<const LV2_Atom*> (buffer);
        ASSERT_TRUE (instance.appendEvent (*instance.firstAtomInput(), 0, atom->type, atom + 1, atom->size));
    }
}

Values valuesSent (lv2host::Instance& instance)
{
    auto& urids = instance.urids();
    const auto objectType = urids.map (LV2_ATOM__Object), setType = urids.map (LV2_PATCH__Set);
    const auto property = urids.map (LV2_PATCH__property), value = urids.map (LV2_PATCH__value);
    const auto uridType = urids.map (LV2_ATOM__URID), floatType = urids.map (LV2_ATOM__Float);

    Values values;
    const auto* sequence = instance.atomSequence (*instance.firstAtomOutput());
    LV2_ATOM_SEQUENCE_FOREACH (sequence, event)
    {
        const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);
        if (event->body.type != objectType || object->body.otype != setType)
            continue;
        const LV2_Atom* key = nullptr;
        const LV2_Atom* number = nullptr;
        lv2_atom_object_get (object, property, &key, value, &number, 0);
        // Every patch:Set object is counted, even one without a URID property and a float value;
        // only those with both land in byName, and a later Set for the same name overwrites an
        // earlier one.
        ++values.count;
        if (key != nullptr && key->type == uridType && number != nullptr && number->type == floatType)
            values.byName[lastPart (urids.unmap (reinterpret_cast<const LV2_Atom_URID*> (key)->body))]
                = reinterpret_cast<const LV2_Atom_Float*> (number)->body;
    }
    return values;
}

void sendSet (lv2host::Instance& instance, const std::string& name, float plainValue)
{
    auto& urids = instance.urids();
    // Property URIs are the plug-in URI plus ":" and the name, so lastPart in valuesSent gives the
    // name back as long as it holds no ':', '#' or '/'.
    const auto uri = Config::get().uri + ":" + name;
    sendObject (instance, urids.map (LV2_PATCH__Set), [&] (LV2_Atom_Forge& forge)
    {
        lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__property));
        lv2_atom_forge_urid (&forge, urids.map (uri.c_str()));
        lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__value));
        lv2_atom_forge_float (&forge, plainValue);
    });
}

void sendGet (lv2host::Instance& instance)
{
    // A Get is an object with no properties at all.
    sendObject (instance, instance.urids().map (LV2_PATCH__Get), [] (LV2_Atom_Forge&) {});
}

std::map<std::string, float> describedDefaults()
{
    auto* w = world().get();
    std::map<std::string, float> defaults;
    LilvNode* writable = lilv_new_uri (w, LV2_PATCH__writable);
    LilvNode* lv2Default = lilv_new_uri (w, LV2_CORE__default);
    // Collects the plug-in's patch:writable properties; one without an lv2:default is left out of
    // the map.
    LilvNodes* properties = lilv_world_find_nodes (w, lilv_plugin_get_uri (plugin()), writable, nullptr);
    LILV_FOREACH (nodes, i, properties)
    {
        const LilvNode* property = lilv_nodes_get (properties, i);
        if (LilvNode* d = lilv_world_get (w, property, lv2Default, nullptr))
        {
            defaults[lastPart (lilv_node_as_uri (property))] = lilv_node_as_float (d);
            lilv_node_free (d);
        }
    }
    lilv_nodes_free (properties);
    lilv_node_free (lv2Default);
    lilv_node_free (writable);
    return defaults;
}

std::string stateKey() { return Config::get().uri + ":StateString"; }

namespace
{
    // JUCE's base64 (MemoryBlock::toBase64Encoding): its own alphabet, six bits at a time
    // from the lowest bit of the first byte up.
    const std::string juceBase64 = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    constexpr uint32_t binaryXmlMagic = 0x21324356; // AudioProcessor::copyXmlToBinary

    std::vector<uint8_t> fromJuceBase64 (const std::string& text)
    {
        const auto dot = text.find ('.');
        if (dot == std::string::npos)
            return {};
        // The count before the dot sizes the output: "19.…" gives 19 zeroed bytes, and bits past
        // them are dropped.
        std::vector<uint8_t> bytes ((size_t) std::stoul (text.substr (0, dot)), 0);
        size_t bit = 0;
        for (size_t i = dot + 1; i < text.size(); ++i, bit += 6)
        {
            // A character outside the alphabet adds no bits but still moves on six bits.
            const auto value = juceBase64.find (text[i]);
            for (size_t b = 0; b < 6 && value != std::string::npos; ++b)
                if ((value >> b) & 1u && (bit + b) / 8 < bytes.size())
                    bytes[(bit + b) / 8] |= (uint8_t) (1u << ((bit + b) % 8));
        }
        return bytes;
    }

    std::string toJuceBase64 (const std::vector<uint8_t>& bytes)
    {
        std::string text = std::to_string (bytes.size()) + ".";
        // Rounds up to whole characters: 19 bytes are 152 bits, and (152 + 5) / 6 gives 26
        // characters.
        const size_t chars = (bytes.size() * 8 + 5) / 6;
        for (size_t i = 0; i < chars; ++i)
        {
            unsigned value = 0;
            for (size_t b = 0; b < 6; ++b)
            {
                const size_t bit = i * 6 + b;
                if (bit / 8 < bytes.size() && (bytes[bit / 8] >> (bit % 8)) & 1u)
                    value |= 1u << b;
            }
            text += juceBase64[value];
        }
        return text;
    }

    uint32_t readLittleEndian (const std::vector<uint8_t>& b, size_t at)
    {
        return (uint32_t) b[at] | (uint32_t) b[at + 1] << 8 | (uint32_t) b[at + 2] << 16 | (uint32_t) b[at + 3] << 24;
    }

    void appendLittleEndian (std::vector<uint8_t>& b, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b.push_back ((uint8_t) (v >> (8 * i)));
    }
}

std::string stateXml (const lv2host::State& state)
{
    const auto found = state.find (stateKey());
    if (found == state.end())
        return {};
    const auto& text = found->second.bytes;
    // The stored text ends at its first zero byte, since withStateXml appends one.
    const auto bytes = fromJuceBase64 (std::string (text.begin(), std::find (text.begin(), text.end(), 0)));
    // Needs the eight header bytes plus at least one more, and the first four must be the magic
    // value.
    if (bytes.size() < 9 || readLittleEndian (bytes, 0) != binaryXmlMagic)
        return {};
    // The length field is clamped to the bytes present: with 19 bytes and a stored length of 10,
    // min (10, 11) gives the 10 XML bytes and leaves out the trailing zero.
    const size_t length = std::min ((size_t) readLittleEndian (bytes, 4), bytes.size() - 8);
    return std::string (bytes.begin() + 8, bytes.begin() + 8 + (std::ptrdiff_t) length);
}

lv2host::State withStateXml (const lv2host::State& state, const std::string& xml)
{
    std::vector<uint8_t> bytes;
    appendLittleEndian (bytes, binaryXmlMagic);
    appendLittleEndian (bytes, (uint32_t) xml.size());
    bytes.insert (bytes.end(), xml.begin(), xml.end());
    // With the zero, 10 bytes of XML become 8 + 10 + 1 = 19 bytes, encoded as "19." and 26
    // characters.
    bytes.push_back (0);
    const auto text = toJuceBase64 (bytes);

    // Every other property of the given state is kept; only the StateString entry is replaced.
    auto result = state;
    auto& value = result[stateKey()];
    value.bytes.assign (text.begin(), text.end());
    value.bytes.push_back (0);
    return result;
}
}

namespace
{
    /** --save-state=FOLDER name=value...: a state of an instance with those parameter values,
        saved as LV2 hosts save one (jalv -l FOLDER loads it). */
    int saveState (const std::string& folder, const std::vector<std::string>& assignments)
    {
        auto instance = lv2check::makeInstance();
        if (instance == nullptr)
            return 1;
        for (auto& a : assignments)
            lv2check::sendSet (*instance, a.substr (0, a.find ('=')), std::stof (a.substr (a.find ('=') + 1)));
        // Running a block lets the plug-in take the queued Set events before its state is read.
        instance->run (64);

        auto& world = lv2check::world();
        auto& urids = world.urids();
        LilvState* state = lilv_state_new_from_instance (lv2check::plugin(), instance->get(), urids.mapFeatureData(),
                                                         nullptr, nullptr, nullptr, folder.c_str(),
                                                         [] (const char*, void*, uint32_t*, uint32_t*) -> const void* { return nullptr; },
                                                         nullptr, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr);
        // lilv_state_save returns nonzero on failure, so one flag covers both a missing state and
        // a failed save.
        const int failed = state == nullptr
                        || lilv_state_save (world.get(), urids.mapFeatureData(), urids.unmapFeatureData(), state,
                                            nullptr, folder.c_str(), "state.ttl");
        lilv_state_free (state);
        return failed ? 1 : 0;
    }

    bool readConfig (const std::string& file)
    {
        std::ifstream in (file);
        // Parsing without exceptions: bad or unreadable JSON gives a discarded value instead of
        // throwing.
        const auto json = nlohmann::json::parse (in, nullptr, false);
        if (json.is_discarded())
            return false;
        auto& c = lv2check::Config::get();
        c.uri = json.value ("lv2uri", "");
        c.prefix = json.value ("prefix", "");
        c.home = json.value ("home", "");
        c.parameters = json.value ("parameters", std::vector<std::string>());
        // Missing keys default to empty, and the file is accepted only when it names both a URI
        // and a prefix.
        return ! c.uri.empty() && ! c.prefix.empty();
    }
}

// The plug-in keeps a few process-wide objects until the process ends, and lilv unloads the
// library before LeakSanitizer looks: leaks are not this program's to check (as in the
// host checks through JUCE's hosting).
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    auto& config = lv2check::Config::get();
    char self[4096] = {};
    // The buffer is zeroed and readlink may fill at most one byte less than its size, so the path
    // stays terminated; if readlink fails, argv[0] is used.
    config.program = readlink ("/proc/self/exe", self, sizeof (self) - 1) > 0 ? self : argv[0];
    std::string stateFolder;
    std::vector<std::string> assignments;
    // InitGoogleTest has already taken gtest's own flags out of argv, so only this program's
    // arguments are left.
    for (int i = 1; i < argc; ++i)
    {
        const std::string a (argv[i]);
        if (a.rfind ("--save-state=", 0) == 0)
            stateFolder = a.substr (13);
        else if (a.find ('=') != std::string::npos && a.rfind ("--", 0) != 0)
            assignments.push_back (a);
        if (a.rfind ("--config=", 0) == 0)
        {
            config.file = a.substr (9);
            if (! readConfig (config.file))
            {
                std::fprintf (stderr, "cannot read %s\n", config.file.c_str());
                return 2;
            }
        }
    }
    // Listing tests needs no configuration; anything else without a plug-in URI stops with exit
    // code 2.
    if (config.uri.empty() && ! ::testing::GTEST_FLAG (list_tests))
    {
        std::fprintf (stderr, "usage: %s --config=FILE [gtest options]\n", argv[0]);
        return 2;
    }

    // Only the bundles under test, and the plug-in's files in a home of the checks' own.
    ::setenv ("LV2_PATH", (config.prefix + "/lib/lv2").c_str(), 1);
    // An empty home leaves the caller's HOME as it is.
    if (! config.home.empty())
        ::setenv ("HOME", config.home.c_str(), 1);
    if (! stateFolder.empty())
        return saveState (stateFolder, assignments);
    return RUN_ALL_TESTS();
}
