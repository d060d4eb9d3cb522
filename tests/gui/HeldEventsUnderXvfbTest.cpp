// The plug-in's own message thread (jucebend/QuietMessageLoop.h, as the wrappers run it where
// a host runs no loop for the editor) with a window embedded in a host's, and a menu of the
// host's closing over it while a message on the thread waits for a reply of the X server (as
// JUCE waits when it asks where the pointer is, or destroys a window). Without a compositor
// the server asks the window to draw what the menu covered; those exposes come before the
// reply and are read with it, and the connection's socket, on which the loop sleeps, then
// has nothing to read: the window must be drawn anew all the same, not when some other event
// happens to come.
#include <gtest/gtest.h>

#include "PluginLoopWindow.h"

TEST (PluginLoopUnderXvfb, whatAMenuCoveredIsDrawnAnewWhenItClosesWhileAMessageWaitsOnTheServer)
{
    PluginLoopWindow editor;
    ASSERT_TRUE (editor.isRunning());
    ASSERT_TRUE (editor.open ({ 100, 100, 320, 200 })) << "the window was not drawn";
    const ScreenArea covered { 140, 140, 240, 120 };

    // A first menu closes while the thread sleeps, which the exposes wake; once the window has
    // drawn what it covered, it has drawn all it had to since it was shown.
    HostMenu (editor.host.display, covered).close();
    ASSERT_TRUE (PluginMessageThread::waitUntil ([&] { return editor.drawnWhole(); }))
        << "the window was not drawn anew after a first menu";

    HostMenu menu (editor.host.display, covered);
    ASSERT_EQ (menu.pixelsShown(), covered.width * covered.height);
    juce::WaitableEvent inside, menuClosed;
    juce::MessageManager::callAsync ([&]
    {
        inside.signal();
        menuClosed.wait (5000);
        juce::Desktop::getMousePosition(); // the pointer asked of the server, and waited for
    });
    ASSERT_TRUE (inside.wait (5000));
    menu.close();
    menuClosed.signal();
    EXPECT_TRUE (PluginMessageThread::waitUntil ([&] { return editor.drawnWhole(); }))
        << menu.pixelsShown() << " pixels of the menu are left on the window";
}
