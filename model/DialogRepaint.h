#pragma once

/** Draws every window of the plug-in's own anew, its editors' among them. The native
    chooser, alert box and menu call it as they close. Without a compositor the X server
    asks the windows beneath a closing window to draw what it covered, through expose
    events; JUCE reads those into Xlib's queue while it waits on the server as the window
    goes, and its run loop, which waits on the connection itself, leaves them there until
    the next event reaches that connection: the dialog's picture stays on the editor until
    the pointer passes over it. Message thread only. */
void repaintAfterDialogCloses();
