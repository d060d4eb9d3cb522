#include "dsp/ETork.h"
#include "views/MultiFXChainElemtGUI.h"
#include "views/MultiFXEditorII.h"
#include "views/MultiFXGUI.h"
#include "MessagePump.h"

#include <gtest/gtest.h>

namespace
{
    TEST (ElementViews, TheDefaultEditorHasARowPerWritableParameter)
    {
        ETork e;
        MultiFXGUI gui (e, false);
        EXPECT_EQ (gui.getNumRows(), 8); // all but the read-only "reduction"
        EXPECT_FALSE (gui.isCompact());
    }

    TEST (ElementViews, TheContextEditorShowsSettingsWhileTheElementSaysSo)
    {
        ETork::Factory factory;
        auto made = factory.createTypedProduct (nullptr);
        auto editor = made->createEditor();
        auto* context = dynamic_cast<MultiFXEditorII*> (editor.get());
        ASSERT_NE (context, nullptr);
        EXPECT_NE (context->getPresetList(), nullptr); // the element's own presets
        EXPECT_FALSE (context->getSettingsPanel().isVisible());
        EXPECT_NE (dynamic_cast<MultiFXGUI*> (context->getElementEditor()), nullptr);

        context->getSettingsButton().triggerClick(); // delivered through the message queue
        EXPECT_TRUE (MessagePump::runUntil ([&] { return made->isSettingsVisible(); }));
        made->dispatchPendingMessages();
        EXPECT_TRUE (context->getSettingsPanel().isVisible());
        EXPECT_EQ (context->getSettingsPanel().getSectionNames(),
                   juce::StringArray ({ "realtime oversampling", "offline oversampling" }));
    }

    TEST (ElementViews, AContextEditorWhoseElementIsGoneDoesNothing)
    {
        ETork::Factory factory;
        auto made = factory.createTypedProduct (nullptr);
        auto editor = made->createEditor();
        auto* context = dynamic_cast<MultiFXEditorII*> (editor.get());
        ASSERT_NE (context, nullptr);
        ASSERT_NE (context->getPresetList(), nullptr);

        made.reset();
        EXPECT_EQ (context->getPresetList(), nullptr);
        context->getSettingsButton().triggerClick();
        MessagePump::run (50);
        context->changeListenerCallback (nullptr);
        EXPECT_FALSE (context->getSettingsPanel().isVisible());
        EXPECT_TRUE (context->getElementEditor()->isVisible());
    }

    TEST (ElementViews, TheListRowBelongsToItsElement)
    {
        ETork e;
        auto row = e.createComponent();
        auto* gui = dynamic_cast<MultiFXChainElemtGUI*> (row.get());
        ASSERT_NE (gui, nullptr);
        EXPECT_EQ (gui->getElement(), &e);
    }
}
