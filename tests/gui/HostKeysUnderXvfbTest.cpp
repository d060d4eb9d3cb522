// Keys typed into an editor that a host of another toolkit holds in an X window of its own,
// on a real display: the host is this test's own connection to the server, which owns the
// window the plug-in's window lies in, and answers as suil does for jalv and Ardour: it keeps
// the keys it uses and sends every other one back to the plug-in's window.
#include "ScreenPointer.h"

#include "../MessagePump.h"

#include "plugin/HostKeys.h"

#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

// Xlib's name for a key press event stands in the way of juce::KeyPress.
constexpr int keyPressEvent = KeyPress;
#undef KeyPress

namespace
{
    using Keys = std::vector<std::string>;

    /** "ctrl+q", "BackSpace", "F12": the key and Ctrl, as both sides name it here. */
    std::string nameOf (const std::string& key, bool ctrl) { return (ctrl ? "ctrl+" : "") + key; }

    /** The host: a window of its own connection, with the keys sent to it. */
    struct Host
    {
        Host() : display (XOpenDisplay (nullptr))
        {
            if (display == nullptr)
                return;
            window = XCreateSimpleWindow (display, DefaultRootWindow (display), 40, 40, 400, 300, 0, 0, 0);
            XStoreName (display, window, "host");
            XMapWindow (display, window);
            XSync (display, False);
        }

        ~Host()
        {
            if (display != nullptr)
                XCloseDisplay (display);
        }

        /** Takes in what was sent here: keeps its own keys and sends the rest back to the
            plug-in's window, as it was typed. */
        void answer (::Window plugin)
        {
            while (XPending (display) > 0)
            {
                XEvent event;
                XNextEvent (display, &event);
                if (event.type != keyPressEvent || event.xany.window != window)
                    continue;

                const auto sym = XkbKeycodeToKeysym (display, (KeyCode) event.xkey.keycode, 0, 0);
                const auto* symName = XKeysymToString (sym);
                const auto name = nameOf (symName != nullptr ? symName : "?", (event.xkey.state & ControlMask) != 0);
                received.push_back (name);
                if (! event.xkey.send_event)
                    received.back() += " (not sent)";   // a key the host's window could never get here

                if (name == "ctrl+q" || name == "ctrl+s" || name == "F11" || name == "F12")
                    continue;
                auto back = event;
                back.xkey.window = plugin;
                back.xkey.subwindow = None;
                XSendEvent (display, plugin, False, NoEventMask, &back);
                XSync (display, False);   // in the plug-in's queue before anything typed after
            }
        }

        bool hasReceived (const std::string& name) const
        {
            return std::find (received.begin(), received.end(), name) != received.end();
        }

        ::Display* display;
        ::Window window = None;
        Keys received;
    };

    /** A dialog of the editor, up over it: takes Escape, notes every key that reaches it. */
    struct Dialog : juce::Component
    {
        Dialog() { setWantsKeyboardFocus (true); }

        bool keyPressed (const juce::KeyPress& key) override
        {
            received.push_back (key.isKeyCode (juce::KeyPress::escapeKey) ? "Escape" : "other");
            return key.isKeyCode (juce::KeyPress::escapeKey);
        }

        Keys received;
    };

    /** The plug-in's editor: takes Ctrl+Z and Ctrl+Y, notes every key that reaches it. */
    struct Editor : juce::Component
    {
        Editor()
        {
            setWantsKeyboardFocus (true);
            addAndMakeVisible (field);
            addChildComponent (dialog);
        }

        void resized() override
        {
            field.setBounds (10, 10, 200, 24);
            dialog.setBounds (10, 50, 200, 100);
        }

        bool keyPressed (const juce::KeyPress& key) override
        {
            const auto code = key.getKeyCode();
            std::string name;
            if (code == juce::KeyPress::F11Key)             name = "F11";
            else if (code == juce::KeyPress::F12Key)        name = "F12";
            else if (code == juce::KeyPress::backspaceKey)  name = "BackSpace";
            else if (code == juce::KeyPress::returnKey)     name = "Return";
            else name = std::string (1, (char) juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) code));
            received.push_back (nameOf (name, key.getModifiers().isCtrlDown()));
            return key.getModifiers().isCtrlDown() && (code == 'Z' || code == 'Y' || code == 'z' || code == 'y');
        }

        juce::TextEditor field;
        Dialog dialog;
        Keys received;
    };

    struct Typed
    {
        unsigned long keySym;
        bool ctrl;
    };

    enum class Focus { editor, field, dialog };

    struct RouteCase
    {
        const char* label;
        Focus focus;                  // what has the focus (the dialog is up, modal)
        std::vector<Typed> typed;     // on the keyboard, F12 and F11 after them
        Keys atHost, atEditor;        // the presses each gets, in order
        const char* fieldText;
        Keys atDialog = {};
    };

    void PrintTo (const RouteCase& c, std::ostream* os) { *os << c.label; }

    struct HostKeysUnderXvfb : ::testing::TestWithParam<RouteCase>
    {
        HostKeysUnderXvfb()
        {
            HostKeys::passToHost();
            window.setSize (300, 200);
            window.addAndMakeVisible (editor);
            editor.setBounds (window.getLocalBounds());
            if (host.display != nullptr)
            {
                // As a plug-in wrapper puts its window into the one the host gives it.
                window.addToDesktop (0, (void*) host.window);
                window.setVisible (true);
            }
        }

        ~HostKeysUnderXvfb() override
        {
            editor.dialog.exitModalState (0);
            window.removeFromDesktop();
        }

        ::Window pluginWindow() { return (::Window) (juce::pointer_sized_uint) window.getWindowHandle(); }

        /** Runs the message loop, the host answering, until `done`. */
        bool runUntil (std::function<bool()> done, int milliseconds = 10000)
        {
            return MessagePump::runUntil ([&] { host.answer (pluginWindow()); return done(); }, milliseconds);
        }

        Host host;
        juce::Component window;
        Editor editor;
    };

    TEST_P (HostKeysUnderXvfb, eachKeyGoesToTheHostOrTheEditorOnce)
    {
        const auto& c = GetParam();
        ASSERT_NE (host.display, nullptr);
        ScreenPointer keyboard;
        ASSERT_TRUE (keyboard.isConnected());

        // A click on the plug-in's window gives it the keyboard focus, as in a host.
        ASSERT_TRUE (runUntil ([&]
        {
            ::Window child = None, focus = None;
            int x = 0, y = 0, revert = 0;
            if (! window.isShowing() || ! XTranslateCoordinates (host.display, pluginWindow(), DefaultRootWindow (host.display),
                                                                 250, 150, &x, &y, &child))
                return false;
            XGetInputFocus (host.display, &focus, &revert);
            if (focus == pluginWindow())
                return true;
            keyboard.moveTo ({ x, y });
            keyboard.press();
            keyboard.release();
            MessagePump::run (50);
            return false;
        }));
        if (c.focus == Focus::dialog)
        {
            editor.dialog.setVisible (true);
            editor.dialog.enterModalState (false);
        }
        auto& focused = c.focus == Focus::field ? static_cast<juce::Component&> (editor.field)
                      : c.focus == Focus::dialog ? static_cast<juce::Component&> (editor.dialog)
                                                 : editor;
        focused.grabKeyboardFocus();
        ASSERT_TRUE (runUntil ([&] { return focused.hasKeyboardFocus (false); }));

        for (const auto& t : c.typed)
            keyboard.typeKey (t.keySym, t.ctrl);
        // Two keys of the host's: once the first has arrived there, whatever the host sent
        // back before it is in the plug-in's queue ahead of the second, so once the second
        // has arrived too, each key has gone as far as it goes.
        keyboard.typeKey (XK_F12);
        ASSERT_TRUE (runUntil ([&] { return host.hasReceived ("F12"); }));
        keyboard.typeKey (XK_F11);
        ASSERT_TRUE (runUntil ([&] { return host.hasReceived ("F11"); }));

        EXPECT_EQ (host.received, c.atHost);
        EXPECT_EQ (editor.received, c.atEditor);
        EXPECT_EQ (editor.field.getText(), juce::String (c.fieldText));
        EXPECT_EQ (editor.dialog.received, c.atDialog);
    }

    INSTANTIATE_TEST_SUITE_P (Keys, HostKeysUnderXvfb, ::testing::Values (
        // The host's keys reach it; modifier keys alone do not.
        RouteCase { "hostKeys", Focus::editor, { { XK_q, true }, { XK_s, true } },
                    { "ctrl+q", "ctrl+s", "F12", "F11" }, {}, "" },
        // The host has each key first, and hands back those it does not use: the editor
        // takes undo and redo with the Ctrl they were typed with (the key comes back after
        // Ctrl was let go), and a key nobody uses goes up once, not round and round.
        RouteCase { "keysTheHostLeaves", Focus::editor, { { XK_z, true }, { XK_x, false }, { XK_y, true } },
                    { "ctrl+z", "x", "ctrl+y", "F12", "F11" }, { "ctrl+z", "x", "ctrl+y" }, "" },
        // A text field takes what it uses; the rest goes on to the host, past the editor.
        RouteCase { "typingInAField", Focus::field,
                    { { XK_1, false }, { XK_2, false }, { XK_BackSpace, false }, { XK_3, false }, { XK_Return, false },
                      { XK_s, true } },
                    { "ctrl+s", "F12", "F11" }, { "ctrl+s", "F12", "F11" }, "13" },
        // Ctrl+Z in a field undoes the typing there.
        RouteCase { "undoInAField", Focus::field, { { XK_5, false }, { XK_z, true } },
                    { "F12", "F11" }, { "F12", "F11" }, "" },
        // A dialog or menu that is up takes keys first (Escape closes it), and what it leaves
        // goes on to the host.
        RouteCase { "dialogUp", Focus::dialog, { { XK_Escape, false }, { XK_s, true } },
                    { "ctrl+s", "F12", "F11" }, { "ctrl+s", "F12", "F11" }, "", { "Escape", "other", "other", "other" } }),
        [] (const auto& info) { return std::string (info.param.label); });
}
