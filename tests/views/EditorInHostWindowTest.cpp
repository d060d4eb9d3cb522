// The skinned editor in a host's window: the "scale" row and "reset ui size" change the
// skin's scale, and the editor asks the host for the new size. Hosts that grow their window
// when asked but keep it when asked to shrink (jalv, Ardour) give the editor their window's
// size back; the skin stays at the scale chosen. A size the host gives later (the user drags
// the window's border) scales the skin to fit it, and so does a window smaller than the
// size asked, from a host that does not grow it. Dragging the "scale" row changes nothing
// until the button is let go, whenever the host answers.
#include "../MessagePump.h"
#include "../ScopedScreen.h"
#include "../frame/PluginFixture.h"
#include "../toolkit/PaintSupport.h"
#include "FindComponent.h"

#include "frame/SkinScaleRow.h"
#include "frame/VEXOSkin.h"
#include "views/FrameToolbar.h"
#include "views/SkinGUI.h"
#include "views/StatusBar.h"
#include "views/VEXOFrameGUI.h"
#include "toolkit/TarnyLook.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace
{
    enum class Host
    {
        grants,             // gives the window the size asked for (Ardour 7.3's VST3 windows)
        neverShrinks,       // grows its window when asked, keeps it when asked to shrink (jalv;
                            // Ardour 7.3's LV2 windows, mostly)
        keepsThenGivesAsked,// as neverShrinks, then sizes the editor's window to what it asked,
                            // inside its larger one (Ardour 7.3's LV2 windows, at times)
        neverGrows,         // keeps its window, whatever size is asked
        grantsThenReopens,  // gives the size asked; asked to go from a window larger than the one
                            // it opened with to one smaller, it then gives the window it opened
                            // with again (Ardour 7.3's VST3 windows)
        answersLate         // gives the size asked, but only once the editor has asked for the
                            // next one, or the user has gone quiet (Ardour 7.3 while the pointer
                            // moves)
    };

    /** A host's window with a plug-in wrapper in it, as JUCE's LV2 and VST3 wrappers sit:
        the editor at (0, 0) of a component that has the window's size. An editor that
        changes its size makes the wrapper take that size at once and ask the host, which
        answers from its own loop as the case says, setting the wrapper to the window it
        gives and the editor to the wrapper's size, as the wrappers do for a size from the
        host. */
    struct HostWindow : juce::Component, juce::ComponentListener, juce::AsyncUpdater
    {
        HostWindow (juce::Component& e, Host h) : editor (e), host (h)
        {
            window = opening = { editor.getWidth(), editor.getHeight() };
            setSize (editor.getWidth(), editor.getHeight());
            addAndMakeVisible (editor);
            editor.addComponentListener (this);
        }

        ~HostWindow() override
        {
            cancelPendingUpdate();
            editor.removeComponentListener (this);
            removeChildComponent (&editor);
        }

        void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
        {
            if (wasResized && ! giving)
            {
                asked = { editor.getWidth(), editor.getHeight() };
                const juce::ScopedValueSetter<bool> mirroring (giving, true);
                setSize (asked.x, asked.y);
                if (host == Host::answersLate)
                {
                    answerHeld();
                    held = asked;
                    return;
                }
                const auto below = [] (juce::Point<int> a, juce::Point<int> b) { return a.x < b.x && a.y < b.y; };
                reopens = host == Host::grantsThenReopens && below (opening, window) && below (asked, opening);
                answers = host == Host::keepsThenGivesAsked || reopens ? 2 : 1;
                triggerAsyncUpdate();
            }
        }

        /** The late host answers the request it holds, as it does once the next one comes. */
        void answerHeld()
        {
            if (held.has_value())
            {
                late.push_back (*held);
                held.reset();
                triggerAsyncUpdate();
            }
        }

        void handleAsyncUpdate() override
        {
            if (host == Host::answersLate)
            {
                for (const auto size : std::exchange (late, {}))
                {
                    window = size;
                    give (size.x, size.y);
                }
                return;
            }
            if (host == Host::neverGrows)
            {
                give (window.x, window.y);
                return;
            }

            const bool last = --answers == 0;
            if (host == Host::grantsThenReopens)
            {
                window = last && reopens ? opening : asked;
                give (window.x, window.y);
            }
            else if (host == Host::grants || (host == Host::keepsThenGivesAsked && last))
            {
                if (host == Host::grants)
                    window = asked;
                give (asked.x, asked.y);
            }
            else
            {
                window = { juce::jmax (window.x, asked.x), juce::jmax (window.y, asked.y) };
                give (window.x, window.y);
            }
            if (! last)
                triggerAsyncUpdate();
        }

        /** The wrapper gets this size (the host's answer, or the user's drag of its border). */
        void give (int width, int height)
        {
            const juce::ScopedValueSetter<bool> fromHost (giving, true);
            setSize (width, height);
            if (throughConstrainer)
                dynamic_cast<juce::AudioProcessorEditor&> (editor).setBoundsConstrained (getLocalBounds());
            else
                editor.setBounds (getLocalBounds());
        }

        /** The user drags the host window's border. */
        void drag (int width, int height)
        {
            window = { width, height };
            give (width, height);
        }

        bool isAnswerPending() const { return isUpdatePending() || held.has_value(); }

        juce::Component& editor;
        const Host host;
        juce::Point<int> asked, window, opening;
        int answers = 0;
        bool reopens = false;   // the size asked, then the window it opened with
        bool giving = false;
        bool throughConstrainer = false;   // as JUCE's LV2 wrapper sizes the editor, not as its VST3 one
        std::optional<juce::Point<int>> held;       // the late host's unanswered request
        std::vector<juce::Point<int>> late;         // what it answers next
    };

    const char* nameOf (Host h)
    {
        switch (h)
        {
            case Host::grants:              return "grants";
            case Host::neverShrinks:        return "neverShrinks";
            case Host::keepsThenGivesAsked: return "keepsThenGivesAsked";
            case Host::neverGrows:          return "neverGrows";
            case Host::answersLate:         return "answersLate";
            case Host::grantsThenReopens:   return "grantsThenReopens";
        }
        return "";
    }

    void PrintTo (Host h, std::ostream* os) { *os << nameOf (h); }

    struct EditorInHostWindow : ::testing::TestWithParam<Host>
    {
        EditorInHostWindow()
        {
            editor.reset (dynamic_cast<VEXOFrameGUI*> (plugin.processor->createEditorIfNeeded()));
            page = editor != nullptr ? dynamic_cast<SkinGUI*> (editor->getProductView()) : nullptr;
            window = std::make_unique<HostWindow> (*editor, GetParam());
            rows.addArray (skin().getPropertyComponents());
            settle();
        }

        ~EditorInHostWindow() override
        {
            rows.clear();
            window.reset();
            plugin.processor->editorBeingDeleted (editor.get());
            editor.reset();
        }

        Skin& skin() const { return plugin.product().getSkin(); }

        /** Delivers what is waiting, the host's answers included, but for the one the late
            host holds until the editor asks again: the user goes on meanwhile. */
        void pump()
        {
            ASSERT_TRUE (MessagePump::runUntil ([this] { return ! window->isUpdatePending(); }));
            for (int i = 0; i < 1000 && MessagePump::dispatchNext(); ++i) {}
        }

        /** Until the host has answered and nothing else is waiting. */
        void settle()
        {
            for (int round = 0; round < 20 && (round == 0 || window->isAnswerPending()); ++round)
            {
                window->answerHeld();
                pump();
            }
            ASSERT_FALSE (window->isAnswerPending());
        }

        void chooseScale (double scale)
        {
            auto* row = dynamic_cast<SkinScaleRow*> (rows[0]);
            ASSERT_NE (row, nullptr);
            row->getSlider().setValue (scale);
            settle();
        }

        void resetSize()
        {
            auto* row = dynamic_cast<juce::ButtonPropertyComponent*> (rows[1]);
            ASSERT_NE (row, nullptr);
            row->buttonClicked();
            settle();
        }

        /** The skin shows at `scale`: the page has the skin's size at it, with the bars. */
        void expectShownAt (double scale)
        {
            EXPECT_NEAR (skin().getScale(), scale, 1e-9);
            const juce::Rectangle<int> atScale (page->getX(), page->getY(), (int) (skin().getWidth() * scale),
                                                (int) (skin().getHeight() * scale));
            EXPECT_EQ (page->getBounds(), atScale);
            // A bar drawn larger reaches a fraction of a pixel further.
            EXPECT_NEAR (editor->getToolbar()->getBoundsInParent().getRight(), atScale.getRight(), 1);
            EXPECT_TRUE (editor->getLocalBounds().contains (atScale)) << editor->getBounds().toString();
        }

        const ScopedScreen screen { 1280, 800 };
        TemporaryDataFolders folders;
        ScopedShippedDataFolder shipped { juce::File (ETORK_SHIPPED_DATA_DIR) };
        PluginInstance plugin { false };
        std::unique_ptr<VEXOFrameGUI> editor;
        SkinGUI* page = nullptr;
        std::unique_ptr<HostWindow> window;
        juce::OwnedArray<juce::PropertyComponent> rows;
    };
}

TEST_P (EditorInHostWindow, theScaleRowAndResetTakeEffectBothWays)
{
    ASSERT_NE (page, nullptr);
    const double opened = skin().getScale();
    expectShownAt (opened);

    chooseScale (opened * 1.3);
    expectShownAt (opened * 1.3);
    EXPECT_EQ (window->getBounds(), editor->getBounds()) << "asked to grow, every host grows";

    resetSize();
    expectShownAt (opened);

    chooseScale (opened * 0.7);
    expectShownAt (opened * 0.7);

    chooseScale (opened * 0.9);
    expectShownAt (opened * 0.9);

    EXPECT_EQ (editor->getBounds(), window->getLocalBounds()) << "the editor has the wrapper's size";
    if (GetParam() == Host::grants || GetParam() == Host::answersLate || GetParam() == Host::grantsThenReopens)
        EXPECT_EQ (window->window.x, page->getWidth());
    else
        EXPECT_GT (window->window.x, page->getWidth()) << "the host kept its window";
}

TEST_P (EditorInHostWindow, theHostsWindowGivenAnotherSizeScalesTheSkinToFit)
{
    ASSERT_NE (page, nullptr);
    const double opened = skin().getScale();
    chooseScale (opened * 1.3);
    chooseScale (opened * 0.7);

    // The user drags the window's border: larger, then smaller.
    for (const auto& size : { juce::Point<int> (1200, 560), juce::Point<int> (1000, 470) })
    {
        window->drag (size.x, size.y);
        settle();
        const auto fit = skin().getScaleToFit (page->getBounds());
        EXPECT_GT (skin().getScale(), opened * 0.7);
        EXPECT_NEAR (skin().getScale(), fit, 0.01);
        EXPECT_GE (page->getWidth(), (int) (skin().getWidth() * skin().getScale()));
        EXPECT_GE (page->getWidth(), size.x - 2) << "the skin fills the window's width";
    }
}

INSTANTIATE_TEST_SUITE_P (Hosts, EditorInHostWindow,
                          ::testing::Values (Host::grants, Host::neverShrinks, Host::keepsThenGivesAsked, Host::answersLate,
                                             Host::grantsThenReopens),
                          [] (const auto& info) { return std::string (nameOf (info.param)); });

// At a small scale the settings panel scrolls, and the user scrolls down to the "scale" row:
// a new scale keeps the panel where it was scrolled to, the row in view.
using SettingsInHostWindow = EditorInHostWindow;

TEST_P (SettingsInHostWindow, keepTheirScrollPositionAcrossAScaleChange)
{
    ASSERT_NE (page, nullptr);
    chooseScale (0.25);
    auto& gear = dynamic_cast<FrameToolbar&> (*editor->getToolbar()).getSettingsButton();
    gear.triggerClick();
    ASSERT_TRUE (MessagePump::runUntil ([this] { return plugin.frame().getOverlay() != nullptr; }));
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);
    settle();
    auto* panel = dynamic_cast<juce::PropertyPanel*> (plugin.frame().getOverlay());
    ASSERT_NE (panel, nullptr);
    auto* row = dynamic_cast<SkinScaleRow*> (findComponentWithID (*panel, "SkinScale"));
    ASSERT_NE (row, nullptr);
    auto& view = panel->getViewport();
    const auto rowInContent = [&] { return view.getViewedComponent()->getLocalArea (row, row->getLocalBounds()); };
    ASSERT_GT (view.getViewedComponent()->getHeight(), view.getViewHeight()) << "the panel scrolls";

    for (const double scale : { 0.3, 0.22 })
    {
        SCOPED_TRACE (scale);
        view.setViewPosition (0, rowInContent().getY());
        const auto scrolled = view.getViewPosition();
        ASSERT_GT (scrolled.y, 0);
        row->getSlider().setValue (scale);
        settle();
        EXPECT_NEAR (skin().getScale(), scale, 1e-9);
        // Where the panel is taller now, as far down as it goes.
        const int lowest = view.getViewedComponent()->getHeight() - view.getViewHeight();
        EXPECT_EQ (view.getViewPositionY(), juce::jmin (scrolled.y, lowest));
        EXPECT_TRUE (view.getViewArea().contains (rowInContent())) << "the row is out of view";
    }
}

INSTANTIATE_TEST_SUITE_P (Hosts, SettingsInHostWindow, ::testing::Values (Host::grants, Host::neverShrinks),
                          [] (const auto& info) { return std::string (nameOf (info.param)); });

// JUCE's LV2 wrapper sizes the editor to each window the host gives through the editor's
// limits. Shrunk from the largest scale to the smallest, in a host that keeps its window
// (Ardour's LV2 windows, jalv), the editor still fills the window: the bars at that width
// are taller for the skin's width than at the largest, and the proportions the border keeps
// would leave a strip of the window to the wrapper, which paints it black.
using EditorInLv2Window = EditorInHostWindow;

TEST_P (EditorInLv2Window, fillsTheWindowTheHostKeeps)
{
    ASSERT_NE (page, nullptr);
    window->throughConstrainer = true;
    const double opened = skin().getScale();
    chooseScale (skin().getLargestScale());
    const auto large = window->getLocalBounds();
    const auto fills = [&]
    {
        ASSERT_EQ (window->getLocalBounds(), large) << "the host kept its window";
        EXPECT_EQ (editor->getBounds(), large) << "the editor fills the window";
        const auto painted = window->createComponentSnapshot (large, true, 1.0f);
        for (const auto& at : { juce::Point<int> (large.getWidth() - 30, large.getHeight() / 2),
                                juce::Point<int> (large.getWidth() / 2, large.getHeight() - 30) })
            EXPECT_TRUE (paint::near (painted.getPixelAt (at.x, at.y), TarnyLook::darkColour, 2)) << "at " << at.toString() << " of " << large.toString();
    };

    chooseScale (Skin::minScale);
    expectShownAt (Skin::minScale);
    fills();

    // "reset ui size" from the largest scale: the skin's own size, in the window kept.
    chooseScale (skin().getLargestScale());
    resetSize();
    expectShownAt (opened);
    fills();
}

INSTANTIATE_TEST_SUITE_P (Hosts, EditorInLv2Window, ::testing::Values (Host::neverShrinks),
                          [] (const auto& info) { return std::string (nameOf (info.param)); });

// Whatever window the host gives, the editor's bars and the skin lie inside it.
using LayoutInHostWindow = EditorInHostWindow;

TEST_P (LayoutInHostWindow, theSkinAndTheBarsLieInsideTheWindowTheHostGives)
{
    ASSERT_NE (page, nullptr);
    const double opened = skin().getScale();
    const auto laidOutInside = [this] (const char* after)
    {
        SCOPED_TRACE (after);
        EXPECT_EQ (editor->getBounds(), window->getLocalBounds()) << "the editor has the wrapper's size";
        // A bar drawn larger reaches a fraction of a pixel further.
        const auto inside = editor->getLocalBounds().withTrimmedRight (-1);
        for (auto* c : { editor->getToolbar(), (juce::Component*) page, (juce::Component*) editor->getStatusBar() })
            EXPECT_TRUE (inside.contains (c->getBoundsInParent()))
                << c->getBoundsInParent().toString() << " in " << editor->getBounds().toString();
        EXPECT_EQ (editor->getStatusBar()->getBoundsInParent().getY(), page->getBottom()) << "the bar right below the skin";
        EXPECT_GE (page->getWidth(), (int) (skin().getWidth() * skin().getScale())) << "the whole skin shows";
        EXPECT_GE (page->getHeight(), (int) (skin().getHeight() * skin().getScale()));
    };

    const auto larger = [&] (const char* after)
    {
        chooseScale (opened * 1.3);
        laidOutInside (after);
        if (GetParam() == Host::neverGrows)
        {
            EXPECT_LE (skin().getScale(), opened + 0.01) << "the skin fits the window the host kept";
            EXPECT_GE (page->getWidth(), window->getWidth() - 2) << "and fills it";
        }
        else
        {
            expectShownAt (opened * 1.3);
        }
    };

    larger ("larger");
    resetSize();
    laidOutInside ("reset");
    // The page grows back to the whole window a host kept: the editor already has the size
    // it asks for, and the bars still follow the page.
    larger ("larger again");
    chooseScale (opened * 0.7);
    laidOutInside ("smaller");
    EXPECT_NEAR (skin().getScale(), opened * 0.7, 1e-9);
}

INSTANTIATE_TEST_SUITE_P (Hosts, LayoutInHostWindow,
                          ::testing::Values (Host::grants, Host::neverShrinks, Host::keepsThenGivesAsked,
                                             Host::neverGrows, Host::answersLate, Host::grantsThenReopens),
                          [] (const auto& info) { return std::string (nameOf (info.param)); });

// The settings panel's "scale" row dragged with a pointer that moves 20 pixels at a time,
// the host answering between the steps: the row's value follows the pointer's travel, and
// the editor asks for its new size once the button is let go. Up, then down past where it
// opened; the skin shows at the value let go at, whatever window the host gives it then.
using ScaleRowInHostWindow = EditorInHostWindow;

TEST_P (ScaleRowInHostWindow, theValueFollowsThePointersTravelAndTheEditorResizesOnceLetGo)
{
    ASSERT_NE (page, nullptr);
    auto& gear = dynamic_cast<FrameToolbar&> (*editor->getToolbar()).getSettingsButton();
    gear.triggerClick();
    ASSERT_TRUE (MessagePump::runUntil ([this] { return plugin.frame().getOverlay() != nullptr; }));
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);
    settle();
    auto* row = dynamic_cast<SkinScaleRow*> (findComponentWithID (*editor, "SkinScale"));
    ASSERT_NE (row, nullptr);
    auto& slider = row->getSlider();
    ASSERT_TRUE (editor->getLocalBounds().contains (editor->getLocalArea (&slider, slider.getLocalBounds())));
    const double perPixel = (slider.getMaximum() - slider.getMinimum()) / slider.getMouseDragSensitivity();

    // Where the pointer is on the screen (the host window's coordinates), as the slider
    // sees it now: JUCE's events are relative to the component under the pointer.
    const auto event = [&slider] (juce::Point<float> on, juce::Point<float> pressedOn)
    {
        const auto origin = slider.getScreenPosition().toFloat();
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), on - origin,
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &slider, &slider, now, pressedOn - origin, now - juce::RelativeTime::seconds (1.0),
                                 1, on != pressedOn);
    };

    for (const int steps : { 5, -7 })
    {
        const int direction = steps > 0 ? 1 : -1;
        SCOPED_TRACE (direction > 0 ? "up" : "down");
        const double atPress = slider.getValue();
        const auto editorAtPress = editor->getBounds();
        const auto press = slider.getScreenBounds().getCentre().toFloat();
        slider.mouseDown (event (press, press));
        double expected = atPress;
        for (int step = 1; step <= std::abs (steps); ++step)
        {
            const auto on = press.translated ((float) (20 * step * direction), 0.0f);
            slider.mouseDrag (event (on, press));
            pump();
            expected = juce::jlimit (slider.getMinimum(), slider.getMaximum(), atPress + 20 * step * direction * perPixel);
            EXPECT_NEAR (slider.getValue(), expected, 1e-9) << "after " << 20 * step << " px";
            EXPECT_EQ (editor->getBounds(), editorAtPress) << "the window keeps its size while the button is held";
        }
        ASSERT_NE (expected, atPress);
        slider.mouseUp (event (press.translated ((float) (20 * steps), 0.0f), press));
        settle();
        expectShownAt (expected);
        EXPECT_NEAR (slider.getValue(), expected, 1e-9) << "the row keeps the value it was let go at";
    }
}

INSTANTIATE_TEST_SUITE_P (Hosts, ScaleRowInHostWindow,
                          ::testing::Values (Host::grants, Host::neverShrinks, Host::keepsThenGivesAsked, Host::answersLate,
                                             Host::grantsThenReopens),
                          [] (const auto& info) { return std::string (nameOf (info.param)); });

// The user drags the editor's own border from the smallest scale to one larger than the editor
// opened at, in steps as a pointer's moves come, more of them than the editor notes windows
// of its host; then back in a little; then chooses the smallest scale again. The skin follows
// the border both ways, also where the host keeps its window when the border shrinks the
// editor (jalv: the window comes back, and the skin stays at the size dragged to in it), and
// the scale chosen after is shown: Ardour's VST3 windows give the size asked and then the
// window they opened with.
struct BorderDragInHostWindow : EditorInHostWindow
{
    /** Drags the editor's border from its bottom right corner by `step` pixels, `steps`
        times, as JUCE delivers it: to the border, and the press to the editor too, which
        listens to its children. */
    void dragBorder (juce::Point<float> step, int steps)
    {
        // Its handlers are protected in the border's class, public in the component's.
        juce::Component& resizer = editor->getResizer();
        const auto press = juce::Point<float> ((float) resizer.getWidth() - 2.0f, (float) resizer.getHeight() - 2.0f);
        const auto event = [&resizer, press] (juce::Point<float> at)
        {
            const auto now = juce::Time::getCurrentTime();
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                                     juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                     &resizer, &resizer, now, press, now - juce::RelativeTime::seconds (1.0), 1, at != press);
        };
        resizer.mouseDown (event (press));
        editor->mouseDown (event (press));
        for (int i = 1; i <= steps; ++i)
        {
            resizer.mouseDrag (event (press + step * (float) i));
            pump();
        }
        resizer.mouseUp (event (press + step * (float) steps));
        settle();
    }
};

TEST_P (BorderDragInHostWindow, isFollowedBothWaysAndLeavesALaterChosenScaleShown)
{
    ASSERT_NE (page, nullptr);
    // As JUCE's LV2 wrapper gives its host's windows, for the hosts of LV2 editors.
    window->throughConstrainer = GetParam() == Host::neverShrinks || GetParam() == Host::keepsThenGivesAsked;
    const auto opened = window->getLocalBounds();
    chooseScale (Skin::minScale);
    expectShownAt (Skin::minScale);

    dragBorder ({ 7.0f, 3.0f }, 100);
    ASSERT_GT (editor->getWidth(), opened.getWidth()) << "the border took the editor past the size it opened at";
    const double dragged = skin().getScale();
    expectShownAt (dragged);
    EXPECT_GE (page->getWidth(), window->getWidth() - 2) << "the skin fills the window the border gave";

    dragBorder ({ -5.0f, -2.0f }, 30);
    EXPECT_LT (skin().getScale(), dragged - 0.05) << "the skin follows the border in";
    expectShownAt (skin().getScale());
    EXPECT_EQ (editor->getBounds(), window->getLocalBounds()) << "the editor fills the host's window";

    chooseScale (Skin::minScale);
    expectShownAt (Skin::minScale);
    EXPECT_EQ (editor->getBounds(), window->getLocalBounds()) << "the editor has the wrapper's size";
}

// Dragged far in, the border stops at the editor's size at the smallest scale, the page
// whole: it took the editor down to nothing (0 × 19) in hosts that grant the size asked.
TEST_P (BorderDragInHostWindow, stopsAtTheSmallestScaleWithThePageWhole)
{
    ASSERT_NE (page, nullptr);
    window->throughConstrainer = GetParam() == Host::neverShrinks || GetParam() == Host::keepsThenGivesAsked;
    dragBorder ({ -10.0f, -4.0f }, 100);

    EXPECT_GE (skin().getScale(), Skin::minScale);
    EXPECT_GE (editor->getWidth(), (int) (skin().getWidth() * Skin::minScale)) << editor->getBounds().toString();
    expectShownAt (skin().getScale());
    EXPECT_TRUE (window->getLocalBounds().contains (page->getBounds()))
        << "the page " << page->getBounds().toString() << " in the host's window " << window->getLocalBounds().toString();
}

INSTANTIATE_TEST_SUITE_P (Hosts, BorderDragInHostWindow,
                          ::testing::Values (Host::grants, Host::neverShrinks, Host::keepsThenGivesAsked, Host::answersLate,
                                             Host::grantsThenReopens),
                          [] (const auto& info) { return std::string (nameOf (info.param)); });

// The room an editor has on a 1280 × 800 screen: from its window's top left corner to the work
// area's right and bottom edges, whatever size the host keeps its window at (jalv's, kept
// 1130 × 518 at y = 425, is no room past y = 800). An editor placed outside the area still has
// a pixel, the smallest scale's.
struct RoomCase
{
    const char* name;
    juce::Rectangle<int> workArea;
    juce::Point<int> topLeft;
    juce::Rectangle<int> room;
};

void PrintTo (const RoomCase& c, std::ostream* os) { *os << c.name; }

class RoomOnScreen : public ::testing::TestWithParam<RoomCase> {};

TEST_P (RoomOnScreen, reachesFromTheWindowsTopLeftCornerToTheWorkAreasEdges)
{
    EXPECT_EQ (VEXOFrameGUI::getRoomFrom (GetParam().workArea, GetParam().topLeft), GetParam().room);
}

INSTANTIATE_TEST_SUITE_P (
    Places, RoomOnScreen,
    ::testing::Values (RoomCase { "topLeftCorner", { 1280, 800 }, { 0, 0 }, { 1280, 800 } },
                       RoomCase { "jalvAtY400", { 1280, 800 }, { 50, 425 }, { 50, 425, 1230, 375 } },
                       RoomCase { "leftOfTheScreen", { 1280, 800 }, { -200, 300 }, { 0, 300, 1280, 500 } },
                       RoomCase { "underThePanel", { 0, 30, 1280, 770 }, { 100, 10 }, { 100, 30, 1180, 770 } },
                       RoomCase { "pastTheBottomRightCorner", { 1280, 800 }, { 1300, 900 }, { 1279, 799, 1, 1 } },
                       RoomCase { "secondScreen", { 1280, 0, 1920, 1080 }, { 1400, 700 }, { 1400, 700, 1800, 380 } },
                       RoomCase { "noScreen", {}, { 50, 425 }, {} }),
    [] (const auto& info) { return std::string (info.param.name); });
