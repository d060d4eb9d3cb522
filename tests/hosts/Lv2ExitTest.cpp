// A host that exits while its other threads are inside the plug-in (HostExit.h): e-tork's
// LV2 build in a small lilv host of our own (tools/lv2host). Each host thread loops saving,
// restoring, or making and deleting instances, beside run() on an instance of its own; or
// opens and closes the editor (on an X display), or keeps it open. A host may also exit from
// inside a call of its own, or from a process it forked while another thread was inside one.
// An editor call or a decoder held past the exit's deadline (ExitHold.h) must leave the
// library's static objects in place.
#include "HostExit.h"
#include "HostWindow.h"
#include "Lv2Host.h"
#include "Lv2Ui.h"

#include <gtest/gtest.h>

#include <memory>

#include <sys/wait.h>

using hostexit::Call;

namespace
{
    const char* const uri = "urn:keltravo:e-tork";

    /** One host thread's loop, for ever. */
    void loopCalling (Call call, const lv2host::Instance& model, const lv2host::State& state,
                      const std::function<void()>& called)
    {
        if (call == Call::instantiate)
        {
            for (;;)
            {
                lv2host::Instance instance (model, lv2host::Sibling{});
                if (instance.isValid())
                {
                    instance.activate();
                    instance.run (256);
                }
                called();
            }
        }

        auto* own = new lv2host::Instance (model, lv2host::Sibling{});
        if (! own->isValid())
            std::_Exit (hostexit::notSetUp);
        own->activate();
        for (;;)
        {
            own->run (256);
            if (call == Call::save)
                own->saveState();
            else
                own->restoreState (state);
            called();
        }
    }

    [[noreturn]] void exitWhileCalling (Call call, std::chrono::microseconds delay)
    {
        auto* world = new lv2host::World();
        const auto* plugin = world->findPlugin (uri);
        if (plugin == nullptr)
            std::_Exit (hostexit::notSetUp);
        auto* model = new lv2host::Instance (*world, *plugin, 48000.0, 256);
        if (! model->isValid())
            std::_Exit (hostexit::notSetUp);
        model->activate();
        model->run (256);
        const auto saved = model->saveState();
        if (! saved)
            std::_Exit (hostexit::notSetUp);
        auto* state = new lv2host::State (*saved);
        hostexit::exitWhileCalling ([=] (const auto& called) { loopCalling (call, *model, *state, called); }, delay);
    }
}

class Lv2Exit : public ::testing::TestWithParam<Call> {};

TEST_P (Lv2Exit, whileHostThreadsAreInsideACallNeverCrashes)
{
    hostexit::expectEveryRoundToExitCleanly (GetParam(), exitWhileCalling);
}

INSTANTIATE_TEST_SUITE_P (Calls, Lv2Exit, ::testing::Values (Call::save, Call::restore, Call::instantiate),
                          [] (const auto& info) { return hostexit::nameOf (info.param); });

namespace
{
    using namespace std::chrono_literals;

    const LV2_State_Interface* stateOf (const lv2host::Instance& instance)
    {
        return static_cast<const LV2_State_Interface*> (lilv_instance_get_extension_data (instance.get(), LV2_STATE__interface));
    }

    /** Saves the instance's state through its state interface, with `store` for the host's. */
    void save (const lv2host::Instance& instance, LV2_State_Store_Function store)
    {
        const LV2_Feature* const none[] = { nullptr };
        stateOf (instance)->save (lilv_instance_get_handle (instance.get()), store, nullptr,
                                  LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, none);
    }

    /** An instance, activated and run once; the process ends with notSetUp without one. */
    lv2host::Instance& anInstance (lv2host::World& world)
    {
        const auto* plugin = world.findPlugin (uri);
        auto* instance = plugin != nullptr ? new lv2host::Instance (world, *plugin, 48000.0, 256) : nullptr;
        if (instance == nullptr || ! instance->isValid() || stateOf (*instance) == nullptr)
            std::_Exit (hostexit::notSetUp);
        instance->activate();
        instance->run (256);
        return *instance;
    }

    // "Well under" the three seconds an exit waits at most for calls of other threads.
    constexpr auto wellUnderTheBound = 1s;

    std::atomic<std::chrono::steady_clock::time_point> exitBegan;

    /** Registered before the plug-in's library is loaded, so that it runs once the library's
        static objects are gone: the end of the exit (a sanitizer's own work comes after). */
    void failIfTheExitTookLong()
    {
        const auto took = std::chrono::steady_clock::now() - exitBegan.load();
        std::fprintf (stderr, "the exit took %lld ms\n",
                      (long long) std::chrono::duration_cast<std::chrono::milliseconds> (took).count());
        std::_Exit (took < wellUnderTheBound ? 0 : 1);
    }

    [[noreturn]] void exitTimed()
    {
        exitBegan = std::chrono::steady_clock::now();
        std::exit (0);
    }

    LV2_State_Status exitWhileStoring (LV2_State_Handle, uint32_t, const void*, size_t, uint32_t, uint32_t)
    {
        exitTimed();
    }

    std::atomic<bool> storing { false };

    LV2_State_Status storeForEver (LV2_State_Handle, uint32_t, const void*, size_t, uint32_t, uint32_t)
    {
        storing = true;
        for (;;)
            pause();
    }
}

TEST (Lv2ExitInsideACall, fromTheHostsOwnCallbackDoesNotWaitForThatCall)
{
    // A host whose store callback quits (on a fatal error during a save, say): the save it
    // is inside can never return, and the exit must not wait for it.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (
        {
            std::atexit (failIfTheExitTookLong);
            auto* world = new lv2host::World();
            save (anInstance (*world), exitWhileStoring);
            std::_Exit (hostexit::notSetUp); // the store callback was never called
        },
        ::testing::ExitedWithCode (0), "");
}

TEST (Lv2ExitInsideACall, ofAProcessForkedWhileAnotherThreadWasInsideACallDoesNotWaitForThatCall)
{
    // The thread inside the call stayed behind in the parent: the forked process has none.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (
        {
            std::atexit (failIfTheExitTookLong);
            auto* world = new lv2host::World();
            auto& instance = anInstance (*world);
            std::thread ([&instance] { save (instance, storeForEver); }).detach();
            hostexit::waitFor ([] { return storing.load(); });

            const pid_t child = fork();
            if (child == 0)
                exitTimed();
            int status = 0;
            std::_Exit (waitpid (child, &status, 0) == child && WIFEXITED (status) && WEXITSTATUS (status) == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode (0), "");
}

namespace
{
    /** An instance and a window of the host's for its editor, left alive, as a host that
        quits without tearing down leaves them. */
    struct EditorHost
    {
        lv2host::World world;
        lv2host::Instance& instance = anInstance (world);
        HostWindow window;

        /** The editor in the host's window; invalid when the plug-in would not open it. */
        std::unique_ptr<lv2host::Ui> open() { return std::make_unique<lv2host::Ui> (world, *world.findPlugin (uri), instance, window.window); }
    };

    EditorHost& anEditorHost()
    {
        auto* host = new EditorHost();
        if (host->window.display == nullptr)
            std::_Exit (hostexit::notSetUp);
        return *host;
    }

    [[noreturn]] void exitWhileAHostThreadOpensAndClosesTheEditor (std::chrono::microseconds delay)
    {
        std::atexit (hostexit::failIfAPluginThreadRunsAtExit);
        auto& host = anEditorHost();
        hostexit::exitWhileAHostThreadOpensAndClosesAnEditor ([&host] (const auto& opened)
        {
            // The host's UI thread, calling idle as hosts do some 30 times a second.
            const auto ui = host.open();
            if (! ui->isValid())
                return false;
            opened();
            for (auto end = std::chrono::steady_clock::now() + 20ms; std::chrono::steady_clock::now() < end;)
            {
                ui->idle();
                std::this_thread::sleep_for (1ms);
            }
            return true;
        }, delay);
    }

    [[noreturn]] void exitWithTheEditorOpen()
    {
        std::atexit (hostexit::failIfAPluginThreadRunsAtExit);
        auto& host = anEditorHost();
        std::thread ([&host]
        {
            const auto ui = host.open();
            while (ui->isValid() && ui->idle())
                std::this_thread::sleep_for (1ms);
            for (;;)
                pause();
        }).detach();
        hostexit::waitFor ([&host] { return host.window.showsAnEditor(); });
        hostexit::exitNow();
    }
}

class Lv2EditorExit : public ::testing::TestWithParam<int> {};

TEST_P (Lv2EditorExit, whileAHostThreadOpensAndClosesItNeverCrashes)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (exitWhileAHostThreadOpensAndClosesTheEditor (hostexit::editorMoment (GetParam())),
                 ::testing::ExitedWithCode (0), "")
        << "exit " << hostexit::editorMoment (GetParam()).count() << " µs after the editor was first opened";
}

INSTANTIATE_TEST_SUITE_P (Moments, Lv2EditorExit, ::testing::Range (0, 12));

TEST (Lv2EditorExitOpen, withTheEditorOnTheScreenNeverCrashes)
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
            auto& host = anEditorHost();
            return [&host] (bool close)
            {
                auto ui = host.open();
                if (! close)
                    ui.release(); // left to the process, as a host that quits leaves it
            };
        });
    }

    [[noreturn]] void exitAsTheEditorOpens()
    {
        std::atexit (hostexit::failIfAPluginThreadRunsAtExit);
        auto& host = anEditorHost();
        auto ui = host.open();
        if (! ui->isValid())
            std::_Exit (hostexit::notSetUp);
        ui.release();
        hostexit::exitNow();
    }
}

class Lv2ExitPastTheDeadline : public ::testing::TestWithParam<hostexit::Hold> {};

TEST_P (Lv2ExitPastTheDeadline, leavesTheStaticObjectsInPlaceAndEndsCleanly)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (exitWithAThreadHeld (GetParam()), ::testing::ExitedWithCode (0), hostexit::pastTheDeadline (GetParam()));
}

INSTANTIATE_TEST_SUITE_P (Holds, Lv2ExitPastTheDeadline, ::testing::ValuesIn (hostexit::holds),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (Lv2EditorExitAsItOpens, stopsEveryThreadBeforeTheDeadline)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (exitAsTheEditorOpens(), ::testing::ExitedWithCode (0), "exit: every thread stopped");
}
