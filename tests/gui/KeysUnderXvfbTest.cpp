// The editor's keys on a real display, typed on the keyboard while the editor has the focus
// inside a JUCE component that stands for the host's window: the editor keeps undo and
// redo, and leaves the keys hosts use for their own commands (save, open, new, quit, print,
// full screen) to what holds it. A host of another toolkit hears them through
// plugin/HostKeys (HostKeysUnderXvfbTest, and the jalv.gtk3 check in tests/hosts).
#include "ScreenPointer.h"

#include "../LockCheck.h"
#include "../MessagePump.h"
#include "../frame/FrameTestSupport.h"
#include "../frame/TemporaryDataFolders.h"

#include "model/AsyncFileChooser.h"
#include "model/OkCancelBox.h"
#include "model/VEXOHistory.h"
#include "views/VEXOFrameGUI.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace
{
    /** The host's window around the editor: what the editor lets travel on arrives here. */
    struct HostWindow : juce::Component
    {
        bool keyPressed (const juce::KeyPress& key) override
        {
            received.add (key);
            return true;
        }

        bool hasReceived (const juce::KeyPress& key) const
        {
            for (const auto& k : received)
                if (k.getKeyCode() == key.getKeyCode() || (key.getKeyCode() < 256 && k.getKeyCode() < 256
                        && juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) k.getKeyCode())
                               == juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) key.getKeyCode())))
                    if (k.getModifiers().withoutMouseButtons() == key.getModifiers().withoutMouseButtons())
                        return true;
            return false;
        }

        juce::Array<juce::KeyPress> received;
    };

    struct KeyCase
    {
        const char* label;
        unsigned long keySym;
        bool ctrl, shift;
        bool kept;   // the editor takes it (undo, redo); otherwise the host gets it
    };

    void PrintTo (const KeyCase& c, std::ostream* os) { *os << c.label; }

    struct KeysUnderXvfb : ::testing::TestWithParam<KeyCase>
    {
        KeysUnderXvfb()
        {
            product = new TestProduct (frame);   // the frame owns it
            editor.reset (dynamic_cast<VEXOFrameGUI*> (frame.createEditor()));
            window.setSize (1000, 700);
            window.addAndMakeVisible (*editor);
            editor->setTopLeftPosition (0, 0);
            window.addToDesktop (0);
            window.setTopLeftPosition (20, 20);
            window.setVisible (true);
        }

        ~KeysUnderXvfb() override
        {
            window.removeFromDesktop();
            editor.reset();
        }

        /** One step to undo and one to redo, each made under the lock as an edit is. */
        void makeSteps()
        {
            auto& history = *frame.getHistory();
            for (int to : { 1, 2 })
            {
                history.beginNewTransaction ("edit " + juce::String (to));
                const juce::ScopedLock sl (frame.getLock());
                history.perform (new LockCheck::SetValue (value, to, frame.getLock(), unlocked));
            }
            const juce::ScopedLock sl (frame.getLock());
            history.undo();
        }

        TemporaryDataFolders folders;
        VEXOFrame frame;
        TestProduct* product = nullptr;
        std::unique_ptr<VEXOFrameGUI> editor;
        HostWindow window;
        int value = 0, unlocked = 0;
    };

    TEST_P (KeysUnderXvfb, theEditorKeepsOnlyUndoAndRedo)
    {
        const auto& c = GetParam();
        makeSteps();
        ASSERT_EQ (value, 1);

        // JUCE gives the editor its focus at once; the X server's keyboard focus follows only
        // once the window manager has the window under the pointer. Plain keys typed until
        // one arrives show that it has.
        const juce::KeyPress probe ('x');
        ScreenPointer keyboard;
        ASSERT_TRUE (keyboard.isConnected());
        ASSERT_TRUE (MessagePump::runUntil ([&]
        {
            keyboard.moveTo (window.getScreenBounds().getCentre());
            if (! editor->hasKeyboardFocus (false))
                editor->grabKeyboardFocus();
            if (editor->isShowing() && editor->hasKeyboardFocus (false))
                keyboard.typeKey (XK_x);
            MessagePump::runUntil ([&] { return window.hasReceived (probe); }, 100);
            return window.hasReceived (probe) && editor->hasKeyboardFocus (false);
        }, 10000));

        // Another plain key that travels on to the host, after the one tried: once it has
        // arrived, the key before it has been handled, by the editor or by the host (the
        // probes still on their way arrive before both).
        const juce::KeyPress sentinel ('k');

        // Whatever the editor or the host opens must not wait for a person.
        OkCancelBox::ScopedAnswer box (false);
        AsyncFileChooser::ScopedAnswer chooser ({});

        keyboard.typeKey (c.keySym, c.ctrl, c.shift);
        keyboard.typeKey (XK_k);
        ASSERT_TRUE (MessagePump::runUntil ([&] { return window.hasReceived (sentinel); }, 10000));

        const int mods = (c.ctrl ? juce::ModifierKeys::ctrlModifier : 0) | (c.shift ? juce::ModifierKeys::shiftModifier : 0);
        const juce::KeyPress typed ((int) (c.keySym == XK_F11 ? juce::KeyPress::F11Key : (int) c.keySym), juce::ModifierKeys (mods), 0);
        EXPECT_EQ (window.hasReceived (typed), ! c.kept);

        if (c.keySym == XK_z)
            EXPECT_EQ (value, c.kept ? 0 : 1);
        else if (c.keySym == XK_y)
            EXPECT_EQ (value, c.kept ? 2 : 1);
        else
            EXPECT_EQ (value, 1);
        EXPECT_EQ (unlocked, 0);
        EXPECT_TRUE (box.titles.isEmpty());
        EXPECT_TRUE (chooser.requests.empty());
        EXPECT_FALSE (frame.isFullScreen());
    }

    INSTANTIATE_TEST_SUITE_P (Keys, KeysUnderXvfb, ::testing::Values (
        KeyCase { "undo", XK_z, true, false, true },
        KeyCase { "redo", XK_y, true, false, true },
        KeyCase { "save", XK_s, true, false, false },
        KeyCase { "saveAs", XK_s, true, true, false },
        KeyCase { "open", XK_o, true, false, false },
        KeyCase { "newProject", XK_n, true, false, false },
        KeyCase { "quit", XK_q, true, false, false },
        KeyCase { "print", XK_p, true, false, false },
        KeyCase { "fullScreen", XK_F11, false, false, false }),
        [] (const auto& info) { return std::string (info.param.label); });
}
