// The editor's file chooser (JUCE's own, without zenity or kdialog) with the real keyboard:
// its file-name field takes the keys as soon as the chooser shows, wherever the pointer is.
#include "ScreenPointer.h"

#include "../MessagePump.h"

#include "model/AsyncFileChooser.h"
#include "toolkit/TarnyLook.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

namespace
{
    /** The chooser's file-name field: the text field of its file browser. */
    juce::TextEditor* nameField (juce::Component& chooser)
    {
        if (auto* browser = dynamic_cast<juce::FileBrowserComponent*> (&chooser))
        {
            for (auto* child : browser->getChildren())
                if (auto* field = dynamic_cast<juce::TextEditor*> (child))
                    return field;
            return nullptr;
        }
        for (auto* child : chooser.getChildren())
            if (auto* field = nameField (*child))
                return field;
        return nullptr;
    }

    struct FocusCase
    {
        const char* name;
        bool forSaving;
        bool pointerOverChooser;   // twm gives the X focus to the window under the pointer
        unsigned long closingKey;  // Return saves under the name typed, Escape cancels
    };

    void PrintTo (const FocusCase& c, std::ostream* os) { *os << c.name; }

    struct ChooserFocus : ::testing::TestWithParam<FocusCase> {};

    // Typed at once: the letters, then Home, End and BackSpace, edit the name in the field;
    // Return then answers with that name, Escape cancels.
    TEST_P (ChooserFocus, theNameFieldTakesTheKeysOnceItShows)
    {
        if (juce::FileChooser::isPlatformDialogAvailable())
            GTEST_SKIP() << "zenity or kdialog is installed: JUCE's chooser is another program's here";
        juce::LookAndFeel::setDefaultLookAndFeel (TarnyLook::getInstance());
        ScreenPointer pointer;
        ASSERT_TRUE (pointer.isConnected());
        pointer.moveTo ({ 2, 2 });
        MessagePump::syncWithDisplay();

        const juce::TemporaryFile temporary;
        const auto folder = temporary.getFile();
        ASSERT_TRUE (folder.createDirectory());
        const juce::ScopeGuard removeFolder { [&] { folder.deleteRecursively(); } };
        bool answered = false;
        juce::File chosen;
        const auto onChosen = [&] (const juce::File& file) { answered = true; chosen = file; };
        if (GetParam().forSaving)
            AsyncFileChooser::chooseFileToSave ("save preset", folder, "*.xml", true, onChosen);
        else
            AsyncFileChooser::chooseFileToOpen ("open preset", folder, {}, onChosen);

        const juce::Component::SafePointer<juce::Component> chooser (juce::Component::getCurrentlyModalComponent());
        ASSERT_NE (chooser, nullptr);
        auto* field = nameField (*chooser);
        ASSERT_NE (field, nullptr);
        ASSERT_TRUE (MessagePump::runUntil ([&] { return chooser->isShowing(); }, 10000));
        if (GetParam().pointerOverChooser)
            pointer.moveTo (chooser->getScreenBounds().getCentre());

        EXPECT_TRUE (MessagePump::runUntil ([&] { return field->hasKeyboardFocus (false); }, 5000))
            << "the name field never takes the keyboard";
        field->setText ({}, false);
        for (auto key : { XK_a, XK_b, XK_c, XK_Home, XK_End, XK_BackSpace })
            pointer.typeKey (key);
        EXPECT_TRUE (MessagePump::runUntil ([&] { return field->getText() == "ab"; }, 5000))
            << "the field reads \"" << field->getText() << "\"";

        pointer.typeKey (GetParam().closingKey);
        EXPECT_TRUE (MessagePump::runUntil ([&] { return answered; }, 5000)) << "the key left the chooser open";
        EXPECT_EQ (chosen, GetParam().closingKey == XK_Return ? folder.getChildFile ("ab") : juce::File());
        if (chooser != nullptr)
            chooser->exitModalState (0);
        ASSERT_TRUE (MessagePump::runUntil ([&] { return answered; }, 10000));
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    INSTANTIATE_TEST_SUITE_P (ChooserFocusUnderXvfb, ChooserFocus, ::testing::Values (
        FocusCase { "savePointerAway", true, false, XK_Return },
        FocusCase { "savePointerOverIt", true, true, XK_Escape },
        FocusCase { "openPointerAway", false, false, XK_Escape },
        FocusCase { "openPointerOverIt", false, true, XK_Escape }),
        [] (const auto& info) { return std::string (info.param.name); });
}
