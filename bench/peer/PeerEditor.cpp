// The editor case of etork-peer-bench: how long a plug-in's editor takes from the host's
// asking for it to its complete picture, seen from outside on the X server. The editor is
// embedded in a window of the host's, idled as a host idles it (every 5 ms here), and the
// window's pixels are read every 10 ms; the picture is complete at its last change before
// 1.5 s pass without one. So a "loading" picture, or one drawn in steps, counts until its
// final state, whatever the plug-in draws with.
#include "PeerCases.h"

#include "HostWindow.h"
#include "Lv2Ui.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <atomic>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <unistd.h>

namespace peer
{
namespace
{
    using Clock = std::chrono::steady_clock;

    constexpr auto idlePeriod = std::chrono::milliseconds (10);
    constexpr auto readPeriod = std::chrono::milliseconds (10);
    constexpr auto settled = std::chrono::milliseconds (1500);
    constexpr auto longest = std::chrono::seconds (30);

    /** A hash of the window's pixels as the screen shows them (with the editor inside). */
    size_t picture (Display* display, Window window)
    {
        XWindowAttributes a {};
        XGetWindowAttributes (display, window, &a);
        XImage* image = XGetImage (display, DefaultRootWindow (display), a.x, a.y, (unsigned) a.width,
                                   (unsigned) a.height, AllPlanes, ZPixmap);
        if (image == nullptr)
            return 0;
        const size_t hash = std::hash<std::string_view> {} (
            std::string_view (image->data, (size_t) image->bytes_per_line * (size_t) image->height));
        XDestroyImage (image);
        return hash;
    }

    struct Opening
    {
        double firstMs = -1.0, completeMs = -1.0;
    };

    /** Reads the window's pixels every readPeriod until stopped, noting when they change. */
    class Watcher
    {
    public:
        Watcher (Window w, Clock::time_point startTime)
            : window (w), start (startTime), thread ([this] { run(); })
        {
        }

        ~Watcher()
        {
            stopping = true;
            thread.join();
        }

        /** The opening so far, and whether its picture has settled. */
        Opening get (bool& settledNow) const
        {
            const std::lock_guard<std::mutex> hold (lock);
            settledNow = result.firstMs >= 0.0 && Clock::now() - lastChange > settled;
            return result;
        }

    private:
        void run()
        {
            Display* display = XOpenDisplay (nullptr);
            size_t last = picture (display, window);
            while (! stopping)
            {
                if (const auto p = picture (display, window); p != last)
                {
                    last = p;
                    const auto now = Clock::now();
                    const std::lock_guard<std::mutex> hold (lock);
                    lastChange = now;
                    const double ms = std::chrono::duration<double, std::milli> (now - start).count();
                    if (result.firstMs < 0.0)
                        result.firstMs = ms;
                    result.completeMs = ms;
                }
                std::this_thread::sleep_for (readPeriod);
            }
            XCloseDisplay (display);
        }

        const Window window;
        const Clock::time_point start;
        mutable std::mutex lock;
        Opening result;
        Clock::time_point lastChange;
        std::atomic<bool> stopping { false };
        std::thread thread;
    };

    /** Opens the editor in `window` and idles it until its picture has settled. */
    Opening open (lv2host::World& world, const LilvPlugin& plugin, lv2host::Instance& instance, Window window)
    {
        const auto start = Clock::now();
        Watcher watcher (window, start);
        lv2host::Ui ui (world, plugin, instance, (uintptr_t) window);
        if (! ui.isValid())
            return {};

        bool done = false;
        while (! done && Clock::now() - start < longest)
        {
            ui.idle();
            std::this_thread::sleep_for (idlePeriod);
            watcher.get (done);
        }
        return watcher.get (done);
    }
}

const char* editorHeader()
{
    return "round  case                                                         "
           "first open: first picture ms  first open: complete ms  again: first picture ms  again: complete ms";
}

int measureEditor (const char* caseText)
{
    XInitThreads(); // the watcher reads pixels on a thread (and a connection) of its own
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        std::fprintf (stderr, "no X display (run it under scripts/with-xvfb)\n");
        return 1;
    }

    lv2host::World world;
    // Silent, so that no meter moves in either editor: a picture that settles.
    auto instance = makeInstance (world, caseText, true);
    if (instance == nullptr)
        return 1;
    const std::string uri = std::string (caseText).substr (0, std::string (caseText).find (','));
    const LilvPlugin* plugin = world.findPlugin (uri);

    const Window window = makeHostWindow (display); // every pixel of the editor is read

    const size_t empty = picture (display, window);
    const auto first = open (world, *plugin, *instance, window);
    // The closed editor's window is gone before the next one is asked for.
    for (int i = 0; i < 500 && picture (display, window) != empty; ++i)
        std::this_thread::sleep_for (readPeriod);
    const auto again = open (world, *plugin, *instance, window);
    if (first.completeMs < 0.0 || again.completeMs < 0.0)
    {
        std::fprintf (stderr, "%s: the editor did not open or showed nothing\n", caseText);
        return 1;
    }
    std::printf ("%28.0f  %23.0f  %23.0f  %18.0f\n", first.firstMs, first.completeMs, again.firstMs, again.completeMs);
    std::fflush (stdout);
    _exit (0);
}

} // namespace peer
