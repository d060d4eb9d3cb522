#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Gives the keyboard to a dialog of the plug-in's own (an alert box, a chooser) once X
    shows it, so that keys reach it wherever the pointer is. JUCE asks X for the focus as it
    opens the dialog, before the dialog is on the screen, and X refuses a window that is not
    yet shown; a window manager that gives no new window the focus itself (twm, the focus
    following the pointer) then leaves the keys with whatever lies under the pointer.

    Within the dialog, the keys go where JUCE's own focus search puts them (the dialog itself
    when it wants them, else the first of its controls that takes keys). Message thread only. */
namespace FocusOnceShown
{
    /** For the dialog that has just entered its modal state; does nothing without one. */
    void attachToModalDialog();
}
