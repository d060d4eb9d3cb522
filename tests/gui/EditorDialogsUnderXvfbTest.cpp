// Menus and choosers over the editor of a new user's instance (the default skin), with the
// real pointer: a click that closes a menu, or lands beside a chooser, closes what was open
// and changes nothing else, neither the control under it nor the one that opened the menu;
// a chooser that closes leaves no help line of the button that opened it.
#include "ScreenPointer.h"

#include "../MessagePump.h"
#include "../frame/ShippedInstance.h"

#include "frame/VEXOSkin.h"
#include "toolkit/ToolbarSlider.h"
#include "toolkit/VEXOSkinCompParameterSlider.h"
#include "views/MultiFxToolbar.h"
#include "views/PresetListGUI.h"
#include "views/SkinGUI.h"
#include "views/StatusBar.h"
#include "views/VEXOFrameGUI.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <functional>

namespace
{
    struct EditorOnScreen
    {
        EditorOnScreen()
        {
            editor.reset (dynamic_cast<VEXOFrameGUI*> (instance.plugin.processor->createEditorIfNeeded()));
            if (editor == nullptr)
                return;
            editor->addToDesktop (0);
            editor->setTopLeftPosition (20, 20);
            editor->setVisible (true);
        }

        ~EditorOnScreen()
        {
            if (editor != nullptr)
                instance.plugin.processor->editorBeingDeleted (editor.get());
            editor.reset();
        }

        bool isReady()
        {
            auto& skin = instance.plugin.product().getSkin();
            return editor != nullptr && dynamic_cast<SkinGUI*> (editor->getProductView()) != nullptr
                && MessagePump::runUntil ([&] { return editor->isShowing() && skin.getLoaderProgress() == 1.0; }, 20000);
        }

        /** The skin's control of the element's parameter `id`. */
        ParameterSlider* control (const char* id) const
        {
            auto* comp = dynamic_cast<VEXOSkinComp*> (instance.plugin.product().getSkin().findComp (id));
            for (auto* holder : dynamic_cast<SkinGUI&> (*editor->getProductView()).getCompControls())
                if (auto* s = dynamic_cast<VEXOSkinCompParameterSlider*> (holder->getControl()))
                    if (comp != nullptr && s->getParameter() == comp->getParameter())
                        return s;
            return nullptr;
        }

        MultiFxToolbar& toolbar() const { return dynamic_cast<MultiFxToolbar&> (*editor->getToolbar()); }
        ToolbarSlider& typeControl() const { return *toolbar().getToolbarSliders()[0]; }

        ShippedInstance instance;
        std::unique_ptr<VEXOFrameGUI> editor;
    };

    /** The first of the component and its descendants, depth first, that `is` accepts. */
    template <typename Test>
    juce::Component* findWithin (juce::Component& c, Test is)
    {
        if (is (c))
            return &c;
        for (auto* child : c.getChildren())
            if (auto* found = findWithin (*child, is))
                return found;
        return nullptr;
    }

    /** What is open on the screen over the editor: a menu or a chooser, or nothing. */
    juce::Component* openDialog()
    {
        auto* modal = juce::Component::getCurrentlyModalComponent();
        return modal != nullptr && modal->isShowing() ? modal : nullptr;
    }

    bool buttonsUp() { return ! juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown(); }

    /** Screen pixels kept between a dialog and the point clicked beside it. */
    constexpr int margin = 40;
    /** Pixels between two clicks that JUCE never takes for a double click. */
    constexpr int apart = 16;

    /** Presses and releases the left button; true once JUCE has taken in both (a press
        counts even where a dialog blocks it). */
    bool click (ScreenPointer& pointer)
    {
        auto& desktop = juce::Desktop::getInstance();
        const int presses = desktop.getMouseButtonClickCounter();
        pointer.press();
        if (! MessagePump::runUntil ([&] { return desktop.getMouseButtonClickCounter() > presses; }, 10000))
            return false;
        pointer.release();
        return MessagePump::runUntil (buttonsUp, 10000);
    }

    struct OpenCase
    {
        const char* name;
        std::function<juce::Component& (EditorOnScreen&)> opener;   // clicked to open it
        bool closesOnAClickBeside;                                    // a menu; a chooser stays
    };

    void PrintTo (const OpenCase& c, std::ostream* os) { *os << c.name; }

    struct DismissingClick : ::testing::TestWithParam<OpenCase> {};

    // The dialog opens, the pointer goes to "monitor" (outside the dialog) and clicks: the
    // dialog goes, "monitor" stays as it was. A click on "monitor" after that switches it,
    // so the click went where the check says.
    TEST_P (DismissingClick, changesNothingUnderThePointer)
    {
        EditorOnScreen screen;
        ASSERT_TRUE (screen.isReady());
        ScreenPointer pointer;
        ASSERT_TRUE (pointer.isConnected());
        auto* monitor = screen.control ("monitor");
        ASSERT_NE (monitor, nullptr);
        auto& monitorValue = *monitor->getParameter();
        const double before = monitorValue.getValue();

        auto& opener = GetParam().opener (screen);
        ASSERT_TRUE (pointer.pointAt (opener));
        ASSERT_TRUE (click (pointer));
        ASSERT_TRUE (MessagePump::runUntil ([] { return openDialog() != nullptr; }, 10000)) << "nothing opened";
        const juce::Component::SafePointer<juce::Component> dialog (openDialog());

        // Two points of "monitor" well away from the dialog, its frame and its shadow, and
        // from each other: JUCE counts a blocked press too, so a second click on the same
        // spot would be a double click.
        const auto around = dialog->getScreenBounds().expanded (margin);
        juce::Array<juce::Point<int>> spots;
        for (int y = 2; y < monitor->getHeight() - 2; y += 4)
            for (int x = 2; x < monitor->getWidth() - 2; x += 4)
                if (! around.contains (monitor->localPointToGlobal (juce::Point<int> (x, y)))
                    && (spots.isEmpty() || spots[0].getDistanceFrom ({ x, y }) >= apart))
                    spots.add ({ x, y });
        ASSERT_GE (spots.size(), 2) << "the dialog covers \"monitor\"";

        ASSERT_TRUE (pointer.pointAt (*monitor, spots[0]));
        ASSERT_TRUE (click (pointer));
        if (GetParam().closesOnAClickBeside)
        {
            EXPECT_TRUE (MessagePump::runUntil ([&] { return dialog == nullptr || ! dialog->isShowing(); }, 10000)) << "the menu stayed";
        }
        const double after = monitorValue.getValue();
        EXPECT_EQ (after, before) << "the click beside the dialog switched \"monitor\"";

        EXPECT_EQ (openDialog(), GetParam().closesOnAClickBeside ? nullptr : dialog.getComponent()) << "the click opened something";
        if (dialog != nullptr && dialog->isShowing())
            dialog->exitModalState (0);
        ASSERT_TRUE (MessagePump::runUntil ([&] { return dialog == nullptr; }, 10000)) << "the dialog's window stays";

        ASSERT_TRUE (pointer.pointAt (*monitor, spots[1]));
        ASSERT_TRUE (click (pointer));
        EXPECT_NE (monitorValue.getValue(), after) << "a click on \"monitor\" does not switch it: the check clicked elsewhere";
        EXPECT_TRUE (MessagePump::runUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 0; }, 10000))
            << "something stays modal and keeps the pointer and the keys from the editor";
    }

    INSTANTIATE_TEST_SUITE_P (DismissingClickUnderXvfb, DismissingClick, ::testing::Values (
        OpenCase { "typeMenu", [] (EditorOnScreen& s) -> juce::Component& { return s.typeControl(); }, true },
        OpenCase { "presetMenu", [] (EditorOnScreen& s) -> juce::Component& { return *s.toolbar().getPresetBar()->findChildWithID ("PresetBrowser"); }, true },
        OpenCase { "openPresetChooser", [] (EditorOnScreen& s) -> juce::Component& { return *s.toolbar().getPresetBar()->findChildWithID ("PresetLoad"); }, false }),
        [] (const auto& info) { return std::string (info.param.name); });

    // A click on the control that opened the menu closes it, and nothing opens it again.
    TEST (DismissingClickUnderXvfb, onTheTypeControlClosesItsMenuForGood)
    {
        EditorOnScreen screen;
        ASSERT_TRUE (screen.isReady());
        ScreenPointer pointer;
        ASSERT_TRUE (pointer.isConnected());
        auto& type = screen.typeControl();
        const double before = type.getParameter()->getValue();

        ASSERT_TRUE (pointer.pointAt (type));
        ASSERT_TRUE (click (pointer));
        ASSERT_TRUE (MessagePump::runUntil ([] { return openDialog() != nullptr; }, 10000));
        const juce::Component::SafePointer<juce::Component> menu (openDialog());

        ASSERT_TRUE (click (pointer));
        EXPECT_TRUE (MessagePump::runUntil ([&] { return menu == nullptr || ! menu->isShowing(); }, 10000));
        EXPECT_EQ (openDialog(), nullptr) << "the click that closed the menu opened it again";
        EXPECT_EQ (type.getParameter()->getValue(), before);
        if (auto* open = openDialog())
            open->exitModalState (0);
        EXPECT_TRUE (MessagePump::runUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 0; }, 10000))
            << "something stays modal and keeps the pointer and the keys from the editor";
    }

    // The pointer rests on "open preset" until the status bar explains it, opens the chooser
    // and cancels it with its button, outside the editor: what the bar said about "open
    // preset" no longer fits once the chooser has gone, with the pointer elsewhere.
    TEST (EditorDialogsUnderXvfb, aCancelledChooserLeavesNoHelpLineBehind)
    {
        if (juce::FileChooser::isPlatformDialogAvailable())
            GTEST_SKIP() << "zenity or kdialog is installed: JUCE's chooser is another program's here";
        EditorOnScreen screen;
        ASSERT_TRUE (screen.isReady());
        ScreenPointer pointer;
        ASSERT_TRUE (pointer.isConnected());
        auto& bar = *screen.editor->getStatusBar();
        auto& load = *screen.toolbar().getPresetBar()->findChildWithID ("PresetLoad");

        ASSERT_TRUE (pointer.pointAt (load));
        ASSERT_TRUE (MessagePump::runUntil ([&] { return bar.getHelpText().isNotEmpty(); }, 10000));
        ASSERT_TRUE (click (pointer));
        ASSERT_TRUE (MessagePump::runUntil ([] { return openDialog() != nullptr; }, 10000)) << "no chooser opened";
        const juce::Component::SafePointer<juce::Component> chooser (openDialog());
        auto* cancel = dynamic_cast<juce::Button*> (findWithin (*chooser, [] (juce::Component& c)
        {
            auto* b = dynamic_cast<juce::Button*> (&c);
            return b != nullptr && b->getButtonText() == "Cancel";
        }));
        ASSERT_NE (cancel, nullptr);
        ASSERT_FALSE (screen.editor->getScreenBounds().contains (cancel->getScreenBounds().getCentre()))
            << "the chooser's Cancel lies over the editor";

        ASSERT_TRUE (pointer.pointAt (*cancel));
        ASSERT_TRUE (click (pointer));
        ASSERT_TRUE (MessagePump::runUntil ([&] { return chooser == nullptr; }, 10000)) << "the chooser stays";
        EXPECT_TRUE (MessagePump::runUntil ([&] { return bar.getHelpText().isEmpty(); }, 5000))
            << "the status bar still reads \"" << bar.getHelpText() << "\"";
    }
}
