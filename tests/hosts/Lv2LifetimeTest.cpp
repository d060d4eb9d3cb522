// e-tork's LV2 build in a small lilv host of our own (tools/lv2host), loaded as hosts load
// it: an instance without an editor runs no thread of the skin; none is left once editors,
// instances and the library are gone; and none runs while a process exits with instances
// (and editors) still alive, as Ardour's headless tool exits. The checks with an editor
// need an X display (ctest runs them under scripts/with-xvfb).
#include "Lv2Host.h"
#include "Lv2Ui.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
    const char* const uri = "urn:keltravo:e-tork";
    const char* const skinThread = "skinloader";

    int countThreadsNamed (const std::string& name)
    {
        int n = 0;
        for (const auto& task : std::filesystem::directory_iterator ("/proc/self/task"))
        {
            std::string comm;
            std::getline (std::ifstream (task.path() / "comm"), comm);
            n += comm == name ? 1 : 0;
        }
        return n;
    }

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

    /** Registered before the plug-in's library is loaded, so it runs after the library's
        static objects are destroyed at exit: a thread of the skin still running then is
        what crashed hosts at exit. */
    void failIfTheSkinRunsAtExit()
    {
        if (countThreadsNamed (skinThread) > 0)
            std::_Exit (3);
    }

    /** A window of the host's for an editor, on the display of DISPLAY. */
    struct HostWindow
    {
        HostWindow() : display (XOpenDisplay (nullptr))
        {
            if (display == nullptr)
                return;
            // Placed by the test: a window manager would wait for it to be placed by hand.
            XSetWindowAttributes attributes {};
            attributes.override_redirect = True;
            window = XCreateWindow (display, DefaultRootWindow (display), 0, 0, 1200, 800, 0, CopyFromParent,
                                    InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
            XMapWindow (display, window);
            XSync (display, False);
        }

        ~HostWindow()
        {
            if (display != nullptr)
                XCloseDisplay (display);
        }

        Display* display;
        Window window = 0;
    };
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
            EXPECT_EQ (countThreadsNamed (skinThread), 0) << "instance " << i;
        }
        instances.clear();
    } // with the world, lilv unloads the library
    EXPECT_EQ (countThreadsNamed (skinThread), 0);
}

TEST (Lv2Instances, aProcessExitingWithInstancesAliveRunsNoThreadOfTheSkinMeanwhile)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (
        {
            std::atexit (failIfTheSkinRunsAtExit);
            // Left alive, as a host that exits without tearing its session down leaves them.
            auto* world = new lv2host::World();
            for (int i = 0; i < 4; ++i)
                if (insert (*world).release() == nullptr)
                    std::_Exit (2);
            std::exit (0);
        },
        ::testing::ExitedWithCode (0), "");
}

TEST (Lv2Editor, closedWithItsInstanceAndLibraryWhileItsSkinDecodesLeavesNoThreadOfTheSkin)
{
    HostWindow host;
    ASSERT_NE (host.display, nullptr) << "no X display";
    for (int round = 0; round < 3; ++round)
    {
        {
            lv2host::World world;
            auto instance = insert (world);
            ASSERT_NE (instance, nullptr);
            lv2host::Ui ui (world, *world.findPlugin (uri), *instance, host.window);
            ASSERT_TRUE (ui.isValid());
            ui.idle();
            // Closed at once, while the skin's pictures decode.
            ASSERT_GT (countThreadsNamed (skinThread), 0) << "round " << round << ": the pictures were not decoding";
        }
        EXPECT_EQ (countThreadsNamed (skinThread), 0) << "round " << round;
    }
}

TEST (Lv2Editor, aProcessExitingWithAnEditorOpenRunsNoThreadOfTheSkinMeanwhile)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (
        {
            std::atexit (failIfTheSkinRunsAtExit);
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
