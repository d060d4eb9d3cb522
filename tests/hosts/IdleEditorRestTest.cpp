// An open editor that shows nothing new wakes nobody, whichever loop runs JUCE's messages in
// its host: an LV2 host's idle calls (tools/lv2host), a VST3 host's run loop, or the
// plug-in's own message thread (a VST3 host whose frame has no run loop). Once it has
// settled, no timer of JUCE's runs, and JUCE's timer thread is gone. What it is asked to show
// while it rests still reaches the screen: a value the host changes, and the place a window
// that covered the editor leaves behind as it goes (as a menu or a dialog goes; X keeps no
// copy of what it covered). Neither host has anything of JUCE in it, so every thread named
// "JUCE Timer" is the plug-in's. Each case runs in a process of its own on an X server of its
// own (tests/hosts/CMakeLists.txt).
#include <gtest/gtest.h>

#include "HostExit.h"
#include "Lv2Host.h"
#include "Lv2Ui.h"

#include <lv2/atom/forge.h>
#include <lv2/patch/patch.h>
// After GoogleTest: Xlib defines names it uses.
#include "vst3/Vst3Host.h"
#include "HostMenu.h"

#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Steinberg;
using namespace std::chrono_literals;

namespace
{
    const char* const lv2Uri = "urn:keltravo:e-tork";
    const char* const timerThread = "JUCE Timer";

    /** A host with the editor open in its window, and one turn of the loop that serves it. */
    struct EditorHost
    {
        virtual ~EditorHost() = default;
        /** Empty once the editor is open. */
        std::string problem;
        /** One turn of the host's loop: what it does before it looks at its windows again. */
        virtual void turn() = 0;
        /** Moves the "threshold" knob, as the host's automation would. */
        virtual void changeThreshold() = 0;
    };

    /** An LV2 host that calls the editor's idle 50 times a second (jalv.gtk3 and Ardour call
        it at a rate of their own), and runs the instance on the same thread. */
    struct Lv2Host final : EditorHost
    {
        explicit Lv2Host (HostWindow& window)
        {
            const auto* plugin = world.findPlugin (lv2Uri);
            if (plugin == nullptr)
            {
                problem = std::string ("no ") + lv2Uri + " on LV2_PATH";
                return;
            }
            instance = std::make_unique<lv2host::Instance> (world, *plugin, 48000.0, 512);
            if (instance->isValid())
            {
                instance->activate();
                instance->run (512);
                ui = std::make_unique<lv2host::Ui> (world, *plugin, *instance, window.window);
            }
            if (ui == nullptr || ! ui->isValid())
                problem = "the instance or its editor was refused";
        }

        ~Lv2Host() override
        {
            ui.reset();
            instance.reset();
        }

        void turn() override
        {
            ui->idle();
            std::this_thread::sleep_for (20ms);
        }

        void changeThreshold() override
        {
            // A patch:Set of -20 dB (a new instance's threshold is 0 dB) into the next run.
            auto& urids = instance->urids();
            uint8_t buffer[256];
            LV2_Atom_Forge forge;
            lv2_atom_forge_init (&forge, urids.mapFeatureData());
            lv2_atom_forge_set_buffer (&forge, buffer, sizeof (buffer));
            LV2_Atom_Forge_Frame frame;
            lv2_atom_forge_object (&forge, &frame, 0, urids.map (LV2_PATCH__Set));
            lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__property));
            lv2_atom_forge_urid (&forge, urids.map ((std::string (lv2Uri) + ":threshold").c_str()));
            lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__value));
            lv2_atom_forge_float (&forge, -20.0f);
            lv2_atom_forge_pop (&forge, &frame);
            const auto* atom = reinterpret_cast<const LV2_Atom*> (buffer);
            ASSERT_TRUE (instance->appendEvent (*instance->firstAtomInput(), 0, atom->type, atom + 1, atom->size));
            instance->run (512);
        }

        lv2host::World world;
        std::unique_ptr<lv2host::Instance> instance;
        std::unique_ptr<lv2host::Ui> ui;
    };

    /** A VST3 host whose frame has a run loop that it serves (the plug-in's editor then runs
        JUCE's messages on the host's thread), or one with no frame (the plug-in's own message
        thread runs them, and the host only waits). */
    struct Vst3Host final : EditorHost
    {
        Vst3Host (HostWindow& window, bool withRunLoop) : runLoop (withRunLoop)
        {
            if (! plugin.problem.empty() || instance.controller == nullptr)
            {
                problem = plugin.problem;
                return;
            }
            view = instance.controller->createView (Vst::ViewType::kEditor);
            if (view == nullptr || (runLoop && view->setFrame (&frame) != kResultTrue)
                || view->attached ((void*) window.window, kPlatformTypeX11EmbedWindowID) != kResultTrue)
                problem = "the editor was refused";
        }

        ~Vst3Host() override
        {
            // The rest is left to the process's exit, as a host that quits leaves it.
            if (view != nullptr)
            {
                view->removed();
                view->release();
            }
        }

        void turn() override
        {
            if (runLoop)
                frame.serve (20ms);
            else
                std::this_thread::sleep_for (20ms);
        }

        void changeThreshold() override
        {
            for (int32 i = 0; i < instance.controller->getParameterCount(); ++i)
            {
                Vst::ParameterInfo info {};
                if (instance.controller->getParameterInfo (i, info) == kResultOk && title (info) == "threshold")
                {
                    // From 0 dB, at the top of its range, as a new instance has it.
                    ASSERT_EQ (instance.controller->setParamNormalized (info.id, 0.5), kResultOk);
                    return;
                }
            }
            FAIL() << "no parameter \"threshold\"";
        }

        static std::string title (const Vst::ParameterInfo& info)
        {
            std::string ascii;
            for (const auto c : info.title)
            {
                if (c == 0)
                    break;
                ascii += (char) c;
            }
            return ascii;
        }

        const bool runLoop;
        vst3host::Plugin plugin;
        vst3host::Plugin::Instance instance = plugin.makeInstance();
        vst3host::Frame frame;
        IPlugView* view = nullptr;
    };

    /** The pixels of `area` as the screen shows them now, row by row. */
    std::vector<unsigned long> screen (Display* display, ScreenArea area)
    {
        std::vector<unsigned long> pixels;
        XImage* image = XGetImage (display, DefaultRootWindow (display), area.x, area.y, (unsigned) area.width,
                                   (unsigned) area.height, AllPlanes, ZPixmap);
        if (image == nullptr)
            return pixels;
        for (int y = 0; y < area.height; ++y)
            for (int x = 0; x < area.width; ++x)
                pixels.push_back (XGetPixel (image, x, y) & 0xffffff);
        XDestroyImage (image);
        return pixels;
    }

    struct HostKind
    {
        const char* name;
        std::function<std::unique_ptr<EditorHost> (HostWindow&)> open;
    };

    void PrintTo (const HostKind& kind, std::ostream* os) { *os << kind.name; }

    class IdleEditor : public ::testing::TestWithParam<HostKind>
    {
    protected:
        void SetUp() override
        {
            ASSERT_NE (window.display, nullptr) << "no X display";
            host = GetParam().open (window);
            ASSERT_EQ (host->problem, "");
        }

        /** Turns the host's loop until `condition` holds, for `limit` at most: a host that
            waited longer would show a user a stale or a restless editor all the same. */
        bool turnUntil (const std::function<bool()>& condition, std::chrono::seconds limit)
        {
            const auto end = std::chrono::steady_clock::now() + limit;
            do
                host->turn();
            while (! condition() && std::chrono::steady_clock::now() < end);
            return condition();
        }

        /** Nothing of the plug-in's runs a timer: JUCE's timer thread, which serves them all,
            is gone (JUCE makes it for the first timer, the plug-in lets it go after the
            last). The skin's pictures have come: the editor is complete. */
        static bool resting()
        {
            return hostexit::countThreadsNamed (timerThread) == 0 && hostexit::countThreadsNamed ("skinloader") == 0;
        }

        std::string restless() const
        {
            return std::to_string (hostexit::countThreadsNamed (timerThread)) + " \"" + timerThread + "\" thread(s) still run";
        }

        HostWindow window;
        std::unique_ptr<EditorHost> host;
    };
}

TEST_P (IdleEditor, RestsOnceSettledAndStillShowsWhatChangesMeanwhile)
{
    // JUCE starts a window's repaint timer with the window.
    ScreenArea editor;
    ASSERT_TRUE (turnUntil ([&] { return (editor = window.editorArea()).width > 0 && hostexit::countThreadsNamed (timerThread) > 0; }, 20s))
        << "the editor never showed with JUCE's timer thread running";

    ASSERT_TRUE (turnUntil (resting, 30s)) << restless() << " with the editor open and nothing changing";

    // A change from the host: the knob and its value on the screen follow.
    const auto settled = screen (window.display, editor);
    host->changeThreshold();
    EXPECT_TRUE (turnUntil ([&] { return screen (window.display, editor) != settled; }, 10s))
        << "the editor's picture stayed as it was after the host changed the threshold";
    EXPECT_TRUE (turnUntil (resting, 20s)) << restless() << " after the editor showed the change";

    // A window over the middle of the editor comes and goes.
    const ScreenArea middle { editor.x + editor.width / 4, editor.y + editor.height / 4, editor.width / 2, editor.height / 2 };
    ASSERT_EQ (countPixels (window.display, middle, HostMenu::colour), 0) << "the editor shows the cover's colour itself";
    HostMenu (window.display, middle).close();
    if (countPixels (window.display, middle, HostMenu::colour) == 0)
        GTEST_SKIP() << "this X server kept what the cover hid (backing store): there is nothing for the editor to paint again";
    EXPECT_TRUE (turnUntil ([&] { return countPixels (window.display, middle, HostMenu::colour) == 0; }, 10s))
        << countPixels (window.display, middle, HostMenu::colour) << " of " << middle.width * middle.height
        << " pixels still show the window that covered the editor";
    EXPECT_TRUE (turnUntil (resting, 20s)) << restless() << " after the editor painted the place again";
}

INSTANTIATE_TEST_SUITE_P (
    Hosts, IdleEditor,
    ::testing::Values (
        HostKind { "lv2_idle_calls", [] (HostWindow& w) -> std::unique_ptr<EditorHost> { return std::make_unique<Lv2Host> (w); } },
        HostKind { "vst3_host_run_loop", [] (HostWindow& w) -> std::unique_ptr<EditorHost> { return std::make_unique<Vst3Host> (w, true); } },
        HostKind { "vst3_plugin_message_thread",
                   [] (HostWindow& w) -> std::unique_ptr<EditorHost> { return std::make_unique<Vst3Host> (w, false); } }),
    [] (const auto& info) { return std::string (info.param.name); });

// The processes end with the plug-in's process-wide objects alive on purpose (as hosts do):
// leaks are not this program's to check.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
