// The installed builds' editors in a window of JUCE's hosting classes, on a real X
// display (the ctest entry runs these under scripts/with-xvfb): the plug-in's window must
// open showing the default skin the bundle carries, at the skin's size with the toolbar and
// status bar added, and lie whole inside the host's window; and what the user does there
// with the real pointer must reach the host as change gestures around the new values.
#include "../MessagePump.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include "../XWindowTree.h"
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace
{
    using Format = HostedPlugin::Format;

    /** The size of the skin page a new instance opens with: the bundle's default skin at the
        scale that fits it into its share of the display, truncated. */
    juce::Rectangle<int> defaultSkinPage (Format format)
    {
        const auto bundle = HostCheckConfig::get().prefix.getChildFile (format == Format::lv2 ? "lib/lv2/e-tork.lv2/resources"
                                                                                              : "lib/vst3/e-tork.vst3/Contents/Resources");
        const auto skin = juce::parseXML (bundle.getChildFile ("e-tork/skins/default/skin.vexoskin"));
        if (skin == nullptr)
            return {};
        const auto bounds = juce::Rectangle<int>::fromString (skin->getStringAttribute ("bounds"));
        const auto ratio = skin->getDoubleAttribute ("screenRatio", 0.5);
        const auto display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
        const double scale = juce::jmin ((int) (display.getWidth() * ratio) / (double) bounds.getWidth(),
                                         (int) (display.getHeight() * ratio) / (double) bounds.getHeight());
        return { (int) (bounds.getWidth() * scale), (int) (bounds.getHeight() * scale) };
    }

    /** The two bars around the page: at least a row each, at most a few. */
    constexpr int minimumBars = 2 * 24, maximumBars = 4 * 28;

    /** An X window's area in the coordinates of the window the search started at. */
    struct XArea
    {
        juce::Rectangle<int> bounds;
        bool mapped;
        int depth;   // 1 for a child of that window
        ::Window window;
    };

    /** The windows below `window`, depth first. */
    void collectChildWindows (::Display* display, ::Window window, juce::Array<XArea>& found)
    {
        xtree::forEachWindowBelow (display, window, [&] (::Window child, const XWindowAttributes& a, int left, int top, int depth)
        {
            found.add ({ { left, top, a.width, a.height }, a.map_state == IsViewable, depth, child });
            return true;
        });
    }

    /** Whether a window shows: mapped, and not a one-pixel helper. */
    bool shows (const XArea& w) { return w.mapped && w.bounds.getWidth() > 1 && w.bounds.getHeight() > 1; }

    /** The deepest of `windows` that shows (below a host's window: the plug-in's own, inside
        the embedding ones); null when none does. */
    const XArea* deepestShown (const juce::Array<XArea>& windows)
    {
        const XArea* deepest = nullptr;
        for (auto& w : windows)
            if (shows (w) && (deepest == nullptr || w.depth > deepest->depth))
                deepest = &w;
        return deepest;
    }

    /** Puts the editor into a window of the host's at (20, 20); true once it shows. */
    bool showInHostWindow (juce::DocumentWindow& window, juce::AudioProcessorEditor& editor)
    {
        window.setUsingNativeTitleBar (true);
        window.setContentNonOwned (&editor, true);
        window.setTopLeftPosition (20, 20);
        window.setVisible (true);
        return MessagePump::runUntil ([&] { return editor.isShowing() && window.getPeer() != nullptr; }, 10000);
    }

    class HostEditor : public ::testing::TestWithParam<Format> {};
}

TEST_P (HostEditor, OpensAtTheDefaultSkinsSizeWithThePluginsWindowInside)
{
    ASSERT_NE (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr)
        << "no display: run under scripts/with-xvfb";
    const auto page = defaultSkinPage (GetParam());
    ASSERT_FALSE (page.isEmpty()) << "the bundle carries no default skin";

    juce::String error;
    auto instance = HostedPlugin::create (GetParam(), 48000.0, 512, error);
    ASSERT_NE (instance, nullptr) << error.toStdString();
    ASSERT_TRUE (instance->hasEditor());

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    {
        juce::DocumentWindow window ("host", juce::Colours::black, 0);
        ASSERT_TRUE (showInHostWindow (window, *editor));

        // The X windows below the host's: the embedding ones and, deepest, the plug-in's own.
        // That is embedded asynchronously and tells the host its size: the test goes on once
        // the editor has grown to hold the page and a window of the plug-in's inside the
        // embedding one has the editor's size.
        auto* display = XOpenDisplay (nullptr);
        ASSERT_NE (display, nullptr);
        juce::Array<XArea> windows;
        MessagePump::runUntil ([&]
        {
            windows.clear();
            collectChildWindows (display, (::Window) window.getPeer()->getNativeHandle(), windows);
            const auto* deepest = deepestShown (windows);
            return editor->getHeight() >= page.getHeight() + minimumBars && deepest != nullptr && deepest->depth >= 2
                && deepest->bounds.getWidth() == editor->getWidth() && deepest->bounds.getHeight() == editor->getHeight();
        }, 10000);
        XCloseDisplay (display);

        // Truncated to whole pixels, the page settles a few pixels below the opening size.
        EXPECT_LE (editor->getWidth(), page.getWidth()) << "page " << page.toString();
        EXPECT_GE (editor->getWidth(), page.getWidth() - 8) << "page " << page.toString();
        EXPECT_GE (editor->getHeight(), page.getHeight() - 4 + minimumBars) << "page " << page.toString();
        EXPECT_LE (editor->getHeight(), page.getHeight() + maximumBars) << "page " << page.toString();
        for (auto* child : editor->getChildren())
        {
            if (child->isVisible())
            {
                EXPECT_TRUE (editor->getLocalBounds().contains (child->getBounds())) << child->getBounds().toString();
            }
        }

        // Every window that shows must lie inside the editor, and the plug-in's must be the
        // editor's whole size.
        const auto editorArea = window.getLocalArea (editor.get(), editor->getLocalBounds());
        for (auto& w : windows)
        {
            if (shows (w))
            {
                EXPECT_TRUE (editorArea.contains (w.bounds))
                    << w.bounds.toString() << " outside the editor at " << editorArea.toString();
            }
        }

        const auto* plugin = deepestShown (windows);
        ASSERT_NE (plugin, nullptr) << "the plug-in showed no window";
        EXPECT_GE (plugin->depth, 2) << "no window of the plug-in's inside the host's embedding window";
        EXPECT_EQ (plugin->bounds.getWidth(), editor->getWidth()) << plugin->bounds.toString();
        EXPECT_EQ (plugin->bounds.getHeight(), editor->getHeight()) << plugin->bounds.toString();

        window.clearContentComponent();
    }
    instance->editorBeingDeleted (editor.get());
    editor.reset();
}

INSTANTIATE_TEST_SUITE_P (Formats, HostEditor, ::testing::Values (Format::lv2, Format::vst3),
                          [] (const auto& info) { return HostedPlugin::formatName (info.param).toStdString(); });

namespace
{
    /** The host's side of a hosted instance: the change gestures and values of its
        parameters, by name, in the order they arrive (on whichever thread the plug-in
        calls from). */
    struct HostListener : juce::AudioProcessorListener
    {
        explicit HostListener (juce::AudioPluginInstance& i) : instance (i) { instance.addListener (this); }
        ~HostListener() override { instance.removeListener (this); }

        void audioProcessorParameterChanged (juce::AudioProcessor*, int i, float) override { add ("value", i); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int i) override { add ("begin", i); }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int i) override { add ("end", i); }

        bool heardEvent (const std::string& event)
        {
            const std::lock_guard<std::mutex> guard (lock);
            return std::find (heard.begin(), heard.end(), event) != heard.end();
        }

        /** What was heard since the last call, with the values of one parameter in a row
            counted as one. */
        std::vector<std::string> take()
        {
            const std::lock_guard<std::mutex> guard (lock);
            std::vector<std::string> merged;
            for (auto& e : heard)
                if (merged.empty() || merged.back() != e || e.rfind ("value ", 0) != 0)
                    merged.push_back (e);
            heard.clear();
            return merged;
        }

    private:
        void add (const char* kind, int index)
        {
            auto* p = instance.getParameters()[index];
            const std::lock_guard<std::mutex> guard (lock);
            heard.push_back (std::string (kind) + " " + (p != nullptr ? p->getName (100).toStdString() : "?"));
        }

        juce::AudioPluginInstance& instance;
        std::mutex lock;
        std::vector<std::string> heard;
    };

    /** The real pointer of the test display, driven through the XTest extension. */
    struct Pointer
    {
        Pointer() : display (XOpenDisplay (nullptr)) {}
        ~Pointer() { if (display != nullptr) XCloseDisplay (display); }

        void moveTo (juce::Point<int> p) { XTestFakeMotionEvent (display, -1, p.x, p.y, CurrentTime); XFlush (display); }
        void button (unsigned int b, bool down) { XTestFakeButtonEvent (display, b, down ? True : False, CurrentTime); XFlush (display); }
        void click (juce::Point<int> p) { moveTo (p); button (1, true); button (1, false); }

        ::Display* display;
    };

    /** The area of a control of the bundle's default skin ("graphicarea"), in skin pixels. */
    juce::Rectangle<int> skinControlArea (const juce::String& id)
    {
        const auto skin = juce::parseXML (HostCheckConfig::get().prefix.getChildFile (
            "lib/vst3/e-tork.vst3/Contents/Resources/e-tork/skins/default/skin.vexoskin"));
        if (skin != nullptr)
            if (auto* comps = skin->getChildByName ("comps"))
                for (auto* comp : comps->getChildIterator())
                    if (comp->getStringAttribute ("id") == id)
                        return juce::Rectangle<int>::fromString (comp->getStringAttribute ("graphicarea"));
        return {};
    }
}

namespace
{
    /** A new VST3 instance's editor, shown in a host's window that the window manager has
        framed, at the size it opened with: the page of the bundle's default skin, with the
        bars. */
    struct Vst3EditorInHostWindow : ::testing::Test
    {
        void SetUp() override
        {
            ASSERT_NE (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr)
                << "no display: run under scripts/with-xvfb";
            page = defaultSkinPage (Format::vst3);
            ASSERT_FALSE (page.isEmpty()) << "the bundle carries no default skin";

            juce::String error;
            instance = HostedPlugin::create (Format::vst3, 48000.0, 512, error);
            ASSERT_NE (instance, nullptr) << error.toStdString();
            editor.reset (instance->createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);
            window = std::make_unique<juce::DocumentWindow> ("host", juce::Colours::black, 0);
            ASSERT_TRUE (showInHostWindow (*window, *editor));
            ASSERT_TRUE (MessagePump::runUntil ([&] { return editor->getHeight() >= page.getHeight() + minimumBars; }, 10000));
            opening = editor->getLocalBounds();
            ASSERT_TRUE (settlesFramedAtTheOpeningSize()) << "the host's window: " << window->getBounds().toString()
                                                           << ", the editor: " << editor->getBounds().toString();
        }

        void TearDown() override
        {
            if (window != nullptr)
                window->clearContentComponent();
            window.reset();
            if (editor != nullptr)
                instance->editorBeingDeleted (editor.get());
            editor.reset();
        }

        juce::Rectangle<int> page, opening;
        std::unique_ptr<juce::AudioPluginInstance> instance;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        std::unique_ptr<juce::DocumentWindow> window;
        ::Window pluginWindow = 0; // the plug-in's own, the deepest that shows

    private:
        /** Waits until the window manager has framed and mapped the host's window, and the
            editor holds the page at the size it opened with (the plug-in's window with it).
            A window manager that frames the window late (twm on a busy machine) gives it the
            passing size it found it at (seen: 128 x 128, before the host's own size reached
            the server); the host passes that on to the editor, which takes the nearest size
            it can (about 430 x 260), and the skin's controls are elsewhere. The host then
            gives the editor its opening size again, once the window manager is done (which
            the page, truncated to whole pixels, may answer with a pixel less). */
        bool settlesFramedAtTheOpeningSize()
        {
            std::unique_ptr<::Display, decltype (&XCloseDisplay)> display (XOpenDisplay (nullptr), &XCloseDisplay);
            if (display == nullptr)
                return false;
            const auto hostWindow = (::Window) window->getPeer()->getNativeHandle();
            auto settled = [&]
            {
                ::Window root = 0, parent = 0, *children = nullptr;
                unsigned int count = 0;
                XWindowAttributes a {};
                if (XQueryTree (display.get(), hostWindow, &root, &parent, &children, &count) == 0
                    || XGetWindowAttributes (display.get(), hostWindow, &a) == 0)
                    return false;
                if (children != nullptr)
                    XFree (children);
                if (parent == root || a.map_state != IsViewable)
                    return false;

                const auto holdsThePage = [&] { return editor->getHeight() >= page.getHeight() + minimumBars; };
                if (! holdsThePage())
                    editor->setSize (opening.getWidth(), opening.getHeight());
                juce::Array<XArea> windows;
                collectChildWindows (display.get(), hostWindow, windows);
                const auto* deepest = deepestShown (windows);
                if (deepest == nullptr || deepest->depth < 2)
                    return false;
                pluginWindow = deepest->window;
                return a.width == window->getWidth() && a.height == window->getHeight()
                    && holdsThePage() && deepest->bounds.withZeroOrigin() == editor->getLocalBounds();
            };
            // Once it holds, the host takes in what the server sent it before (a configure of
            // the window manager's) and it must still hold.
            return MessagePump::runUntil ([&]
            {
                if (! settled())
                    return false;
                MessagePump::syncWithDisplay();
                return settled();
            }, 10000);
        }
    };

    using HostEditorGestures = Vst3EditorInHostWindow;
    using HostEditorSize = Vst3EditorInHostWindow;
}

TEST_F (HostEditorGestures, eachUserActionInTheVST3EditorIsOneGestureAroundItsValues)
{
    Pointer pointer;
    ASSERT_NE (pointer.display, nullptr);

    // The plug-in's window on the screen, and where a point of a skin control lies in it,
    // both asked at each use. At the opening size the skin page fills the width between the
    // toolbar and the status bar, which are equally high.
    auto pluginArea = [&]
    {
        XWindowAttributes a {};
        int x = 0, y = 0;
        ::Window child = 0;
        if (XGetWindowAttributes (pointer.display, pluginWindow, &a) == 0
            || ! XTranslateCoordinates (pointer.display, pluginWindow, DefaultRootWindow (pointer.display), 0, 0, &x, &y, &child))
            return juce::Rectangle<int>();
        return juce::Rectangle<int> (x, y, a.width, a.height);
    };
    auto at = [&] (const char* id, float fx, float fy)
    {
        const auto area = pluginArea();
        const double scale = area.getWidth() / 1800.0;
        const int top = (area.getHeight() - (int) (720 * scale)) / 2;
        const auto a = skinControlArea (id).toFloat();
        return juce::Point<int> (area.getX() + (int) ((a.getX() + fx * a.getWidth()) * scale),
                                 area.getY() + top + (int) ((a.getY() + fy * a.getHeight()) * scale));
    };
    // The window the server has the pointer in, the deepest.
    auto windowUnderPointer = [&]
    {
        ::Window window = DefaultRootWindow (pointer.display), root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int mask = 0;
        while (XQueryPointer (pointer.display, window, &root, &child, &rootX, &rootY, &x, &y, &mask) && child != 0)
            window = child;
        return window;
    };
    // Puts the pointer on the point of the control, once the plug-in's window has the
    // editor's size and the server has the pointer in it: a press then reaches the
    // plug-in, at the point reckoned.
    auto pointAt = [&] (const char* id, float fx, float fy)
    {
        juce::Point<int> p;
        bool there = false;
        MessagePump::runUntil ([&]
        {
            if (! there)
            {
                p = at (id, fx, fy);
                pointer.moveTo (p);
                XSync (pointer.display, False);
                there = pluginArea().getWidth() == editor->getWidth() && windowUnderPointer() == pluginWindow && at (id, fx, fy) == p;
            }
            return there;
        }, 10000);
        EXPECT_TRUE (there) << "the pointer is not in the plug-in's window at the " << id << " control " << p.toString()
                            << "; the window: " << pluginArea().toString() << ", the editor: " << editor->getBounds().toString();
        return p;
    };
    ASSERT_FALSE (skinControlArea ("threshold").isEmpty());

    HostListener host (*instance);
    auto waitFor = [&] (const std::string& event) { return MessagePump::runUntil ([&] { return host.heardEvent (event); }, 10000); };
    // What the host has heard so far, for a failure message.
    auto heard = [&]
    {
        std::string all;
        for (auto& e : host.take())
            all += (all.empty() ? "" : ", ") + e;
        return "heard: {" + all + "}";
    };
    using Heard = std::vector<std::string>;

    // A drag, from the press to the release (down: a new instance's threshold is at 0 dB,
    // the top of its range).
    const auto knob = pointAt ("threshold", 0.5f, 0.5f);
    pointer.button (1, true);
    for (int dy = 10; dy <= 60; dy += 10)
        pointer.moveTo (knob + juce::Point<int> (0, dy));
    pointer.button (1, false);
    ASSERT_TRUE (waitFor ("end threshold")) << heard();
    EXPECT_EQ (host.take(), (Heard { "begin threshold", "value threshold", "end threshold" }));

    // A run of wheel notches: it ends half a second after the last.
    pointAt ("knee", 0.5f, 0.5f);
    for (int notch = 0; notch < 3; ++notch)
    {
        pointer.button (4, true);
        pointer.button (4, false);
    }
    ASSERT_TRUE (waitFor ("end knee")) << heard();
    EXPECT_EQ (host.take(), (Heard { "begin knee", "value knee", "end knee" }));

    // A click on a switch, and one on the curves' last row.
    pointer.click (pointAt ("monitor", 0.5f, 0.5f));
    ASSERT_TRUE (waitFor ("end monitor")) << heard();
    EXPECT_EQ (host.take(), (Heard { "begin monitor", "value monitor", "end monitor" }));

    pointer.click (pointAt ("type", 0.5f, 0.9f));
    ASSERT_TRUE (waitFor ("end type")) << heard();
    EXPECT_EQ (host.take(), (Heard { "begin type", "value type", "end type" }));
    for (auto* p : instance->getParameters())
    {
        if (p->getName (100) == "type")
        {
            EXPECT_EQ (p->getCurrentValueAsText(), "glassy");
        }
    }
}

// A window manager may give the host's window a passing size as it maps it, far below the
// editor's smallest: JUCE's host asks the plug-in what it can take of it, and takes its answer.
// The editor answers with no less than its size at the smallest scale (0.2: the skin 360
// pixels wide, with the bars), instead of taking the size and showing the page clipped.
TEST_F (HostEditorSize, aHostsWindowBelowTheSmallestScaleIsAnsweredWithOneThatHoldsIt)
{
    const int smallestWidth = 1800 / 5, smallestPage = 720 / 5;
    editor->setSize (128, 60);
    EXPECT_GE (editor->getWidth(), smallestWidth) << editor->getBounds().toString();
    EXPECT_GE (editor->getHeight(), smallestPage + minimumBars) << editor->getBounds().toString();
    EXPECT_LT (editor->getWidth(), page.getWidth()) << "the editor takes a smaller window";
}
