// Keys between an embedded editor and its host (HostKeys.h). JUCE reads every event of its
// display connection through Xlib's XNextEvent; it reads them here through a reader that
// routes the editor's keys first, on the thread that dispatches JUCE's events
// (jucebend::x11::readEventsThrough).
#include "jucebend/X11.h"

#include "plugin/HostKeys.h"

#include <bitset>
#include <optional>

namespace
{
using juce::X11Symbols;

// Xlib's name for a key press event, which JUCE's headers take back for juce::KeyPress.
constexpr int keyPressEvent = 2;

X11Symbols::XNextEvent juceNextEvent = nullptr;

/** The host's window that holds an editor's window, or None for a window that no host
    holds: one of the plug-in's own windows at the top, framed by a window manager or not. */
::Window hostWindowOf (::Display* display, ::Window window)
{
    auto* x = X11Symbols::getInstance();
    ::Window root = None, parent = None, *children = nullptr;
    unsigned int count = 0;
    if (x->xQueryTree (display, window, &root, &parent, &children, &count) == 0)
        return None;
    if (children != nullptr)
        x->xFree (children);
    if (parent == None || parent == root)
        return None;

    // A window manager marks the top windows it manages, whose parent is its frame.
    const auto managed = juce::XWindowSystemUtilities::Atoms::getIfExists (display, "WM_STATE");
    if (managed != None)
    {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, remaining = 0;
        unsigned char* data = nullptr;
        x->xGetWindowProperty (display, window, managed, 0, 1, False, AnyPropertyType, &type, &format, &items,
                               &remaining, &data);
        if (data != nullptr)
            x->xFree (data);
        if (type != None)
            return None;
    }
    return parent;
}

juce::ComponentPeer* peerFor (::Window window)
{
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (auto* peer = juce::ComponentPeer::getPeer (i); (::Window) (juce::pointer_sized_uint) peer->getNativeHandle() == window)
            return peer;
    return nullptr;
}

/** Whether the editor takes keys first: a text field of that window has the focus, or a
    menu or dialog is up (JUCE hands it the keys then). */
bool editorTakesKeysFirst (juce::ComponentPeer& peer)
{
    if (juce::Component::getCurrentlyModalComponent() != nullptr)
        return true;
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    auto* field = dynamic_cast<juce::TextInputTarget*> (focused);
    return field != nullptr && field->isTextInputActive() && focused->getPeer() == &peer;
}

bool isModifier (::Display* display, const XKeyEvent& key)
{
    const auto sym = X11Symbols::getInstance()->xkbKeycodeToKeysym (display, (KeyCode) key.keycode, 0, 0);
    return IsModifierKey (sym) || sym == XK_Caps_Lock || sym == XK_Shift_Lock;
}

/** Sends the key to the host's window as if typed there; the X server marks it as sent. */
void sendToHost (::Display* display, XKeyEvent key, ::Window host)
{
    auto* x = X11Symbols::getInstance();
    ::Window child = None;
    x->xTranslateCoordinates (display, key.window, host, key.x, key.y, &key.x, &key.y, &child);
    key.window = host;
    key.subwindow = None;
    XEvent event {};
    event.xkey = key;
    // No mask: the event goes to the program that made the window, the host.
    x->xSendEvent (display, host, False, NoEventMask, &event);
    x->xFlush (display);
}

/** The key press being dispatched that the editor has first; empty while it has none. */
struct Pending
{
    ::Display* display;
    XKeyEvent key;
    ::Window host;
};

/** Message thread only, as JUCE's dispatch is. */
struct Routing
{
    std::optional<Pending> pending;
    std::optional<juce::ModifierKeys> modifiersBefore; // JUCE's, while it takes a key the host sent
    std::bitset<256> sentUp;   // by key code: presses sent to the host, whose releases follow them
};

Routing& routing()
{
    static Routing r;
    return r;
}

void sendPressToHost (::Display* display, const XKeyEvent& key, ::Window host)
{
    sendToHost (display, key, host);
    routing().sentUp.set (key.keycode & 0xff);
}

/** Reached by a key press that no component of the editor's window used: the pending one,
    if any, goes on to the host. */
struct UnusedKeys final : juce::KeyListener
{
    bool keyPressed (const juce::KeyPress&, juce::Component* origin) override
    {
        auto& pending = routing().pending;
        if (! pending || origin == nullptr || origin->getPeer() == nullptr
            || (::Window) (juce::pointer_sized_uint) origin->getPeer()->getNativeHandle() != pending->key.window)
            return false;

        const juce::XWindowSystemUtilities::ScopedXLock xLock;
        sendPressToHost (pending->display, pending->key, pending->host);
        pending.reset();
        return true;
    }
};

UnusedKeys unusedKeys;

/** JUCE reads the modifiers of a key from what it saw of the modifier keys, not from the
    event. A key the host sends back may come after the user let go of Ctrl: JUCE takes it
    with the modifiers it was typed with, and has its own back for the next event. */
void takeModifiersOf (const XKeyEvent& key)
{
    auto& r = routing();
    r.modifiersBefore = juce::ModifierKeys::currentModifiers;
    int flags = juce::ModifierKeys::currentModifiers.withOnlyMouseButtons().getRawFlags();
    if ((key.state & ShiftMask) != 0)   flags |= juce::ModifierKeys::shiftModifier;
    if ((key.state & ControlMask) != 0) flags |= juce::ModifierKeys::ctrlModifier;
    if ((key.state & Mod1Mask) != 0)    flags |= juce::ModifierKeys::altModifier;
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (flags);
}

/** Decides where a key of the editor's window goes, before JUCE sees it. */
void route (::Display* display, XEvent& event)
{
    auto& key = event.xkey;
    auto* peer = peerFor (key.window);
    if (peer == nullptr || isModifier (display, key))
        return;
    if (key.send_event)
    {
        // Sent by the host (or another program): the editor's, never sent back up.
        if (event.type == keyPressEvent)
            takeModifiersOf (key);
        return;
    }
    const auto host = hostWindowOf (display, key.window);
    if (host == None)
        return;

    auto& r = routing();
    const auto code = (size_t) (key.keycode & 0xff);
    if (event.type == KeyRelease)
    {
        if (r.sentUp.test (code))
        {
            r.sentUp.reset (code);
            sendToHost (display, key, host);
        }
        return;
    }

    if (editorTakesKeysFirst (*peer))
    {
        r.pending = Pending { display, key, host };
        peer->getComponent().addKeyListener (&unusedKeys); // once: a listener is added only once
        return;
    }

    sendPressToHost (display, key, host);
    event.xany.window = None; // JUCE passes over an event of no window
}

int nextEvent (::Display* display, XEvent* event)
{
    // JUCE has dispatched the event before.
    auto& r = routing();
    r.pending.reset();
    if (r.modifiersBefore)
    {
        juce::ModifierKeys::currentModifiers = *r.modifiersBefore;
        r.modifiersBefore.reset();
    }
    const auto result = juceNextEvent (display, event);
    if (event->type == keyPressEvent || event->type == KeyRelease)
        route (display, *event);
    return result;
}
}

void HostKeys::passToHost()
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr)
        return;

    jucebend::x11::readEventsThrough (&nextEvent, juceNextEvent);
}
