// A host that exits while the plug-in's editor is open, or while a thread of its own opens and
// closes it (Vst3Host.h: the VST3 build with nothing of JUCE in the host). The plug-in's own
// threads (its message thread painting the editor, JUCE's timer thread) must be stopped
// before the library's static objects go, and each editor call held. Each exit happens in a
// process of its own, which must end with its exit code, neither crashing nor hanging, and
// run none of the plug-in's threads once the library's static objects are gone.
// GoogleTest first: Xlib (Vst3Host.h) defines names it uses.
#include <gtest/gtest.h>

#include "Vst3Host.h"
#include "../HostExit.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include <unistd.h>

using namespace Steinberg;

namespace
{
    using namespace std::chrono_literals;

    /** Made and connected as a host makes an instance, with a window for its editor; left
        alive, as a host that quits without tearing down leaves them. */
    struct Host
    {
        vst3host::Plugin plugin;
        vst3host::Plugin::Instance instance = plugin.makeInstance();
        HostWindow window;

        bool isSetUp() const { return plugin.problem.empty() && instance.controller != nullptr && window.display != nullptr; }

        IPlugView* openEditor()
        {
            auto* view = instance.controller->createView (Vst::ViewType::kEditor);
            if (view != nullptr)
                view->attached ((void*) window.window, kPlatformTypeX11EmbedWindowID);
            return view;
        }
    };

    [[noreturn]] void exitWhileAHostThreadOpensAndClosesTheEditor (std::chrono::microseconds delay)
    {
        std::atexit (hostexit::failIfAPluginThreadRunsAtExit);
        auto* host = new Host();
        if (! host->isSetUp())
            std::_Exit (hostexit::notSetUp);
        hostexit::exitWhileAHostThreadOpensAndClosesAnEditor ([host] (const auto& opened)
        {
            auto* view = host->openEditor();
            if (view == nullptr)
                return false;
            opened();
            std::this_thread::sleep_for (20ms);
            view->removed();
            view->release();
            return true;
        }, delay);
    }

    [[noreturn]] void exitWithTheEditorOpen()
    {
        std::atexit (hostexit::failIfAPluginThreadRunsAtExit);
        auto* host = new Host();
        if (! host->isSetUp() || host->openEditor() == nullptr)
            std::_Exit (hostexit::notSetUp);
        hostexit::waitFor ([host] { return host->window.showsAnEditor(); });
        hostexit::exitNow();
    }
}

class Vst3EditorExit : public ::testing::TestWithParam<int> {};

TEST_P (Vst3EditorExit, whileAHostThreadOpensAndClosesItNeverCrashes)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (exitWhileAHostThreadOpensAndClosesTheEditor (hostexit::editorMoment (GetParam())), ::testing::ExitedWithCode (0), "")
        << "exit " << hostexit::editorMoment (GetParam()).count() << " µs after the editor was first attached";
}

INSTANTIATE_TEST_SUITE_P (Moments, Vst3EditorExit, ::testing::Range (0, 12));

TEST (Vst3EditorExitOpen, withTheEditorOnTheScreenNeverCrashes)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (exitWithTheEditorOpen(), ::testing::ExitedWithCode (0), "");
}
