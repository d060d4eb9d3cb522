// The installed builds' editors in a window of JUCE's hosting classes, on a real X
// display (the ctest entry runs these under scripts/with-xvfb): the plug-in's window must
// open at no less than the editor's minimum size, and lie whole inside the host's window.
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace juce
{
    // JUCE's Linux message loop step; modal loops are off, so the test pumps messages itself.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    using Format = HostedPlugin::Format;

    constexpr int minimumWidth = 900, minimumHeight = 556;

    template <typename Condition>
    bool runUntil (Condition done, int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (! done() && juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (5);
        return done();
    }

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

TEST_P (HostEditor, OpensAtTheMinimumSizeOrMoreWithThePluginsWindowInside)
{
    ASSERT_NE (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr)
        << "no display: run under scripts/with-xvfb";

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

        ASSERT_TRUE (runUntil ([&] { return editor->isShowing() && window.getPeer() != nullptr; }, 10000));
        // The plug-in's window is embedded asynchronously; it tells the host its size.
        runUntil ([&] { return editor->getWidth() >= minimumWidth && editor->getHeight() >= minimumHeight; }, 10000);
        runUntil ([] { return false; }, 500);

        EXPECT_GE (editor->getWidth(), minimumWidth);
        EXPECT_GE (editor->getHeight(), minimumHeight);
        for (auto* child : editor->getChildren())
            if (child->isVisible())
                EXPECT_TRUE (editor->getLocalBounds().contains (child->getBounds())) << child->getBounds().toString();

        // The X windows below the host's: the embedding ones and, deepest, the plug-in's own.
        // Every one that shows must lie inside the editor, and the plug-in's must hold the
        // editor's minimum.
        auto* display = XOpenDisplay (nullptr);
        ASSERT_NE (display, nullptr);
        juce::Array<XArea> windows;
        const auto editorArea = window.getLocalArea (editor.get(), editor->getLocalBounds());
        collectChildWindows (display, (::Window) window.getPeer()->getNativeHandle(), {}, 1, windows);
        XCloseDisplay (display);

        const XArea* plugin = nullptr;
        for (auto& w : windows)
        {
            if (! w.mapped || w.bounds.getWidth() <= 1 || w.bounds.getHeight() <= 1)
                continue;   // hidden, or a one-pixel helper window
            EXPECT_TRUE (editorArea.contains (w.bounds))
                << w.bounds.toString() << " outside the editor at " << editorArea.toString();
            if (plugin == nullptr || w.depth > plugin->depth)
                plugin = &w;
        }
        ASSERT_NE (plugin, nullptr) << "the plug-in showed no window";
        EXPECT_GE (plugin->depth, 2) << "no window of the plug-in's inside the host's embedding window";
        EXPECT_GE (plugin->bounds.getWidth(), minimumWidth) << plugin->bounds.toString();
        EXPECT_GE (plugin->bounds.getHeight(), minimumHeight) << plugin->bounds.toString();

        window.clearContentComponent();
    }
    instance->editorBeingDeleted (editor.get());
    editor.reset();
}

INSTANTIATE_TEST_SUITE_P (Formats, HostEditor, ::testing::Values (Format::lv2, Format::vst3),
                          [] (const auto& info) { return HostedPlugin::formatName (info.param).toStdString(); });
