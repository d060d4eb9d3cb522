// What an LV2 plug-in browser reads from the installed bundle, through lilv (the library
// behind Ardour's, Carla's and jalv's plug-in lists): the category, the licence, the maker,
// and the factory presets by name.
//   etork_lv2_browser_checks --prefix=INSTALL_PREFIX --uri=PLUGIN_URI
#include "Lv2Host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace
{
    std::string prefix, uri;

    lv2host::World& world()
    {
        static lv2host::World w; // reads LV2_PATH, which main sets to the prefix's bundles
        return w;
    }

    const LilvPlugin* plugin()
    {
        const auto* p = world().findPlugin (uri);
        EXPECT_NE (p, nullptr) << "no LV2 plug-in " << uri << " below " << prefix;
        return p;
    }

    /** An owned lilv node. */
    struct Node
    {
        explicit Node (LilvNode* n) : node (n) {}
        Node (const char* nodeUri) : node (lilv_new_uri (world().get(), nodeUri)) {}
        ~Node() { lilv_node_free (node); }
        Node (const Node&) = delete;
        Node& operator= (const Node&) = delete;
        LilvNode* node;
    };

    /** The values of one property of the plug-in, as texts. */
    std::vector<std::string> valuesOf (const LilvPlugin& p, const char* property)
    {
        const Node predicate (property);
        std::vector<std::string> texts;
        LilvNodes* values = lilv_plugin_get_value (&p, predicate.node);
        LILV_FOREACH (nodes, i, values)
            texts.emplace_back (lilv_node_as_string (lilv_nodes_get (values, i)));
        lilv_nodes_free (values);
        return texts;
    }

    /** The names the preset menu gives the presets that ship inside the plug-in's bundle. */
    std::vector<std::string> shippedPresetNames (const LilvPlugin& p)
    {
        namespace fs = std::filesystem;
        char* bundle = lilv_file_uri_parse (lilv_node_as_uri (lilv_plugin_get_bundle_uri (&p)), nullptr);
        const fs::path folder = fs::path (bundle != nullptr ? bundle : "") / "resources/e-tork/presets";
        lilv_free (bundle);

        const std::regex presetName ("presetName=\"([^\"]*)\"");
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator (folder))
        {
            std::ifstream in (entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const auto content = text.str();
            std::smatch found;
            names.push_back (std::regex_search (content, found, presetName) ? found[1].str() : entry.path().stem().string());
        }
        std::sort (names.begin(), names.end());
        return names;
    }
}

TEST (Lv2Browser, FilesItWithTheDynamicsPlugins)
{
    const auto* p = plugin();
    ASSERT_NE (p, nullptr);
    const auto types = valuesOf (*p, LILV_NS_RDF "type");
    EXPECT_NE (std::find (types.begin(), types.end(), LILV_NS_LV2 "DynamicsPlugin"), types.end());
}

TEST (Lv2Browser, NamesTheLicence)
{
    const auto* p = plugin();
    ASSERT_NE (p, nullptr);
    EXPECT_EQ (valuesOf (*p, "http://usefulinc.com/ns/doap#license"),
               std::vector<std::string> { "https://spdx.org/licenses/GPL-3.0-or-later" });
}

TEST (Lv2Browser, NamesTheMakerAndNoFileAsTheMakersAddress)
{
    const auto* p = plugin();
    ASSERT_NE (p, nullptr);
    const Node name (lilv_plugin_get_author_name (p)), email (lilv_plugin_get_author_email (p)),
        homepage (lilv_plugin_get_author_homepage (p));
    ASSERT_NE (name.node, nullptr);
    EXPECT_STREQ (lilv_node_as_string (name.node), "Keltravo");
    // lv2info prints an empty address as the description file's own URI.
    for (const auto* address : { email.node, homepage.node })
        EXPECT_EQ (address, nullptr) << lilv_node_as_string (address);
}

TEST (Lv2Browser, ListsTheFactoryPresetsByTheirNames)
{
    const auto* p = plugin();
    ASSERT_NE (p, nullptr);
    std::vector<std::string> labels;
    for (const auto& [presetUri, label] : world().findPresets (*p))
        labels.push_back (label);
    std::sort (labels.begin(), labels.end());

    const auto expected = shippedPresetNames (*p);
    ASSERT_FALSE (expected.empty());
    EXPECT_EQ (labels, expected);
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument (argv[i]);
        if (argument.rfind ("--prefix=", 0) == 0)
            prefix = argument.substr (9);
        else if (argument.rfind ("--uri=", 0) == 0)
            uri = argument.substr (6);
    }
    if ((prefix.empty() || uri.empty()) && ! ::testing::GTEST_FLAG (list_tests))
    {
        std::cerr << "usage: " << argv[0] << " --prefix=INSTALL_PREFIX --uri=PLUGIN_URI\n";
        return 2;
    }
    // Only the bundles under test: a copy a user installed elsewhere is not read.
    ::setenv ("LV2_PATH", (prefix + "/lib/lv2").c_str(), 1);
    return RUN_ALL_TESTS();
}
