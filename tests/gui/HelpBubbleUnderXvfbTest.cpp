// The help bubble on a real desktop: it opens over the editor while Ctrl and Alt are held
// and leaves the keyboard focus where it was, in a window of the host.
#include "ScreenPointer.h"

#include "../MessagePump.h"
#include "../frame/FrameTestSupport.h"
#include "../frame/TemporaryDataFolders.h"

#include "model/DocTool.h"
#include "views/VEXOFrameGUI.h"

#include <gtest/gtest.h>

namespace
{
    TEST (HelpBubbleUnderXvfb, opensWithoutTakingTheKeyboardFocusFromTheHost)
    {
        TemporaryDataFolders folders;
        TemporaryDataFolders::write (folders.common(), "e-tork/help.txt", "#Threshold/Threshold\nlevel where clipping starts\n");
        VEXOFrame frame;
        new TestProduct (frame);   // the frame owns it; it reads the help above
        std::unique_ptr<VEXOFrameGUI> editor (dynamic_cast<VEXOFrameGUI*> (frame.createEditor()));
        ASSERT_NE (editor, nullptr);

        juce::Label control;
        control.setComponentID ("Threshold");
        control.setTooltip ("threshold");
        editor->addAndMakeVisible (control);
        control.setBounds (100, 100, 120, 40);
        editor->addToDesktop (0);
        editor->setTopLeftPosition (40, 300);
        editor->setVisible (true);

        // The host's own window, with the pointer resting on it, holds the focus.
        juce::TextEditor hostField;
        hostField.setSize (300, 40);
        hostField.addToDesktop (0);
        hostField.setTopLeftPosition (40, 40);
        hostField.setVisible (true);
        ScreenPointer pointer;
        ASSERT_TRUE (pointer.isConnected());
        ASSERT_TRUE (MessagePump::runUntil ([&]
        {
            pointer.moveTo (hostField.getScreenBounds().getCentre());
            if (! hostField.hasKeyboardFocus (true))
                hostField.grabKeyboardFocus();
            MessagePump::run (20);
            return hostField.hasKeyboardFocus (true) && editor->isShowing();
        }, 10000));

        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent move (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f },
                                     juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier),
                                     1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &control, &control, now, { 5.0f, 5.0f }, now, 0, false);
        editor->mouseMove (move);
        ASSERT_NE (editor->getHelpBubble(), nullptr);
        EXPECT_TRUE (editor->getHelpBubble()->isShowing());

        // A focus request for the bubble's window would have come back from the server now.
        MessagePump::syncWithDisplay();
        EXPECT_TRUE (hostField.hasKeyboardFocus (true));
        EXPECT_FALSE (editor->hasKeyboardFocus (true));

        editor->removeFromDesktop();
        hostField.removeFromDesktop();
        editor.reset();
        DocTool::getInstance()->loadHelp (folders.root());
    }
}
