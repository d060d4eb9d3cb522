// The editor's questions and messages in JUCE's own alert box, in the editor's look (an alert
// box needs a display): each says its sentence once, and takes the keys once it shows. The
// plug-in's windows are drawn anew as its dialogs close.
#include "ScreenPointer.h"

#include "../MessagePump.h"
#include "../toolkit/PaintSupport.h"

#include "model/AsyncFileChooser.h"
#include "model/OkCancelBox.h"
#include "toolkit/TarnyLook.h"
#include "views/MiniHistoryGUI.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>
#include "PluginLoopWindow.h"

#include <atomic>

namespace
{
    TEST (AlertUnderXvfb, theClearHistoryQuestionShowsItsSentenceOnce)
    {
        juce::LookAndFeel::setDefaultLookAndFeel (TarnyLook::getInstance());
        juce::AlertWindow box ("clear history", MiniHistoryGUI::clearQuestion, juce::MessageBoxIconType::InfoIcon);
        box.addButton ("OK", 1);
        box.addButton ("Cancel", 0);

        // JUCE keeps a copy of the message in a label for screen readers.
        juce::Label* copy = nullptr;
        for (auto* child : box.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->getText().contains ("proceed?"))
                copy = label;
        ASSERT_NE (copy, nullptr);
        ASSERT_FALSE (copy->getBounds().isEmpty());

        const auto withCopy = box.createComponentSnapshot (box.getLocalBounds());
        copy->setVisible (false);
        const auto withoutCopy = box.createComponentSnapshot (box.getLocalBounds());
        copy->setVisible (true);

        int differing = 0;
        for (int y = 0; y < withCopy.getHeight(); ++y)
            for (int x = 0; x < withCopy.getWidth(); ++x)
                differing += withCopy.getPixelAt (x, y) != withoutCopy.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (differing, 0) << "the screen readers' copy of the sentence shows on the box";
        EXPECT_FALSE (paint::inkBounds (withoutCopy, TarnyLook::darkColour, 8).isEmpty()) << "the box shows no text";
    }

    // A failure is told in a box with an OK button; the pointer lies on no window of the
    // plug-in's (twm gives the keys to the window under the pointer, here none): Return and
    // Escape close the box as its button would. Whether JUCE's own request for the focus
    // comes in time depends on how soon twm shows the box: each of ten boxes must take the key.
    struct KeyCase
    {
        const char* name;
        unsigned long keySym;
    };

    struct MessageBoxKeys : ::testing::TestWithParam<KeyCase> {};

    TEST_P (MessageBoxKeys, closeTheBoxWhereverThePointerIs)
    {
        juce::LookAndFeel::setDefaultLookAndFeel (TarnyLook::getInstance());
        ScreenPointer pointer;
        ASSERT_TRUE (pointer.isConnected());
        pointer.moveTo ({ 2, 2 });
        MessagePump::syncWithDisplay();

        for (int round = 0; round < 10; ++round)
        {
            SCOPED_TRACE (round);
            OkCancelBox::tell (juce::MessageBoxIconType::WarningIcon, "open preset",
                               "\"notes.xml\" holds no e-tork preset. nothing was changed.", nullptr);
            const juce::Component::SafePointer<juce::Component> shown (juce::Component::getCurrentlyModalComponent());
            ASSERT_NE (shown, nullptr);
            const bool focused = MessagePump::runUntil ([&] { return shown->isShowing() && shown->hasKeyboardFocus (true); }, 5000);
            EXPECT_TRUE (focused) << "the box never takes the keyboard";

            if (focused)
            {
                pointer.typeKey (GetParam().keySym);
                EXPECT_TRUE (MessagePump::runUntil ([&] { return shown == nullptr; }, 5000)) << "the key left the box open";
            }
            if (shown != nullptr)
                shown->exitModalState (0);
            ASSERT_TRUE (MessagePump::runUntil ([&] { return shown == nullptr; }, 5000));
        }
    }

    INSTANTIATE_TEST_SUITE_P (AlertUnderXvfb, MessageBoxKeys,
                              ::testing::Values (KeyCase { "Return", XK_Return }, KeyCase { "Escape", XK_Escape }),
                              [] (const auto& info) { return std::string (info.param.name); });

    // Without a compositor, what a closed dialog covered is drawn through expose events, which
    // JUCE reads into Xlib's queue as it waits for the server to destroy the dialog's window:
    // the plug-in's message thread (its loop as the wrappers run it) must hand them to the
    // editor beneath before it sleeps.
    TEST (AlertUnderXvfb, aClosingChooserHasThePluginsWindowsDrawnAnew)
    {
        if (juce::FileChooser::isPlatformDialogAvailable())
            GTEST_SKIP() << "zenity or kdialog is installed: JUCE's chooser is another program's here";
        juce::LookAndFeel::setDefaultLookAndFeel (TarnyLook::getInstance());
        PluginLoopWindow editor;
        ASSERT_TRUE (editor.isRunning());
        juce::Component::SafePointer<juce::Component> chooser;
        const juce::ScopeGuard closeChooser { [&]
        {
            PluginMessageThread::call ([&]
            {
                if (chooser != nullptr)
                    chooser->exitModalState (0);
            });
        } };

        // As large as the screen, so that the chooser lies over it wherever it opens.
        ScreenArea screen;
        ASSERT_TRUE (PluginMessageThread::call ([&]
        {
            const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
            screen = { 0, 0, area.getWidth(), area.getHeight() };
        }));
        ASSERT_TRUE (editor.open (screen)) << "the editor was not drawn";

        std::atomic<bool> answered { false };
        ASSERT_TRUE (PluginMessageThread::call ([&]
        {
            AsyncFileChooser::chooseFileToOpen ("open preset", juce::File::getSpecialLocation (juce::File::tempDirectory), {},
                                                [&] (const juce::File&) { answered = true; });
            chooser = juce::Component::getCurrentlyModalComponent();
        }));
        ASSERT_NE (chooser.getComponent(), nullptr);
        ASSERT_TRUE (PluginMessageThread::waitUntil ([&] { return ! editor.drawnWhole(); }, 10000)) << "the chooser did not show";

        ASSERT_TRUE (PluginMessageThread::call ([&] { chooser->exitModalState (0); }));
        ASSERT_TRUE (PluginMessageThread::waitUntil ([&] { return answered.load(); }, 10000));
        EXPECT_TRUE (PluginMessageThread::waitUntil ([&] { return editor.drawnWhole(); }))
            << editor.pixelsNotDrawn() << " pixels of the editor still show the chooser";
    }
}
