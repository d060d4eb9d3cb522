#pragma once

/** The errors the X server reports on the plug-in's own connection to the display.

    Xlib hands every connection's errors to one handler for the whole process, and in a
    plug-in that is the host's: JUCE installs one only in a standalone application. GTK 2's
    (Ardour 7) ends the process on any error of any connection. JUCE asks about windows of
    other programs in several requests (whether its window holds the focus walks up from the
    focused window, one parent at a time), and the window manager destroys its frame of a
    closing chooser in between: the server answers BadWindow, and the host went with it.
    Errors of the plug-in's connection are the plug-in's, and it passes over them, as JUCE
    does in an application of its own; those of any other connection still go to the host's
    handler. */
namespace OwnXErrors
{
    /** Takes the errors of JUCE's present connection. Message thread; call whenever an
        editor's window is shown (JUCE connects anew after its last instance has gone). */
    void keep();

    /** Gives the host its handler back, if nobody has put another in place since: the
        handler must not outlive the library. Before the library's static objects go. */
    void giveBack() noexcept;
}
