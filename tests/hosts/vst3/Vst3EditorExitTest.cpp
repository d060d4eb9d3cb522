// A host that exits while the plug-in's editor is open, being made, or while a thread of its
// own opens and closes it, or that exits from another thread while its main thread does
// (Vst3Host.h: the VST3 build with nothing of JUCE in the host). The plug-in's own threads
// (its message thread painting the editor, JUCE's timer thread) must be stopped before the
// library's static objects go, and each editor call held. Each exit happens in a process of
// its own, which must end with its exit code, neither crashing nor hanging, and run none of
// the plug-in's threads once the library's static objects are gone. An editor call or a
// decoder held past the exit's deadline (ExitHold.h) must leave those objects in place.
// GoogleTest first: Xlib (Vst3Host.h) defines names it uses.
#include <gtest/gtest.h>

#include "Vst3Host.h"
#include "../HostExit.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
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

        /** Opens the editor, leaves it open for about 20 ms and closes it; false when the
            plug-in would not open it (the exit has begun). */
        bool openAndClose (const std::function<void()>& opened)
        {
            auto* view = openEditor();
            if (view == nullptr)
                return false;
            opened();
            std::this_thread::sleep_for (20ms);
            view->removed();
            view->release();
            return true;
        }
    };

    Host& aHost()
    {
        auto* host = new Host();
        if (! host->isSetUp())
            std::_Exit (hostexit::notSetUp);
        return *host;
    }

    [[noreturn]] void exitWhileAHostThreadOpensAndClosesTheEditor (std::chrono::microseconds delay)
    {
        std::atexit (hostexit::failIfAPluginThreadRunsAtExit);
        auto& host = aHost();
        hostexit::exitWhileAHostThreadOpensAndClosesAnEditor ([&host] (const auto& opened) { return host.openAndClose (opened); },
                                                              delay);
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

namespace
{
    [[noreturn]] void exitWhileAHostThreadMakesTheEditor (std::chrono::microseconds delay)
    {
        std::atexit (hostexit::failIfAPluginThreadRunsAtExit);
        auto& host = aHost();
        auto* began = new std::atomic<bool> { false };
        std::thread ([&host, began]
        {
            *began = true;
            host.openEditor();
            for (;;)
                pause();
        }).detach();
        hostexit::waitFor ([began] { return began->load(); });
        std::this_thread::sleep_for (delay);
        hostexit::exitNow();
    }

    [[noreturn]] void exitFromAnotherThreadWhileTheMainThreadOpensAndClosesTheEditor (std::chrono::microseconds delay)
    {
        std::atexit (hostexit::failIfAPluginThreadRunsAtExit);
        auto& host = aHost();
        auto* opened = new std::atomic<bool> { false };
        std::thread ([opened, delay]
        {
            hostexit::waitFor ([opened] { return opened->load(); });
            std::this_thread::sleep_for (delay);
            hostexit::exitNow();
        }).detach();
        while (host.openAndClose ([opened] { *opened = true; }))
            ;
        for (;;)
            pause();
    }
}

class Vst3EditorExitWhileMade : public ::testing::TestWithParam<int> {};

TEST_P (Vst3EditorExitWhileMade, neverCrashes)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (exitWhileAHostThreadMakesTheEditor (hostexit::editorMoment (GetParam())), ::testing::ExitedWithCode (0), "")
        << "exit " << hostexit::editorMoment (GetParam()).count() << " µs after createView was called";
}

INSTANTIATE_TEST_SUITE_P (Moments, Vst3EditorExitWhileMade, ::testing::Range (0, 12));

class Vst3EditorExitFromAnotherThread : public ::testing::TestWithParam<int> {};

TEST_P (Vst3EditorExitFromAnotherThread, whileTheMainThreadOpensAndClosesItNeverCrashes)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (exitFromAnotherThreadWhileTheMainThreadOpensAndClosesTheEditor (hostexit::editorMoment (GetParam())),
                 ::testing::ExitedWithCode (0), "")
        << "exit " << hostexit::editorMoment (GetParam()).count() << " µs after the editor was first attached";
}

INSTANTIATE_TEST_SUITE_P (Moments, Vst3EditorExitFromAnotherThread, ::testing::Range (0, 12));

TEST (Vst3EditorExitOpen, withTheEditorOnTheScreenNeverCrashes)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (exitWithTheEditorOpen(), ::testing::ExitedWithCode (0), "");
}

namespace
{
    [[noreturn]] void exitWithAThreadHeld (const hostexit::Hold& hold)
    {
        hostexit::exitWithAThreadHeld (hold, []
        {
            auto& host = aHost();
            return [&host] (bool close)
            {
                if (auto* view = host.openEditor(); view != nullptr && close)
                    view->removed();
            };
        });
    }

    [[noreturn]] void exitAsTheEditorOpens()
    {
        std::atexit (hostexit::failIfAPluginThreadRunsAtExit);
        auto& host = aHost();
        if (host.openEditor() == nullptr)
            std::_Exit (hostexit::notSetUp);
        hostexit::exitNow();
    }
}

class Vst3ExitPastTheDeadline : public ::testing::TestWithParam<hostexit::Hold> {};

TEST_P (Vst3ExitPastTheDeadline, leavesTheStaticObjectsInPlaceAndEndsCleanly)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (exitWithAThreadHeld (GetParam()), ::testing::ExitedWithCode (0), hostexit::pastTheDeadline (GetParam()));
}

INSTANTIATE_TEST_SUITE_P (Holds, Vst3ExitPastTheDeadline, ::testing::ValuesIn (hostexit::holds),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (Vst3EditorExitAsItOpens, stopsEveryThreadBeforeTheDeadline)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (exitAsTheEditorOpens(), ::testing::ExitedWithCode (0), "exit: every thread stopped");
}
