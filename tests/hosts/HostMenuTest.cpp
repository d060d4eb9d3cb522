// The plug-in's editor among a host's X windows, in the hosts that run the plug-in's X events
// on their own thread (below).
//
// A host's drop-down menu closes over the plug-in's editor while the plug-in waits for a reply
// of the X server: here another of its editors closes, which waits for the server to destroy
// its window. Without a compositor the server asks the editor to draw what the menu covered;
// those exposes come before the reply and are read with it, and the plug-in's X connection
// then has nothing left to read. In the hosts that run the plug-in's X events on their own
// thread, an LV2 host calling the UI's idle (tools/lv2host) and a VST3 host whose run loop
// serves what the editor registers (vst3/Vst3Host.h), both with nothing of JUCE in them, the
// editor must be drawn anew all the same, not when some other event happens to come.
//
// Any event that reaches the plug-in's connection has it read what waits in the queue, so
// the X server runs without its shared memory extension (the ctest entry says so): with it,
// each picture JUCE puts on the screen brings an event back, and what the editors still
// draw as they settle would hide the fault.
#include <gtest/gtest.h>

#include "Lv2Host.h"
#include "Lv2Ui.h"
#include "vst3/Vst3Host.h"

// After GoogleTest: Xlib defines names it uses.
#include "HostMenu.h"
#include "HostWindow.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

using namespace Steinberg;

namespace
{
    using namespace std::chrono_literals;

    enum class Format { lv2, vst3 };

    /** Editors of the plug-in's instances, each in a window of the host's, as one host
        shows them on its GUI thread (this one). */
    struct Editors
    {
        virtual ~Editors() = default;
        /** Opens a new instance's editor in `parent`; false when it could not. */
        virtual bool open (::Window parent) = 0;
        /** Closes the editor opened `index`-th. */
        virtual void close (size_t index) = 0;
        /** One turn of the host's GUI loop, a host's frame long at most. */
        virtual void serve() = 0;
    };

    struct Lv2Editors final : Editors
    {
        bool open (::Window parent) override
        {
            const LilvPlugin* plugin = world.findPlugin ("urn:keltravo:e-tork");
            if (plugin == nullptr)
                return false;
            instances.push_back (std::make_unique<lv2host::Instance> (world, *plugin, 48000.0, 512));
            if (! instances.back()->isValid())
                return false;
            uis.push_back (std::make_unique<lv2host::Ui> (world, *plugin, *instances.back(), parent));
            return uis.back()->isValid();
        }

        void close (size_t index) override { uis.at (index).reset(); }

        void serve() override
        {
            for (auto& ui : uis)
                if (ui != nullptr)
                    ui->idle();
            std::this_thread::sleep_for (16ms); // the idle calls of a host drawing 60 frames a second
        }

        lv2host::World world;
        std::vector<std::unique_ptr<lv2host::Instance>> instances;
        std::vector<std::unique_ptr<lv2host::Ui>> uis; // closed before their instances
    };

    /** Each editor with a frame and run loop of its own, as a host that gives each plug-in
        window its own. */
    struct Vst3Editors final : Editors
    {
        struct Open
        {
            std::unique_ptr<vst3host::Frame> frame = std::make_unique<vst3host::Frame>();
            IPlugView* view = nullptr;
        };

        ~Vst3Editors() override
        {
            for (size_t i = 0; i < editors.size(); ++i)
                close (i);
        }

        bool open (::Window parent) override
        {
            const auto instance = plugin.makeInstance();
            if (instance.controller == nullptr)
                return false;
            auto& editor = editors.emplace_back();
            editor.view = instance.controller->createView (Vst::ViewType::kEditor);
            return editor.view != nullptr && editor.view->setFrame (editor.frame.get()) == kResultTrue
                && editor.view->attached ((void*) parent, kPlatformTypeX11EmbedWindowID) == kResultTrue;
        }

        void close (size_t index) override
        {
            auto& editor = editors.at (index);
            if (editor.view == nullptr)
                return;
            editor.view->removed();
            editor.view->setFrame (nullptr);
            editor.view->release();
            editor.view = nullptr;
        }

        void serve() override
        {
            for (auto& editor : editors)
                editor.frame->serve (std::chrono::milliseconds (16 / (int) editors.size()));
        }

        vst3host::Plugin plugin;
        std::vector<Open> editors;
    };

    std::unique_ptr<Editors> editorsOf (Format format)
    {
        if (format == Format::lv2)
            return std::make_unique<Lv2Editors>();
        return std::make_unique<Vst3Editors>();
    }

    /** Turns the host's loop until `condition` holds, for `timeoutMs` at most; returns it. */
    template <typename Condition>
    bool serveUntil (Editors& editors, Condition&& condition, int timeoutMs = 10000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
        while (! condition() && std::chrono::steady_clock::now() < end)
            editors.serve();
        return condition();
    }

    /** Whether the host's window shows an editor that has drawn itself: nothing of the
        window's black is left where it lies. */
    bool drawn (const HostWindow& host)
    {
        const auto editor = host.editorArea();
        return editor.width > 200 && editor.height > 200 && countPixels (host.display, editor, 0) == 0;
    }

    class HostMenuOverEditor : public ::testing::TestWithParam<Format> {};
}

TEST_P (HostMenuOverEditor, whatItCoveredIsDrawnAnewWhenItClosesWhileThePluginWaitsOnTheServer)
{
    // The host's windows outlive the editors in them.
    HostWindow otherHost;
    std::optional<HostWindow> host;
    ASSERT_NE (otherHost.display, nullptr) << "no X display";
    const auto editors = editorsOf (GetParam());

    // The other editor first, in a window that the editor's then covers whole.
    ASSERT_TRUE (editors->open (otherHost.window));
    ASSERT_TRUE (serveUntil (*editors, [&] { return drawn (otherHost); })) << "the other editor was not drawn";

    host.emplace();
    ASSERT_TRUE (editors->open (host->window));
    ASSERT_TRUE (serveUntil (*editors, [&] { return drawn (*host); })) << "the editor was not drawn";

    const auto editor = host->editorArea();
    const ScreenArea covered { editor.x + 40, editor.y + 40, editor.width - 80, 120 };
    HostMenu menu (host->display, covered);
    ASSERT_EQ (menu.pixelsShown(), covered.width * covered.height);
    menu.close();
    editors->close (0);
    EXPECT_TRUE (serveUntil (*editors, [&] { return menu.pixelsShown() == 0; }, 5000))
        << menu.pixelsShown() << " pixels of the menu are left on the editor";
}

namespace
{
    /** The X error handler of a host that ends on any error of any connection, as GTK 2's
        does (Ardour 7): here it counts those of connections that are not the host's own,
        which Xlib hands to the one handler of the process all the same. Set before the
        plug-in's editor opens, as a host sets it as it starts. */
    struct StrictHostHandler
    {
        StrictHostHandler() { previous = XSetErrorHandler (count); }
        ~StrictHostHandler() { XSetErrorHandler (previous); }

        static void isHosts (Display* display)
        {
            const std::lock_guard<std::mutex> hold (lock);
            hosts.push_back (display);
        }

        static int count (Display* display, XErrorEvent*)
        {
            const std::lock_guard<std::mutex> hold (lock);
            ++(std::find (hosts.begin(), hosts.end(), display) == hosts.end() ? othersErrors : hostsErrors);
            return 0;
        }

        static inline std::mutex lock;
        static inline std::vector<Display*> hosts;
        static inline std::atomic<int> othersErrors { 0 };
        static inline std::atomic<int> hostsErrors { 0 };
        int (*previous) (Display*, XErrorEvent*) = nullptr;
    };

    class HostErrorHandler : public ::testing::TestWithParam<Format> {};
}

// The host's window goes with the editor still in it (the host's connection closes), and the
// editor's requests about its own window fail as it closes: errors of the plug-in's own
// connection, which are the plug-in's to handle and must not reach the host's handler. Those
// of the host's connections still do.
TEST_P (HostErrorHandler, hearsNothingOfThePluginsOwnConnection)
{
    const StrictHostHandler handler;
    HostWindow otherHost;
    std::optional<HostWindow> host;
    host.emplace();
    ASSERT_NE (otherHost.display, nullptr) << "no X display";
    StrictHostHandler::isHosts (otherHost.display);
    StrictHostHandler::isHosts (host->display);
    const auto editors = editorsOf (GetParam());

    ASSERT_TRUE (editors->open (otherHost.window));
    ASSERT_TRUE (editors->open (host->window));
    ASSERT_TRUE (serveUntil (*editors, [&] { return drawn (otherHost) && drawn (*host); })) << "the editors were not drawn";
    StrictHostHandler::othersErrors = 0;

    host.reset();
    editors->close (1); // JUCE destroys its window, already gone, and waits for the server's word
    const auto editor = otherHost.editorArea();
    const ScreenArea covered { editor.x + 40, editor.y + 40, editor.width - 80, 120 };
    HostMenu menu (otherHost.display, covered);
    menu.close();
    ASSERT_TRUE (serveUntil (*editors, [&] { return menu.pixelsShown() == 0; }, 5000)) << "the other editor was not drawn anew";
    EXPECT_EQ (StrictHostHandler::othersErrors.load(), 0) << "the host's handler heard of errors on the plug-in's connection";

    // The host's own still reach it: a window that was never made.
    const auto hostsBefore = StrictHostHandler::hostsErrors.load();
    XDestroyWindow (otherHost.display, XAllocID (otherHost.display));
    XSync (otherHost.display, False);
    EXPECT_EQ (StrictHostHandler::hostsErrors.load(), hostsBefore + 1) << "the host's handler no longer hears of its own errors";
}

INSTANTIATE_TEST_SUITE_P (Formats, HostErrorHandler, ::testing::Values (Format::lv2, Format::vst3),
                          [] (const auto& info) { return std::string (info.param == Format::lv2 ? "LV2" : "VST3"); });

INSTANTIATE_TEST_SUITE_P (Formats, HostMenuOverEditor, ::testing::Values (Format::lv2, Format::vst3),
                          [] (const auto& info) { return std::string (info.param == Format::lv2 ? "LV2" : "VST3"); });

// Processes here end with the VST3 instances alive, as hosts that quit leave them, and the
// plug-in keeps a few process-wide objects until the process ends: leaks are not this
// program's to check.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
