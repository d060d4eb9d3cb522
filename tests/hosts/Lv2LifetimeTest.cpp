// e-tork's LV2 build in a small lilv host of our own (tools/lv2host), loaded as hosts load
// it: an instance without an editor runs no thread of the skin; none is left once editors,
// instances and the library are gone; and none runs while a process exits with instances
// (and editors) still alive, as Ardour's headless tool exits. The checks with an editor
// need an X display (ctest runs them under scripts/with-xvfb).
#include "ExitHold.h"
#include "HostExit.h"
#include "Lv2Host.h"
#include "Lv2Ui.h"

#include <gtest/gtest.h>

// After GoogleTest: Xlib defines names it uses.
#include "HostWindow.h"

#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace
{
    const char* const uri = "urn:keltravo:e-tork";
    const char* const skinThread = "skinloader";

    /** Instantiated, activated and run for a block, as a host inserts it. */
    std::unique_ptr<lv2host::Instance> insert (lv2host::World& world)
    {
        const LilvPlugin* plugin = world.findPlugin (uri);
        if (plugin == nullptr)
            return nullptr;
        auto instance = std::make_unique<lv2host::Instance> (world, *plugin, 48000.0, 512);
        if (! instance->isValid())
            return nullptr;
        instance->activate();
        instance->run (512);
        return instance;
    }
}

TEST (Lv2Instances, withoutAnEditorRunNoThreadOfTheSkinNorLeaveOneBehind)
{
    {
        lv2host::World world;
        ASSERT_NE (world.findPlugin (uri), nullptr) << "no " << uri << " on LV2_PATH";
        std::vector<std::unique_ptr<lv2host::Instance>> instances;
        for (int i = 0; i < 8; ++i)
        {
            instances.push_back (insert (world));
            ASSERT_NE (instances.back(), nullptr);
            EXPECT_EQ (hostexit::countThreadsNamed (skinThread), 0) << "instance " << i;
        }
        instances.clear();
    } // with the world, lilv unloads the library
    EXPECT_EQ (hostexit::countThreadsNamed (skinThread), 0);
}

TEST (Lv2Instances, aProcessExitingWithInstancesAliveRunsNoThreadOfTheSkinMeanwhile)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (
        {
            std::atexit (hostexit::failIfAPluginThreadRunsAtExit);
            // Left alive, as a host that exits without tearing its session down leaves them.
            auto* world = new lv2host::World();
            for (int i = 0; i < 4; ++i)
                if (insert (*world).release() == nullptr)
                    std::_Exit (2);
            std::exit (0);
        },
        ::testing::ExitedWithCode (0), "");
}

/** An RGB PNG of width × height pixels, a pattern that inflates to a full-size picture
    from a small file. */
void writeLargePng (const std::filesystem::path& path, uint32_t width, uint32_t height)
{
    std::ofstream out (path, std::ios::binary);
    const auto chunk = [&out] (const char* type, const std::string& data)
    {
        const auto bigEndian = [&out] (uint32_t v)
        {
            const char bytes[] = { (char) (v >> 24), (char) (v >> 16), (char) (v >> 8), (char) v };
            out.write (bytes, 4);
        };
        bigEndian ((uint32_t) data.size());
        const std::string typed = type + data;
        out.write (typed.data(), (std::streamsize) typed.size());
        bigEndian ((uint32_t) crc32 (0, reinterpret_cast<const Bytef*> (typed.data()), (uInt) typed.size()));
    };

    out.write ("\x89PNG\r\n\x1a\n", 8);
    std::string header (13, '\0');
    for (int i = 0; i < 4; ++i)
    {
        header[(size_t) i] = (char) (width >> (24 - 8 * i));
        header[(size_t) i + 4] = (char) (height >> (24 - 8 * i));
    }
    header[8] = 8; // bits per sample
    header[9] = 2; // RGB
    chunk ("IHDR", header);

    z_stream z {};
    deflateInit (&z, 1);
    std::string row (1 + 3 * (size_t) width, '\0'), compressed;
    std::string buffer (1 << 16, '\0');
    for (uint32_t y = 0; y < height; ++y)
    {
        for (uint32_t x = 0; x < 3 * width; ++x)
            row[1 + x] = (char) ((x * 7 + y * 3 + (x * y >> 9)) & 0xff);
        z.next_in = reinterpret_cast<Bytef*> (row.data());
        z.avail_in = (uInt) row.size();
        const bool last = y + 1 == height;
        do
        {
            z.next_out = reinterpret_cast<Bytef*> (buffer.data());
            z.avail_out = (uInt) buffer.size();
            deflate (&z, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append (buffer.data(), buffer.size() - z.avail_out);
        } while (z.avail_out == 0 || (last && z.avail_in > 0));
    }
    deflateEnd (&z);
    chunk ("IDAT", compressed);
    chunk ("IEND", {});
}

/** A copy of the installed bundle on LV2_PATH whose skin has a strip as large as a skin
    may hold: once let go, its decoder is still at that picture when the editor has closed,
    unless the close stops it. */
struct SlowSkinBundle
{
    SlowSkinBundle()
    {
        const char* path = std::getenv ("LV2_PATH");
        const auto installed = std::filesystem::path (path != nullptr ? path : "") / "e-tork.lv2";
        root = std::filesystem::temp_directory_path() / ("etork-slow-skin-" + std::to_string (getpid()));
        std::filesystem::remove_all (root);
        std::filesystem::create_directories (root);
        std::filesystem::copy (installed, root / "e-tork.lv2", std::filesystem::copy_options::recursive);
        writeLargePng (root / "e-tork.lv2/resources/e-tork/skins/default/ceiling.jpg", 1024, 32768);
        previous = path != nullptr ? path : "";
        setenv ("LV2_PATH", root.c_str(), 1);
    }

    ~SlowSkinBundle()
    {
        setenv ("LV2_PATH", previous.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all (root, ignored);
    }

    std::filesystem::path root;
    std::string previous;
};

TEST (Lv2Editor, closedWithItsInstanceAndLibraryWhileItsSkinDecodesLeavesNoThreadOfTheSkin)
{
    HostWindow host;
    ASSERT_NE (host.display, nullptr) << "no X display";
    const SlowSkinBundle slowSkin;
    for (int round = 0; round < 3; ++round)
    {
        // The decoders wait at their first picture until the editor begins to close: it
        // closes while they decode, however long the machine takes to open it.
        exithold::holdUntil ("decode", "editor: going");
        {
            lv2host::World world;
            auto instance = insert (world);
            ASSERT_NE (instance, nullptr);
            lv2host::Ui ui (world, *world.findPlugin (uri), *instance, host.window);
            ASSERT_TRUE (ui.isValid());
            ui.idle();
            for (int ms = 0; exithold::threadsHeldUntilTheExitBegins() == 0 && ms < 60000; ++ms)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            ASSERT_GT (exithold::threadsHeldUntilTheExitBegins(), 0) << "round " << round << ": no picture began to decode";
            ASSERT_GT (hostexit::countThreadsNamed (skinThread), 0) << "round " << round;
        }
        EXPECT_EQ (hostexit::countThreadsNamed (skinThread), 0) << "round " << round;
    }
}

TEST (Lv2Editor, aProcessExitingWithAnEditorOpenRunsNoThreadOfTheSkinMeanwhile)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (
        {
            std::atexit (hostexit::failIfAPluginThreadRunsAtExit);
            auto* host = new HostWindow();
            auto* world = new lv2host::World();
            auto instance = insert (*world);
            if (host->display == nullptr || instance == nullptr)
                std::_Exit (2);
            auto* ui = new lv2host::Ui (*world, *world->findPlugin (uri), *instance.release(), host->window);
            if (! ui->isValid())
                std::_Exit (2);
            ui->idle();
            std::exit (0);
        },
        ::testing::ExitedWithCode (0), "");
}

// Processes here exit with instances and editors alive on purpose (as hosts do), and the
// plug-in keeps a few process-wide objects until the process ends: leaks are not this
// program's to check.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
