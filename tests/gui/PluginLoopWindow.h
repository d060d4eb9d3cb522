#pragma once

// A window as an editor's is, opaque and in a colour of its own, embedded in a host's window on
// a real X display, on the plug-in's message thread as its wrappers run it
// (PluginMessageThread): what the screen shows of it, read back. The checks of what a window
// closing over it leaves behind read the screen: without a compositor, nothing but the
// window's own drawing puts it back there. Xlib's header defines names GoogleTest uses:
// include this after GoogleTest.
#include "../PluginMessageThread.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "../hosts/HostMenu.h"
#include "../hosts/HostWindow.h"

#include <memory>

class PluginLoopWindow
{
public:
    static constexpr unsigned long colour = 0x2a6f97;

    /** Starts the thread; isRunning() says whether it did. */
    PluginLoopWindow() { running = host.display != nullptr && thread.begin(); }

    /** The window goes on the thread, then the thread ends. */
    ~PluginLoopWindow()
    {
        if (! running)
            return;
        if (! PluginMessageThread::call ([this] { window.reset(); }) || ! thread.end())
            ADD_FAILURE() << "the plug-in's message thread did not end";
    }

    bool isRunning() const noexcept { return running; }

    /** Shows the window over `where` of the host's window, which lies at the screen's origin;
        true once the screen shows it drawn whole. */
    bool open (ScreenArea where)
    {
        area = where;
        return PluginMessageThread::call ([this]
               {
                   window = std::make_unique<Plain>();
                   window->setBounds (area.x, area.y, area.width, area.height);
                   window->addToDesktop (0, (void*) host.window);
                   window->setVisible (true);
               })
            && PluginMessageThread::waitUntil ([this] { return drawnWhole(); }, 10000);
    }

    /** How many pixels of its area show anything but its own drawing. */
    int pixelsNotDrawn() const { return area.width * area.height - countPixels (host.display, area, colour); }
    bool drawnWhole() const { return pixelsNotDrawn() == 0; }

    HostWindow host;
    ScreenArea area;

private:
    struct Plain : juce::Component
    {
        // Of the display's own depth, as an editor is: the server keeps a copy of a deeper one.
        Plain() { setOpaque (true); }
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour ((juce::uint32) (0xff000000 | colour))); }
    };

    jucebend::QuietMessageLoop loop;
    PluginMessageThread thread { loop };
    std::unique_ptr<Plain> window;
    bool running = false;
};
