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
    handler.

    Xlib keeps one handler, and each handler calls the one it found: whatever a host or another
    copy of the plug-in (the LV2 build beside the VST3 one, a bundle from two paths) puts in
    front of ours holds ours and may call it at any later time. So once ours is installed the
    library stays mapped until the process ends, whatever the host unloads; its instances,
    threads and JUCE still go with the host's last instance. */
namespace OwnXErrors
{
    /** Takes the errors of JUCE's present connection. Message thread; call whenever an
        editor's window is shown (JUCE connects anew after its last instance has gone). Does
        nothing where the library cannot be kept mapped. */
    void keep();

    /** Passes every error on from now, and gives the host its handler back when ours stands
        in front. Done as JUCE closes its connection, and before the library's static objects
        go with an editor open. */
    void giveBack() noexcept;
}
