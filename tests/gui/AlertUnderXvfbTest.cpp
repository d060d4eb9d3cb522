// The editor's questions in JUCE's own alert box, in the editor's look (an alert box needs
// a display): each says its sentence once.
#include "../toolkit/PaintSupport.h"

#include "toolkit/TarnyLook.h"
#include "views/MiniHistoryGUI.h"

#include <gtest/gtest.h>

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
}
