// The installed builds' editors in a window of JUCE's hosting classes, on a real X
// display (the ctest entry runs these under scripts/with-xvfb): the plug-in's window must
// open showing the default skin the bundle carries, at the skin's size with the toolbar and
// status bar added, and lie whole inside the host's window.
#include "../MessagePump.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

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
    };

    /** The windows below `window`, depth first. */
    void collectChildWindows (::Display* display, ::Window window, juce::Point<int> offset, int depth,
                              juce::Array<XArea>& found)
    {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return;
        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes a;
            if (XGetWindowAttributes (display, children[i], &a) == 0)
                continue;
            const juce::Rectangle<int> r (offset.x + a.x, offset.y + a.y, a.width, a.height);
            found.add ({ r, a.map_state == IsViewable, depth });
            collectChildWindows (display, children[i], r.getPosition(), depth + 1, found);
        }
        if (children != nullptr)
            XFree (children);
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
        window.setUsingNativeTitleBar (true);
        window.setContentNonOwned (editor.get(), true);
        window.setTopLeftPosition (20, 20);
        window.setVisible (true);

        ASSERT_TRUE (MessagePump::runUntil ([&] { return editor->isShowing() && window.getPeer() != nullptr; }, 10000));

        // The X windows below the host's: the embedding ones and, deepest, the plug-in's own.
        // That is embedded asynchronously and tells the host its size: the test goes on once
        // the editor has grown to hold the page and a window of the plug-in's inside the
        // embedding one has the editor's size.
        auto* display = XOpenDisplay (nullptr);
        ASSERT_NE (display, nullptr);
        juce::Array<XArea> windows;
        auto shows = [] (const XArea& w) { return w.mapped && w.bounds.getWidth() > 1 && w.bounds.getHeight() > 1; };   // not a one-pixel helper
        auto deepestShown = [&]
        {
            const XArea* deepest = nullptr;
            for (auto& w : windows)
                if (shows (w) && (deepest == nullptr || w.depth > deepest->depth))
                    deepest = &w;
            return deepest;
        };
        MessagePump::runUntil ([&]
        {
            windows.clear();
            collectChildWindows (display, (::Window) window.getPeer()->getNativeHandle(), {}, 1, windows);
            const auto* deepest = deepestShown();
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
            if (child->isVisible())
                EXPECT_TRUE (editor->getLocalBounds().contains (child->getBounds())) << child->getBounds().toString();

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

        const auto* plugin = deepestShown();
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
