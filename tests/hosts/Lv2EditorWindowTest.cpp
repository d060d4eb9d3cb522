// The LV2 editor in a host that sizes the editor's window itself, as suil does for jalv.gtk3
// (it lays its window out, sizes the editor's window to the room, and waits for the X server),
// between two of its idle calls: the editor keeps the size given. JUCE's first paint, which
// finds no picture made yet (as after three seconds of no painting, when JUCE frees it), sets
// the window to the size JUCE knows; when that ran before JUCE read the host's size, the
// host's size was undone for good. Runs under scripts/with-xvfb (tests/hosts/CMakeLists.txt).
#include "Lv2Host.h"
#include "Lv2Ui.h"

#include <gtest/gtest.h>

// After GoogleTest: Xlib defines names it uses.
#include "HostWindow.h"
#include <X11/Xutil.h>

#include <chrono>
#include <thread>
#include <utility>

namespace
{
    const char* const uri = "urn:keltravo:e-tork";

    /** The size of an X window as the server has it now. */
    std::pair<int, int> sizeOf (Display* display, ::Window window)
    {
        XSync (display, False);
        XWindowAttributes a {};
        return XGetWindowAttributes (display, window, &a) != 0 ? std::pair (a.width, a.height) : std::pair (0, 0);
    }

    /** Whether the editor has painted its window's top left corner: the host's window is
        black, and so is the editor's window until JUCE paints into it. */
    bool painted (Display* display, ::Window window)
    {
        XImage* image = XGetImage (display, window, 2, 2, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr)
            return false;
        const bool drawn = XGetPixel (image, 0, 0) != BlackPixel (display, DefaultScreen (display));
        XDestroyImage (image);
        return drawn;
    }
}

TEST (Lv2EditorWindow, keepsTheSizeItsHostGivesItBeforeItsFirstPaint)
{
    HostWindow host;
    ASSERT_NE (host.display, nullptr) << "no X display";
    lv2host::World world;
    const LilvPlugin* plugin = world.findPlugin (uri);
    ASSERT_NE (plugin, nullptr) << "no " << uri << " on LV2_PATH";
    lv2host::Instance instance (world, *plugin, 48000.0, 512);
    ASSERT_TRUE (instance.isValid());
    instance.activate();

    for (int round = 0; round < 5; ++round)
    {
        lv2host::Ui ui (world, *plugin, instance, host.window);
        ASSERT_TRUE (ui.isValid());
        const auto editor = (::Window) ui.getWidget();
        const auto asked = sizeOf (host.display, editor);
        ASSERT_GT (asked.first, 0);

        // The host's room for the editor, larger than the editor asked for: given as the host
        // lays its window out, before the editor's first turn, and again after each turn in
        // which the editor asked for a size (a host that keeps its window gives the same room).
        const std::pair given (asked.first + 120, asked.second + 80);
        const auto give = [&]
        {
            XResizeWindow (host.display, editor, (unsigned int) given.first, (unsigned int) given.second);
            return sizeOf (host.display, editor);
        };
        ASSERT_EQ (give(), given);

        // The host's turns, at its own rate, until the editor has painted.
        bool shown = false;
        for (int turn = 0, requests = ui.getResizeRequests(); turn < 1500 && ! shown; ++turn)
        {
            ui.idle();
            if (ui.getResizeRequests() != requests)
            {
                requests = ui.getResizeRequests();
                give();
            }
            shown = painted (host.display, editor);
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
        }
        ASSERT_TRUE (shown) << "round " << round << ": the editor never painted";
        EXPECT_EQ (sizeOf (host.display, editor), given) << "round " << round << ": the editor asked for "
                                                          << asked.first << " x " << asked.second;
    }
}
