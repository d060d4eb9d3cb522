// A host with two copies of the plug-in loaded side by side (the LV2 build beside the VST3 one,
// or one bundle from two paths), or a host that sets an X error handler of its own once an
// editor shows: whatever handler the plug-in put in place must not be called once the host has
// unloaded the library, and the host's handler still hears of the errors of the host's own
// connections. Each copy's editor puts the plug-in's handler in front of the one before, and
// what stands in front of it may call it at any time later.
//
// The copy that the host unloads is loaded after another one: the dynamic linker keeps the
// first copy in memory whatever the host does (it defines libstdc++'s unique symbols, which
// later copies take from it), and only a later copy of a build without the plug-in's fault
// would really leave memory here (/proc/self/maps). The hosts have nothing of JUCE in them
// (tools/lv2host, vst3/Vst3Host.h). Each case runs in a process of its own on an X server of
// its own (tests/hosts/CMakeLists.txt): a handler that outlived its code crashes the process.
#include <gtest/gtest.h>

#include "Lv2Host.h"
#include "Lv2Ui.h"

// After GoogleTest: Xlib defines names it uses.
#include "vst3/Vst3Host.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

using namespace Steinberg;

namespace
{
    enum class Build { vst3, lv2 };

    /** A build of the plug-in loaded as a host loads it, with an instance; unloaded with this
        object, the instance and its editor first. */
    struct Loaded
    {
        virtual ~Loaded() = default;
        /** Shows the instance's editor in `parent`; false when it was refused. */
        virtual bool show (::Window parent) = 0;
        /** One turn of the host's GUI loop. */
        virtual void serve() {}

        std::string problem; // empty once loaded and instantiated
    };

    /** Without a frame: the plug-in's own message thread runs its editor. */
    struct Vst3Loaded final : Loaded
    {
        explicit Vst3Loaded (const std::filesystem::path& path) : plugin (path.c_str())
        {
            instance = plugin.makeInstance();
            problem = plugin.problem;
        }

        ~Vst3Loaded() override
        {
            if (view != nullptr)
            {
                view->removed();
                view->release();
            }
            vst3host::Plugin::release (instance);
            plugin.unload();
        }

        bool show (::Window parent) override
        {
            view = instance.controller->createView (Vst::ViewType::kEditor);
            return view != nullptr && view->attached ((void*) parent, kPlatformTypeX11EmbedWindowID) == kResultTrue;
        }

        vst3host::Plugin plugin;
        vst3host::Plugin::Instance instance;
        IPlugView* view = nullptr;
    };

    struct Lv2Loaded final : Loaded
    {
        Lv2Loaded()
        {
            plugin = world.findPlugin ("urn:keltravo:e-tork");
            if (plugin == nullptr)
            {
                problem = "no e-tork on LV2_PATH";
                return;
            }
            instance = std::make_unique<lv2host::Instance> (world, *plugin, 48000.0, 512);
            if (! instance->isValid())
                problem = "the instance was refused";
        }

        bool show (::Window parent) override
        {
            ui = std::make_unique<lv2host::Ui> (world, *plugin, *instance, parent);
            return ui->isValid();
        }

        void serve() override
        {
            if (ui != nullptr)
                ui->idle();
        }

        lv2host::World world;
        const LilvPlugin* plugin = nullptr;
        std::unique_ptr<lv2host::Instance> instance;
        std::unique_ptr<lv2host::Ui> ui; // goes first, then the instance: lilv unloads the library with the world
    };

    std::filesystem::path installedVst3()
    {
        const char* binary = std::getenv ("ETORK_VST3_BINARY");
        return binary != nullptr ? binary : "";
    }

    /** The installed VST3 bundle copied to a folder of its own, as a user who keeps two. */
    struct Vst3BundleCopy
    {
        Vst3BundleCopy()
        {
            const auto installed = installedVst3().parent_path().parent_path().parent_path(); // the .vst3 folder
            root = std::filesystem::temp_directory_path() / ("etork-bundle-copy-" + std::to_string (getpid()));
            std::filesystem::remove_all (root);
            std::filesystem::create_directories (root);
            std::filesystem::copy (installed, root / installed.filename(), std::filesystem::copy_options::recursive);
            binary = root / installed.filename() / "Contents/x86_64-linux/e-tork.so";
        }

        ~Vst3BundleCopy()
        {
            std::error_code ignored;
            std::filesystem::remove_all (root, ignored);
        }

        std::filesystem::path root, binary;
    };

    /** The build, the VST3 one from `vst3Binary`. */
    std::unique_ptr<Loaded> load (Build build, const std::filesystem::path& vst3Binary)
    {
        if (build == Build::lv2)
            return std::make_unique<Lv2Loaded>();
        return std::make_unique<Vst3Loaded> (vst3Binary);
    }

    /** Shows `loaded`'s editor in `host`'s window and waits until it is on the screen. */
    ::testing::AssertionResult showIn (Loaded& loaded, const HostWindow& host)
    {
        if (! loaded.show (host.window))
            return ::testing::AssertionFailure() << "the editor was refused";
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (20);
        while (! host.showsAnEditor())
        {
            if (std::chrono::steady_clock::now() > end)
                return ::testing::AssertionFailure() << "the editor did not show";
            loaded.serve();
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
        return ::testing::AssertionSuccess();
    }

    /** The host's X error handler, set as it starts, and one it may set later in front of
        whatever handler stands then, passing each error on to it. */
    struct HostsHandlers
    {
        static int atStart (Display*, XErrorEvent*)
        {
            ++heardAtStart;
            return 0;
        }

        static int later (Display* display, XErrorEvent* error)
        {
            ++heardLater;
            return beforeLater != nullptr ? beforeLater (display, error) : 0;
        }

        static inline std::atomic<int> heardAtStart { 0 };
        static inline std::atomic<int> heardLater { 0 };
        static inline int (*beforeLater) (Display*, XErrorEvent*) = nullptr;
    };

    /** An error of the host's own connection: a window that was never made. */
    void errOn (Display* display)
    {
        XDestroyWindow (display, XAllocID (display));
        XSync (display, False);
    }

    /** The VST3 build and, loaded later, either its copy or the LV2 build. */
    struct TwoCopiesCase
    {
        Build later;
        bool laterShownFirst;
    };

    class TwoCopies : public ::testing::TestWithParam<TwoCopiesCase> {};
    class HostHandlerOverThePlugins : public ::testing::TestWithParam<Build> {};
}

TEST_P (TwoCopies, theLaterUnloadedLeavesTheHostsHandlerHearingItsOwnErrors)
{
    XSetErrorHandler (HostsHandlers::atStart);
    const Vst3BundleCopy copy;
    HostWindow hostOfEarlier, hostOfLater;
    ASSERT_NE (hostOfEarlier.display, nullptr) << "no X display";
    auto earlier = load (Build::vst3, installedVst3());
    auto later = load (GetParam().later, copy.binary);
    ASSERT_EQ (earlier->problem, "");
    ASSERT_EQ (later->problem, "");

    if (GetParam().laterShownFirst)
    {
        ASSERT_TRUE (showIn (*later, hostOfLater));
        ASSERT_TRUE (showIn (*earlier, hostOfEarlier));
    }
    else
    {
        ASSERT_TRUE (showIn (*earlier, hostOfEarlier));
        ASSERT_TRUE (showIn (*later, hostOfLater));
    }

    later.reset();

    const auto before = HostsHandlers::heardAtStart.load();
    errOn (hostOfEarlier.display);
    EXPECT_EQ (HostsHandlers::heardAtStart.load(), before + 1) << "the host's handler did not hear of its own error";
}

TEST_P (HostHandlerOverThePlugins, stillHearsTheHostsOwnErrorsOnceTheLibraryIsUnloaded)
{
    XSetErrorHandler (HostsHandlers::atStart);
    HostWindow host;
    ASSERT_NE (host.display, nullptr) << "no X display";
    const auto other = load (GetParam() == Build::lv2 ? Build::vst3 : Build::lv2, installedVst3()); // never shown
    auto loaded = load (GetParam(), installedVst3());
    ASSERT_EQ (other->problem, "");
    ASSERT_EQ (loaded->problem, "");
    ASSERT_TRUE (showIn (*loaded, host));
    HostsHandlers::beforeLater = XSetErrorHandler (HostsHandlers::later);

    loaded.reset();

    errOn (host.display);
    EXPECT_EQ (HostsHandlers::heardLater.load(), 1);
    EXPECT_EQ (HostsHandlers::heardAtStart.load(), 1) << "the error was not passed on to the handler the host set first";
}

INSTANTIATE_TEST_SUITE_P (Hosts, TwoCopies,
                          ::testing::Values (TwoCopiesCase { Build::vst3, true }, TwoCopiesCase { Build::vst3, false },
                                             TwoCopiesCase { Build::lv2, true }, TwoCopiesCase { Build::lv2, false }),
                          [] (const auto& info)
                          {
                              return std::string (info.param.later == Build::lv2 ? "vst3_then_lv2" : "vst3_then_its_copy")
                                     + (info.param.laterShownFirst ? "_later_shown_first" : "_earlier_shown_first");
                          });

INSTANTIATE_TEST_SUITE_P (Formats, HostHandlerOverThePlugins, ::testing::Values (Build::vst3, Build::lv2),
                          [] (const auto& info) { return std::string (info.param == Build::lv2 ? "lv2" : "vst3"); });

// The copy that stays loaded is left alive at exit, as a host that quits leaves it.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
