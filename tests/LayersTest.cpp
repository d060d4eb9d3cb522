// The source folders form layers, model → dsp → frame → toolkit → views: a folder
// includes only folders to its left. Objects that make their own views declare those
// members below and define them in toolkit/ModelControls.cpp and views/ModelViews.cpp,
// so no file below needs an include from the right.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace
{
    namespace fs = std::filesystem;

    const std::vector<std::string> layers { "model", "dsp", "frame", "toolkit", "views" };

    int layerIndex (const std::string& folder)
    {
        for (size_t i = 0; i < layers.size(); ++i)
            if (layers[i] == folder)
                return (int) i;
        return -1;
    }

    struct Include
    {
        std::string file, line;
        int fromLayer, toLayer;
    };

    /** Every `#include "folder/..."` of a layer folder into another layer folder. */
    std::vector<Include> findLayerIncludes (const fs::path& root)
    {
        const std::regex include (R"(^\s*#\s*include\s*"([A-Za-z_]+)/[^"]*")");
        std::vector<Include> found;

        for (size_t from = 0; from < layers.size(); ++from)
        {
            for (const auto& entry : fs::recursive_directory_iterator (root / layers[from]))
            {
                const auto extension = entry.path().extension();
                if (! entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
                    continue;

                std::ifstream in (entry.path());
                std::string line;
                std::smatch match;
                while (std::getline (in, line))
                    if (std::regex_search (line, match, include))
                        if (const int to = layerIndex (match[1].str()); to >= 0)
                            found.push_back ({ fs::relative (entry.path(), root).string(), line, (int) from, to });
            }
        }
        return found;
    }
}

TEST (Layers, NoFolderIncludesAFolderToItsRight)
{
    const auto root = fs::path (ETORK_TEST_SOURCE_DIR).parent_path();
    const auto includes = findLayerIncludes (root);

    // Guard against a scan that reads nothing: the folders do include one another.
    size_t leftward = 0;
    for (const auto& i : includes)
        if (i.toLayer < i.fromLayer)
            ++leftward;
    ASSERT_GT (leftward, 100u) << "the scan of " << root << " found too few includes";

    std::string rightward;
    for (const auto& i : includes)
        if (i.toLayer > i.fromLayer)
            rightward += "\n  " + i.file + ": " + i.line;
    EXPECT_TRUE (rightward.empty()) << "includes that point right:" << rightward;
}
