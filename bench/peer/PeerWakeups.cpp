// The wake-up case of etork-peer-bench: how often a host process holding one instance wakes
// while nothing happens (no audio; no editor, or an editor open and idled as a host idles
// it). Counted as the voluntary context switches of the process's threads (each a thread
// that slept and was woken) over a window that starts once the instance has settled, read
// from /proc by a thread of the bench's own, which is left out of the count. The host's
// own thread is counted apart: with an editor it wakes for every idle call, whatever the
// plug-in. (Threads are told apart by id: JUCE's names are longer than Linux keeps, so its
// threads go by the program's name.)
#include "PeerCases.h"

#include "HostWindow.h"
#include "Lv2Ui.h"

#include <X11/Xlib.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace peer
{
namespace
{
    // jalv.gtk3's rate when it cannot read the screen's (as on Xvfb).
    constexpr auto idlePeriod = std::chrono::microseconds (1000000 / 30);
    // Long enough for a skin's pictures to be decoded on a loaded machine: an editor closed
    // before they are complete leaves none to keep.
    constexpr auto shownBeforeClosing = std::chrono::seconds (10);

    /** The voluntary context switches so far of every thread of this process, by id. */
    std::map<long, long> readTasks()
    {
        std::map<long, long> tasks;
        for (const auto& entry : std::filesystem::directory_iterator ("/proc/self/task"))
        {
            std::ifstream status (entry.path() / "status");
            for (std::string line; std::getline (status, line);)
                if (line.rfind ("voluntary_ctxt_switches:", 0) == 0)
                    tasks[std::atol (entry.path().filename().c_str())] = std::atol (line.c_str() + 24);
        }
        return tasks;
    }

    struct Counted
    {
        double host = 0.0, plugin = 0.0, busiest = 0.0; // wake-ups per second
        int threads = 0;                                  // besides the host's
    };

    /** Waits for the instance to settle, then counts; the calling thread is not counted,
        the thread `hostThread` is counted apart. Threads that came or went within the
        window count with what they did in it. */
    Counted count (long hostThread, const WakeupsCount& window)
    {
        const long self = (long) syscall (SYS_gettid);
        const double seconds = window.seconds;
        std::this_thread::sleep_for (std::chrono::duration<double> (window.settle));
        const auto before = readTasks();
        std::this_thread::sleep_for (std::chrono::duration<double> (seconds));
        const auto after = readTasks();

        Counted counted;
        for (const auto& [id, wakeUps] : after)
        {
            if (id == self)
                continue;
            const auto earlier = before.find (id);
            const double rate = (double) (wakeUps - (earlier != before.end() ? earlier->second : 0)) / seconds;
            if (id == hostThread)
            {
                counted.host = rate;
                continue;
            }
            counted.plugin += rate;
            counted.busiest = std::max (counted.busiest, rate);
            ++counted.threads;
        }
        return counted;
    }
}

const char* wakeupsHeader()
{
    return "round  case                                                         "
           "wake-ups/s: all  host thread  other threads  busiest other  threads besides the host's";
}

int measureWakeups (const char* caseText, Editor editor, const WakeupsCount& window)
{
    lv2host::World world;
    auto instance = makeInstance (world, caseText, true);
    if (instance == nullptr)
        return 1;
    const long hostThread = (long) syscall (SYS_gettid);

    Display* display = nullptr;
    std::unique_ptr<lv2host::Ui> ui;
    if (editor != Editor::none)
    {
        display = XOpenDisplay (nullptr);
        if (display == nullptr)
        {
            std::fprintf (stderr, "no X display (run it under scripts/with-xvfb)\n");
            return 1;
        }
        const std::string uri = std::string (caseText).substr (0, std::string (caseText).find (','));
        ui = std::make_unique<lv2host::Ui> (world, *world.findPlugin (uri), *instance, (uintptr_t) makeHostWindow (display));
        if (! ui->isValid())
        {
            std::fprintf (stderr, "%s: the editor did not open\n", caseText);
            return 1;
        }
        if (window.pointerX >= 0)
        {
            XWarpPointer (display, None, DefaultRootWindow (display), 0, 0, 0, 0, window.pointerX, window.pointerY);
            XSync (display, False);
        }
        if (editor == Editor::closed)
        {
            for (auto shown = std::chrono::steady_clock::now(); std::chrono::steady_clock::now() - shown < shownBeforeClosing;)
            {
                ui->idle();
                std::this_thread::sleep_for (idlePeriod);
            }
            ui.reset();
        }
    }

    Counted counted;
    if (ui == nullptr)
    {
        // The host's thread sleeps in join() meanwhile.
        std::thread ([&] { counted = count (hostThread, window); }).join();
    }
    else
    {
        std::atomic<bool> done { false };
        std::thread counter ([&] { counted = count (hostThread, window); done = true; });
        while (! done)
        {
            ui->idle();
            std::this_thread::sleep_for (idlePeriod);
        }
        counter.join();
    }
    std::printf ("%15.1f  %11.1f  %13.1f  %13.1f   %13d\n", counted.host + counted.plugin, counted.host, counted.plugin,
                 counted.busiest, counted.threads);
    std::fflush (stdout);
    _exit (0);
}

} // namespace peer
