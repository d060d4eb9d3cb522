// The source folders form layers, jucebend → model → dsp → frame → toolkit → views: a folder
// includes only folders to its left. Objects that make their own views declare those
// members below and define them in toolkit/ModelControls.cpp and views/ModelViews.cpp, so no
// file below needs an include from the right. plugin/, tools/, fuzz/ and bench/ sit on top:
// they may include any layer, no layer includes them, and they include one another only
// where `betweenTops` below says so. tests/ may include anything. Every folder of the
// repository that holds sources is one of these.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace
{
    namespace fs = std::filesystem;

    const std::vector<std::string> layers { "jucebend", "model", "dsp", "frame", "toolkit", "views" };
    const std::set<std::string> tops { "plugin", "tools", "fuzz", "bench" };
    const std::string checks = "tests";

    /** The includes from one top folder into another that are meant: the instance the plug-in
        makes, which etork-render makes too, and the LV2 state text, which a fuzz target reads
        as the LV2 entry does. */
    const std::set<std::pair<std::string, std::string>> betweenTops { { "tools", "plugin/ETorkInstance.h" },
                                                                        { "fuzz", "plugin/Lv2StateString.h" } };

    struct Include
    {
        std::string file, line;
        std::string from, to; // top-level folders
        std::string target;   // the included file, from the root
    };

    bool isSource (const fs::path& p)
    {
        const auto e = p.extension();
        return e == ".h" || e == ".cpp";
    }

    /** A folder that is a build tree, not a source: CMake's cache is in it. */
    bool isBuildTree (const fs::path& folder) { return fs::exists (folder / "CMakeCache.txt"); }

    /** The repository's top-level folders that hold sources, build trees and hidden ones aside. */
    std::vector<std::string> sourceFolders (const fs::path& root)
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator (root))
        {
            const auto name = entry.path().filename().string();
            if (! entry.is_directory() || name.front() == '.' || isBuildTree (entry.path()))
                continue;
            for (const auto& file : fs::recursive_directory_iterator (entry.path()))
                if (file.is_regular_file() && isSource (file.path()))
                {
                    found.push_back (name);
                    break;
                }
        }
        std::sort (found.begin(), found.end());
        return found;
    }

    /** The top-level folder of a path below the root; none when it lies elsewhere. */
    std::optional<std::string> folderOf (const fs::path& root, const fs::path& path)
    {
        const auto relative = fs::relative (fs::weakly_canonical (path), root);
        if (relative.empty() || *relative.begin() == "..")
            return std::nullopt;
        return relative.begin()->string();
    }

    /** Every include of the folder's files that names a file of the repository: from the
        root ("frame/Skin.h", <plugin/HostCalls.h>) or from the including file's folder. */
    std::vector<Include> includesOf (const fs::path& root, const std::string& folder)
    {
        const std::regex include (R"(^\s*#\s*include\s*["<]([^">]+)[">])");
        std::vector<Include> found;
        for (const auto& entry : fs::recursive_directory_iterator (root / folder))
        {
            if (! entry.is_regular_file() || ! isSource (entry.path()))
                continue;
            std::ifstream in (entry.path());
            std::string line;
            std::smatch match;
            while (std::getline (in, line))
            {
                if (! std::regex_search (line, match, include))
                    continue;
                for (const auto& candidate : { entry.path().parent_path() / match[1].str(), root / match[1].str() })
                {
                    if (! fs::exists (candidate))
                        continue;
                    if (const auto to = folderOf (root, candidate))
                        found.push_back ({ fs::relative (entry.path(), root).string(), line, folder, *to,
                                           fs::relative (fs::weakly_canonical (candidate), root).string() });
                    break;
                }
            }
        }
        return found;
    }

    int layerIndex (const std::string& folder)
    {
        const auto at = std::find (layers.begin(), layers.end(), folder);
        return at != layers.end() ? (int) (at - layers.begin()) : -1;
    }

    /** Why an include breaks the layers; empty when it does not. */
    std::string breach (const Include& i)
    {
        if (i.from == checks || i.from == i.to)
            return {};
        const int from = layerIndex (i.from), to = layerIndex (i.to);
        if (from >= 0 && to > from)
            return "points right";
        if (from >= 0 && to < 0)
            return "a layer includes a folder on top";
        if (tops.count (i.from) > 0 && tops.count (i.to) > 0 && betweenTops.count ({ i.from, i.target }) == 0)
            return "between folders on top";
        if (to < 0 && tops.count (i.to) == 0)
            return "into a folder that is neither a layer nor on top";
        return {};
    }

    std::string breaches (const std::vector<Include>& includes)
    {
        std::string found;
        for (const auto& i : includes)
            if (const auto why = breach (i); ! why.empty())
                found += "\n  " + i.file + " (" + why + "): " + i.line;
        return found;
    }

    const fs::path& root()
    {
        static const auto r = fs::canonical (fs::path (ETORK_TEST_SOURCE_DIR).parent_path());
        return r;
    }
}

TEST (Layers, EveryFolderWithSourcesIsPlaced)
{
    std::vector<std::string> unplaced;
    for (const auto& folder : sourceFolders (root()))
        if (layerIndex (folder) < 0 && tops.count (folder) == 0 && folder != checks)
            unplaced.push_back (folder);
    EXPECT_TRUE (unplaced.empty()) << "folders with sources that are neither a layer, on top nor tests/ "
                                      "(place them in tests/LayersTest.cpp): "
                                   << ::testing::PrintToString (unplaced);
}

TEST (Layers, NoFolderIncludesAFolderToItsRightNorOnTop)
{
    std::vector<Include> includes;
    size_t leftward = 0;
    for (const auto& folder : sourceFolders (root()))
        for (const auto& i : includesOf (root(), folder))
        {
            includes.push_back (i);
            leftward += layerIndex (i.to) >= 0 && layerIndex (i.to) < layerIndex (i.from) ? 1 : 0;
        }

    // Guard against a scan that reads nothing: the layers do include one another.
    ASSERT_GT (leftward, 100u) << "the scan of " << root() << " found too few includes";

    EXPECT_EQ (breaches (includes), "") << "includes that break the layers";
}
