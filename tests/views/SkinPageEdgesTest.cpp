// The skin page beside its controls at fractional scales: a skin's background shows its
// controls at their defaults, and nothing of that may show beside a control once it shows
// another value. And what a control change repaints is all that changes on the screen.
#include "../MessagePump.h"
#include "../ScopedScreen.h"
#include "../frame/PluginFixture.h"
#include "../frame/SkinFixture.h"
#include "../toolkit/PaintSupport.h"
#include "../toolkit/SliderTestSupport.h"

#include "frame/VEXOSkin.h"
#include "model/SimpleParameter.h"
#include "toolkit/VEXOSkinCompParameterSlider.h"
#include "views/SkinGUI.h"
#include "views/VEXOFrameGUI.h"

#include <gtest/gtest.h>

namespace
{
    const juce::Colour panel (0xff2040a0), defaultDrawn (0xff40e060), beneathMask (0xffe0c040);

    SkinCompGUI* pictureOf (SkinGUI& page, const juce::String& id)
    {
        for (auto* view : page.getCompGUIs())
            if (view->getComp() != nullptr && view->getComp()->getName() == id)
                return view;
        return nullptr;
    }

    struct EdgeCase
    {
        const char* label;
        double scale;
        bool fullSizePictures;   // else the pictures are shrunk to the page's scale, as an editor has them
    };

    void PrintTo (const EdgeCase& c, std::ostream* os) { *os << c.label; }

    /** Writes a skin of 200 × 120 pixels whose background is `colour` but for its two
        controls' areas, which hold what the skin draws for them: "level" (a strip that covers
        its area) at its default, and "on" (seen through a round mask) on a colour of its own. */
    juce::File writeTwoControlSkin (const SkinFolder& folder, juce::Colour colour)
    {
        auto background = paint::filled (200, 120, colour);
        background.clear ({ 61, 23, 50, 70 }, defaultDrawn);
        background.clear ({ 115, 25, 80, 80 }, beneathMask);
        SkinFolder::writePng (folder.folder.getChildFile ("background.jpg"), background);
        folder.writeStrip ("level", 50, 70, 2);
        folder.writeStrip ("on", 80, 80, 1);
        return folder.writeSkinFile (
            "<skin name='test' screenRatio='0.5' bounds='0,0,200,120'><comps>"
            "<comp id='level' type='1' start='0' end='1' graphicarea='61,23,50,70'/>"
            "<comp id='on' type='1' start='0' end='0' clip='1' graphicarea='115,25,80,80'/>"
            "</comps></skin>");
    }

    /** The pixels of the page's picture, beside "level" and away from the masked "on", that
        are not `colour`; the first of them in `first`. */
    int strayBeside (SkinGUI& page, const juce::Image& shown, juce::Colour colour, juce::String& first)
    {
        auto* control = pictureOf (page, "level");
        auto* masked = pictureOf (page, "on");
        if (control == nullptr || masked == nullptr)
            return -1;

        // Beside the masked control the page draws what the skin holds there, blended.
        const auto maskedArea = masked->getBounds().expanded (2);
        int stray = 0;
        for (int y = 0; y < shown.getHeight(); ++y)
            for (int x = 0; x < shown.getWidth(); ++x)
                if (! control->getBounds().contains (x, y) && ! maskedArea.contains (x, y)
                    && ! paint::near (shown.getPixelAt (x, y), colour, 2) && stray++ == 0)
                    first << x << "," << y << ": " << shown.getPixelAt (x, y).toDisplayString (false)
                          << " beside " << control->getBounds().toString();
        return stray;
    }

    struct BesideAControl : ::testing::TestWithParam<EdgeCase>
    {
        BesideAControl()
        {
            EXPECT_TRUE (skin.loadFromFile (writeTwoControlSkin (folder, panel)));
            skin.bindParameters ({ &level, &on });
        }

        SkinFolder folder;
        SimpleParameter level { "level", 0.0, 1.0, 1.0 }, on { "on", 0.0, 1.0, 0.0 };
        VEXOSkin skin;
    };

    TEST_P (BesideAControl, theBackgroundShowsNothingOfWhatItHoldsBeneathTheControl)
    {
        const auto& c = GetParam();
        SkinGUI page (&skin, c.scale);
        std::unique_ptr<Skin::ImageUse> fullSize;
        if (c.fullSizePictures)
            fullSize = std::make_unique<Skin::ImageUse> (skin, 1.0);
        const auto pictureScale = c.fullSizePictures ? 1.0 : Skin::imageScaleFor (c.scale);
        ASSERT_TRUE (MessagePump::runUntil ([&]
        {
            return skin.getLoaderProgress() == 1.0 && skin.getBackground() != nullptr
                && skin.getBackground()->scale == pictureScale;
        }, 10000));
        MessagePump::run (10);

        auto* control = pictureOf (page, "level");
        auto* masked = pictureOf (page, "on");
        ASSERT_NE (control, nullptr);
        ASSERT_NE (masked, nullptr);
        const auto shown = page.createComponentSnapshot (page.getLocalBounds(), true, 1.0f);
        juce::String first;
        EXPECT_EQ (strayBeside (page, shown, panel, first), 0) << "first " << first;

        // The control's own frame fills its view; through the mask's corner the background
        // shows as the skin drew it (blended a little with the panel beside).
        const juce::Colour frame ((juce::uint8) SkinFolder::stripRed (1), 0, 0);
        const auto inside = control->getBounds();
        for (auto corner : { inside.getTopLeft(), inside.getBottomRight() - juce::Point<int> (1, 1) })
            EXPECT_TRUE (paint::near (shown.getPixelAt (corner.x, corner.y), frame, 2)) << corner.toString();
        const auto through = masked->getPosition() + juce::Point<int> (2, 2);
        EXPECT_TRUE (paint::near (shown.getPixelAt (through.x, through.y), beneathMask, 24))
            << shown.getPixelAt (through.x, through.y).toDisplayString (false) << " at " << through.toString()
            << " in " << masked->getBounds().toString();
    }

    INSTANTIATE_TEST_SUITE_P (SkinPage, BesideAControl,
        ::testing::Values (EdgeCase { "defaultScaleOfAWideScreen", 1363.0 / 1800.0, false },
                           EdgeCase { "sameWithPicturesAtFullSize", 1363.0 / 1800.0, true },
                           EdgeCase { "defaultScaleOfALaptop", 909.0 / 1800.0, false },
                           EdgeCase { "small", 0.3, false },
                           EdgeCase { "grown", 1.3, true },
                           EdgeCase { "twice", 2.0, true }),
        [] (const auto& info) { return std::string (info.param.label); });

    TEST (SkinPageOfAnotherSkin, drawsTheNewBackgroundWithNothingOfItsControlsBeside)
    {
        SkinFolder first, second;
        SimpleParameter level { "level", 0.0, 1.0, 1.0 }, on { "on", 0.0, 1.0, 0.0 };
        VEXOSkin skin;
        ASSERT_TRUE (skin.loadFromFile (writeTwoControlSkin (first, panel)));
        skin.bindParameters ({ &level, &on });
        const auto scale = 1363.0 / 1800.0;
        SkinGUI page (&skin, scale);
        // Decoded for the scale, and the page's views are the skin's controls'.
        const auto shows = [&] (juce::Colour colour)
        {
            return MessagePump::runUntil ([&]
            {
                const auto* background = skin.getBackground();
                auto* view = pictureOf (page, "level");
                return skin.getLoaderProgress() == 1.0 && background != nullptr
                    && background->scale == Skin::imageScaleFor (scale)
                    && paint::near (background->image.getPixelAt (0, 0), colour, 2)
                    && view != nullptr && view->getComp() == skin.findComp ("level");
            }, 10000);
        };
        ASSERT_TRUE (shows (panel));
        juce::String stray;
        ASSERT_EQ (strayBeside (page, page.createComponentSnapshot (page.getLocalBounds(), true, 1.0f), panel, stray), 0) << stray;

        // The same controls on another panel, at the same scale: the areas stay, the
        // background is new.
        const juce::Colour otherPanel (0xff903028);
        ASSERT_TRUE (skin.loadFromFile (writeTwoControlSkin (second, otherPanel)));
        skin.bindParameters ({ &level, &on });
        skin.setScale (scale, true);
        ASSERT_TRUE (shows (otherPanel));
        EXPECT_EQ (strayBeside (page, page.createComponentSnapshot (page.getLocalBounds(), true, 1.0f), otherPanel, stray), 0) << stray;
    }

    //==============================================================================
    /** Stands for the window: hears which areas the editor asks to repaint. */
    struct RepaintedAreas : juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { areas.add ({ 0, 0, 1 << 20, 1 << 20 }); return true; }
        bool invalidate (const juce::Rectangle<int>& area) override { areas.add (area); return true; }
        void releaseResources() override {}

        juce::RectangleList<int> areas;
    };

    void repaintEverything (juce::Component& c)
    {
        c.repaint();
        for (auto* child : c.getChildren())
            repaintEverything (*child);
    }

    juce::Image paintWhole (juce::Component& window)
    {
        repaintEverything (window);
        juce::Image image (juce::Image::RGB, window.getWidth(), window.getHeight(), true);
        juce::Graphics g (image);
        window.paintEntireComponent (g, true);
        return image;
    }

    struct CurveCase
    {
        const char* label;
        int screenWidth, screenHeight;
        double scale;   // 0: the default for the screen
    };

    void PrintTo (const CurveCase& c, std::ostream* os) { *os << c.label; }

    /** The editor of a new instance with the shipped skin, on a screen of the case's size,
        in a window that repaints only what the editor asks for, as a host's window does. */
    struct CurveList : ::testing::TestWithParam<CurveCase>
    {
        ~CurveList() override
        {
            if (editor != nullptr)
            {
                window.removeChildComponent (editor.get());
                plugin->processor->editorBeingDeleted (editor.get());
            }
        }

        TemporaryDataFolders folders;
        ScopedShippedDataFolder shipped { juce::File (ETORK_SHIPPED_DATA_DIR) };
        std::unique_ptr<ScopedScreen> screen;
        std::unique_ptr<PluginInstance> plugin;
        std::unique_ptr<VEXOFrameGUI> editor;
        juce::Component window;
    };

    TEST_P (CurveList, aCurveChosenOnItsRowRepaintsAllItChangesAndLeavesNoEdgeBeside)
    {
        const auto& c = GetParam();
        screen = std::make_unique<ScopedScreen> (c.screenWidth, c.screenHeight);
        plugin = std::make_unique<PluginInstance> (false);
        auto& skin = plugin->product().getSkin();
        editor.reset (dynamic_cast<VEXOFrameGUI*> (plugin->processor->createEditorIfNeeded()));
        ASSERT_NE (editor, nullptr);
        if (c.scale > 0.0)
            skin.setScale (c.scale, true);
        const auto pictureScale = Skin::imageScaleFor (skin.getScale());
        ASSERT_TRUE (MessagePump::runUntil ([&]
        {
            return skin.getLoaderProgress() == 1.0 && skin.getBackground() != nullptr
                && skin.getBackground()->scale >= pictureScale;
        }, 20000));
        MessagePump::run (20);

        auto* page = dynamic_cast<SkinGUI*> (editor->getProductView());
        ASSERT_NE (page, nullptr);
        auto* comp = dynamic_cast<VEXOSkinComp*> (skin.findComp ("type"));
        auto* view = pictureOf (*page, "type");
        ASSERT_NE (comp, nullptr);
        ASSERT_NE (view, nullptr);
        VEXOSkinCompParameterSlider* rows = nullptr;
        for (auto* holder : page->getCompControls())
            if (auto* s = dynamic_cast<VEXOSkinCompParameterSlider*> (holder->getControl()); s != nullptr && s->getParameter() == comp->getParameter())
                rows = s;
        ASSERT_NE (rows, nullptr);
        EXPECT_EQ (comp->getFramePosition(), 2.0) << "a new instance's curve is \"clean\"";

        window.setBounds (editor->getLocalBounds());
        window.setVisible (true);   // a hidden component asks nobody to repaint
        window.addAndMakeVisible (*editor);
        auto* asked = new RepaintedAreas();
        window.setCachedComponentImage (asked);
        auto shown = paintWhole (window);

        // Each row clicked in turn; the window paints what was asked onto what it showed.
        slidertest::SliderDriver driver (*rows);
        for (int row : { 0, 3, 4, 1, 2, 0 })
        {
            asked->areas.clear();
            const juce::Point<float> at ((float) rows->getWidth() / 2.0f, ((float) row + 0.5f) * (float) rows->getHeight() / 5.0f);
            driver.drag (at, {}, 0);
            MessagePump::run (10);
            ASSERT_EQ (comp->getFramePosition(), (double) row);
            juce::Graphics g (shown);
            g.reduceClipRegion (asked->areas);
            window.paintEntireComponent (g, true);
        }

        // Partly covered edge pixels keep a 256th of what a cached picture showed before.
        const auto fresh = paintWhole (window);
        int differing = 0;
        juce::String first;
        for (int y = 0; y < fresh.getHeight(); ++y)
            for (int x = 0; x < fresh.getWidth(); ++x)
                if (! paint::near (shown.getPixelAt (x, y), fresh.getPixelAt (x, y), 2) && differing++ < 20)
                    first << x << "," << y << ": " << shown.getPixelAt (x, y).toDisplayString (false) << " for "
                          << fresh.getPixelAt (x, y).toDisplayString (false) << "; ";
        EXPECT_EQ (differing, 0) << "scale " << skin.getScale() << ": " << first;

        // "classic" is chosen: the columns beside the list are the panel's, from top to bottom.
        const auto list = editor->getLocalArea (page, view->getBounds());
        for (const int x : { list.getX() - 1, list.getRight() })
        {
            const auto top = fresh.getPixelAt (x, list.getY());
            for (int y = list.getY(); y < list.getBottom(); ++y)
                ASSERT_TRUE (paint::near (fresh.getPixelAt (x, y), top, 2))
                    << "scale " << skin.getScale() << ", list " << list.toString() << ", at " << x << "," << y << ": "
                    << fresh.getPixelAt (x, y).toDisplayString (false) << " under " << top.toDisplayString (false);
        }
    }

    INSTANTIATE_TEST_SUITE_P (DefaultSkin, CurveList,
        ::testing::Values (CurveCase { "defaultOnAWideScreen", 1920, 1080, 0.0 },
                           CurveCase { "defaultOnALaptop", 1280, 800, 0.0 },
                           CurveCase { "scaled076", 1920, 1080, 0.76 },
                           CurveCase { "scaled075", 1920, 1080, 0.75 },
                           CurveCase { "unscaled", 1920, 1080, 1.0 }),
        [] (const auto& info) { return std::string (info.param.label); });
}
