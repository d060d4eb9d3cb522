#pragma once

/** The keys typed into an editor that a host shows inside a window of its own (LV2 and
    VST3 editors on X11).

    A click gives JUCE's window the X keyboard focus, and JUCE passes a key that none of its
    components uses to nothing: the host's window never hears it, so the host's own keys
    (save, quit, play) stop working while the editor has the focus. Here the editor treats
    keys as a plug-in window of the host's own toolkit does:
    - while no text field of the editor has the focus and no menu or dialog of it is up, a
      key goes to the host first: it is sent to the editor's parent window, which belongs to
      the host. Hosts that embed through suil (jalv, Ardour's LV2 editors) send the keys they
      do not use back, and the editor takes those (undo, redo);
    - while a text field has the focus or a menu or dialog is up, the editor takes the key
      first, and sends on to the host only one it does not use;
    - a key the host sent is the editor's and never goes back up, so no key travels in
      circles; modifier keys alone stay with the editor, which needs them for its shortcuts.
    Windows of the plug-in that no host holds (menus, dialogs, a window of its own) keep
    JUCE's handling. */
namespace HostKeys
{
    /** Turns this on for the plug-in's connection to the display, opening that if need be.
        Message thread; call whenever an editor's window is shown (JUCE connects anew after
        its last instance has gone), never for an editor that is not shown: nothing but a
        shown editor may connect to a display. */
    void passToHost();
}
