// The skin page and the views of its controls, on skins written by the tests: generated
// strips whose frame k is filled with the red level SkinFolder::stripRed (k).
#include "../MessagePump.h"
#include "../frame/SkinFixture.h"
#include "../toolkit/PaintSupport.h"

#include "frame/VEXOSkin.h"
#include "model/SimpleParameter.h"
#include "views/SkinGUI.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    // Fills the generated background image, so a test can tell where the background shows through,
    // either because no strip covers a spot yet or because a mask hides it.
    const juce::Colour backgroundColour (0xff2040a0);

    /** A "comp" element of a skin file. */
    juce::String compXml (const juce::String& id, int type, int end, const juce::String& area,
                          const juce::String& extra = {})
    {
        // Builds one comp element. The start frame is always 0 and `end` is the last frame index,
        // so `end` 63 means a strip of 64 frames. `extra` is pasted in verbatim and must already
        // be well-formed attribute text.
        return "<comp id='" + id + "' type='" + juce::String (type) + "' start='0' end='" + juce::String (end)
             + "' graphicarea='" + area + "' " + extra + "/>";
    }

    juce::String skinXml (const juce::String& bounds, const juce::String& comps)
    {
        // `bounds` is the skin's "x,y,w,h". Graphic areas in the comps are given in the same
        // coordinates, so the skin's x and y are subtracted before scaling.
        return "<skin name='test' screenRatio='0.5' bounds='" + bounds + "'><comps>" + comps + "</comps></skin>";
    }

    bool waitForLoader (Skin& skin)
    {
        // Compares progress to exactly 1.0, so a loader that stops short of full progress makes
        // this return false once the limit passed to runUntil runs out.
        return MessagePump::runUntil ([&] { return skin.getLoaderProgress() == 1.0; }, 10000);
    }

    juce::Image snapshot (juce::Component& c)
    {
        // Includes child components and uses scale 1.0, so snapshot pixels line up with the
        // component's own coordinates.
        return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    }

    SkinCompGUI* pictureOf (SkinGUI& page, const juce::String& id)
    {
        // Linear search by comp name that returns the first match. A view without a comp is
        // skipped, and the result is null when no view carries that name.
        for (auto* view : page.getCompGUIs())
            if (view->getComp() != nullptr && view->getComp()->getName() == id)
                return view;
        return nullptr;
    }

    /** A skin in a folder of its own whose controls are bound to "level" (0 … 1) and "on". */
    struct SkinPageTest : ::testing::Test
    {
        SkinPageTest()
        {
            // Runs before any load, so every skin written by this fixture finds a background file
            // beside it.
            SkinFolder::writePng (folder.folder.getChildFile ("background.jpg"), paint::filled (30, 20, backgroundColour));
        }

        /** Writes and reads the skin file, binds it and waits for its pictures at full size,
            which the test holds as an open editor would. */
        void load (const juce::String& text)
        {
            // A failing ASSERT returns from load() early. The test body then carries on with an
            // unloaded skin, but the failure is already recorded.
            ASSERT_TRUE (skin.loadFromFile (folder.writeSkinFile (text)));
            // Binds before waiting, so the controls built from this skin find both parameters.
            skin.bindParameters ({ &level, &on });
            // Only the first load makes the image hold. Later loads in the same test reuse it at
            // full scale.
            if (use == nullptr)
                use = std::make_unique<Skin::ImageUse> (skin, 1.0);
            ASSERT_TRUE (waitForLoader (skin));
        }

        // Drops the image hold in the destructor body, before any member, and so before the skin,
        // is destroyed.
        ~SkinPageTest() override { use.reset(); }

        SkinFolder folder;
        // Bound to the "level" comps. It starts at 0.5, the value the readout test uses as its
        // stale text.
        SimpleParameter level { "level", 0.0, 1.0, 0.5 };
        // Bound to the "on" comps and starts at 0.
        SimpleParameter on { "on", 0.0, 1.0, 0.0 };
        VEXOSkin skin;
        std::unique_ptr<Skin::ImageUse> use;
    };

    //==============================================================================
    struct SizeCase
    {
        // Becomes the instantiated test's name.
        const char* label;
        int skinWidth, skinHeight;
        // The scale passed to the SkinGUI constructor.
        double scale;
        // The expected page size in pixels.
        int width, height;
    };

    struct PageSize : SkinPageTest, ::testing::WithParamInterface<SizeCase> {};

    TEST_P (PageSize, isTheSkinSizeTimesTheScaleTruncated)
    {
        const auto& c = GetParam();
        load (skinXml ("0,0," + juce::String (c.skinWidth) + "," + juce::String (c.skinHeight),
                       compXml ("level", 1, 0, "10,10,40,40")));

        // Example for "truncated": 900 × 1.3 = 1170 and 556 × 1.3 = 722.8, which becomes 722. For
        // "belowTheLowestScale", 100 × 60 is 500 × 300 at 0.2, the same scale the "tiny" fit case
        // expects.
        SkinGUI page (&skin, c.scale);
        EXPECT_EQ (page.getWidth(), c.width);
        EXPECT_EQ (page.getHeight(), c.height);
        // A skin with a size hides the file chooser. Compare the skin without a size below, which
        // shows it.
        EXPECT_FALSE (page.getFileChooser().isVisible());
    }

    INSTANTIATE_TEST_SUITE_P (Skin, PageSize,
        ::testing::Values (SizeCase { "unscaled", 900, 556, 1.0, 900, 556 },
                           SizeCase { "half", 900, 556, 0.5, 450, 278 },
                           SizeCase { "truncated", 900, 556, 1.3, 1170, 722 },
                           SizeCase { "belowTheLowestScale", 500, 300, 0.05, 100, 60 }),
        [] (const auto& info) { return std::string (info.param.label); });

    //==============================================================================
    struct FitCase
    {
        const char* label;
        int skinWidth, skinHeight;
        int givenWidth, givenHeight;
        // The expected scale, with the two sentinels for cases where the exact number isn't fixed
        // by the test.
        double scale;   // 0: whatever fits the settled size; −1: the largest that fits the screen
    };

    struct GivenSize : SkinPageTest, ::testing::WithParamInterface<FitCase> {};

    TEST_P (GivenSize, becomesTheLargestScaleThatFitsAndSettles)
    {
        const auto& c = GetParam();
        load (skinXml ("0,0," + juce::String (c.skinWidth) + "," + juce::String (c.skinHeight),
                       compXml ("level", 1, 0, "10,10,40,40")));
        SkinGUI page (&skin, 1.0);

        // Stands in for a parent resizing the page.
        page.setSize (c.givenWidth, c.givenHeight);
        // The page reacts to its new size through messages, so the loop runs before anything is
        // checked.
        MessagePump::run (50);

        if (c.scale != 0.0)
        {
            // A negative sentinel is resolved against the skin's own largest scale, since that
            // depends on the screen.
            EXPECT_DOUBLE_EQ (skin.getScale(), c.scale > 0.0 ? c.scale : skin.getLargestScale());
        }

        // Settled: the scale is the one that fits what the page was given, and the page is
        // the skin at that scale, inside what it was given and short of it by less than a
        // pixel in the direction that limits the scale.
        EXPECT_DOUBLE_EQ (skin.getScale(), juce::jlimit (Skin::minScale, skin.getLargestScale(), skin.getScaleToFit ({ c.givenWidth, c.givenHeight })));
        // Truncated like the constructor's size. For "twice": 600 × 2.0 = 1200 and 400 × 2.0 =
        // 800.
        EXPECT_EQ (page.getWidth(), (int) (c.skinWidth * skin.getScale()));
        EXPECT_EQ (page.getHeight(), (int) (c.skinHeight * skin.getScale()));
        const auto fit = skin.getScaleToFit ({ c.givenWidth, c.givenHeight });
        // Only a fit inside the allowed range can leave the page within the given size. The tiny
        // and huge cases are clamped, so their page is larger or smaller than what they were
        // given.
        if (fit >= Skin::minScale && fit <= skin.getLargestScale())
        {
            EXPECT_LE (page.getWidth(), c.givenWidth);
            EXPECT_LE (page.getHeight(), c.givenHeight);
            // At least one side must come within a pixel of what was given, otherwise a larger
            // scale would still have fitted.
            EXPECT_TRUE (page.getWidth() >= c.givenWidth - 1 || page.getHeight() >= c.givenHeight - 1) << page.getBounds().toString();
        }

        // Another message changes nothing.
        const auto settled = page.getBounds();
        // A fresh change message must not trigger another resize and rescale. This catches a page
        // and skin that keep adjusting each other.
        skin.sendChangeMessage();
        MessagePump::run (20);
        EXPECT_EQ (page.getBounds(), settled);
    }

    INSTANTIATE_TEST_SUITE_P (Skin, GivenSize,
        ::testing::Values (FitCase { "twice", 600, 400, 1200, 800, 2.0 },
                           FitCase { "notAWholeNumber", 600, 400, 700, 500, 0.0 },
                           FitCase { "tinyTakesTheLowestScale", 500, 300, 10, 10, 0.2 },
                           FitCase { "hugeTakesTheLargestScaleThatFitsTheScreen", 500, 300, 5000, 5000, -1.0 }),
        [] (const auto& info) { return std::string (info.param.label); });

    TEST_F (SkinPageTest, aSkinWithoutASizeShowsOnlyTheChooserRow)
    {
        // A skin without bounds, opened with scale −1.
        load ("<skin name='empty'/>");
        SkinGUI page (&skin, -1.0);
        EXPECT_EQ (page.getHeight(), SkinGUI::chooserHeight);

        // A parent's size keeps its width; the next message of the skin takes the height back.
        page.setSize (400, 300);
        skin.sendChangeMessage();
        MessagePump::run (20);
        // The width of 400 set above stays. Only the height returns to the chooser row.
        EXPECT_EQ (page.getHeight(), SkinGUI::chooserHeight);
        EXPECT_TRUE (page.getFileChooser().isVisible());
        // The chooser spans the page's full width at the top.
        EXPECT_EQ (page.getFileChooser().getBounds(), juce::Rectangle<int> (0, 0, 400, SkinGUI::chooserHeight));
        EXPECT_TRUE (page.getCompGUIs().isEmpty());
    }

    //==============================================================================
    TEST_F (SkinPageTest, controlViewsLieOnTheirAreasAtTheScaleFromTheSkinsOrigin)
    {
        // Worked numbers: the level area 130,70 minus the origin 100,50 gives 30,20. At scale 1.5
        // that is 45,30 with size 60 × 60. The control area 140,80 lies 10,10 inside the graphic
        // area, which becomes 15,15 with size 30 × 30 at 1.5.
        load (skinXml ("100,50,300,200",
                       compXml ("level", 1, 63, "130,70,40,40", "usecontrollarea='1' controllarea='140,80,20,20'")
                       + compXml ("on", 2, 1, "130,70,60,40")));
        SkinGUI page (&skin, 1.5);
        page.setVisible (true);

        ASSERT_EQ (page.getCompGUIs().size(), 2);
        // The skin file's first control is made last, so it lies on top.
        auto* picture = page.getCompGUIs()[1];
        // The holder at index 1 belongs to the same comp as the picture at index 1.
        auto* holder = page.getCompControls()[1];
        ASSERT_EQ (picture->getComp()->getName(), "level");
        // The component ID differs from the comp name by its first letter's case.
        EXPECT_EQ (picture->getComponentID(), "Level");
        EXPECT_EQ (picture->getBounds(), juce::Rectangle<int> (45, 30, 60, 60));
        EXPECT_EQ (holder->getBounds(), juce::Rectangle<int> (45, 30, 60, 60));
        ASSERT_NE (holder->getControl(), nullptr);
        EXPECT_EQ (holder->getControl()->getBounds(), juce::Rectangle<int> (15, 15, 30, 30));
        // The holder is invisible, with alpha 0, yet the hit tests below still reach it.
        EXPECT_EQ (holder->getAlpha(), 0.0f);

        // The mouse reaches the control on its area; elsewhere on the picture it stops at
        // the holder, also where the later control "on" lies beneath.
        EXPECT_EQ (page.getComponentAt (75, 60), holder->getControl());
        // The point 50,35 is on the picture (45 to 105) but before the control, which starts at 45
        // + 15 = 60. So the hit goes to the holder.
        EXPECT_EQ (page.getComponentAt (50, 35), holder);
        // The "on" area, 130,70,60,40, becomes 45,30 with size 90 × 60 at 1.5. So x 120 lies past
        // the level picture and only on "on", which sits at index 0.
        EXPECT_EQ (page.getComponentAt (120, 60), page.getCompControls()[0]->getControl());

        // A new scale moves them.
        skin.setScale (1.0, true);
        // At scale 1.0 the offsets are just the skin-relative numbers: 30,20 with size 40 × 40,
        // and a control at 10,10 with size 20 × 20.
        EXPECT_EQ (picture->getBounds(), juce::Rectangle<int> (30, 20, 40, 40));
        EXPECT_EQ (holder->getControl()->getBounds(), juce::Rectangle<int> (10, 10, 20, 20));
    }

    //==============================================================================
    struct FrameCase
    {
        const char* label;
        // Comp type and last frame index, as in compXml.
        int type, end;
        bool interpolation;
        double value;
        // The red expected at the view's centre.
        int expectedRed;
    };

    struct FrameChoice : SkinPageTest, ::testing::WithParamInterface<FrameCase> {};

    int mix (int frame, int next, double amount)
    {
        // A linear blend of two frames' reds, rounded. mix(31, 32, 0.5) lies halfway between the
        // reds of frames 31 and 32.
        return juce::roundToInt (SkinFolder::stripRed (frame) + amount * (SkinFolder::stripRed (next) - SkinFolder::stripRed (frame)));
    }

    TEST_P (FrameChoice, drawsTheFrameOfTheValueAndFadesIntoTheNext)
    {
        const auto& c = GetParam();
        // Writes one frame more than `end`, so frames 0 to end all exist.
        folder.writeStrip ("level", 40, 40, c.end + 1);
        load (skinXml ("0,0,100,100", compXml ("level", c.type, c.end, "10,10,40,40",
                                               juce::String ("interpolation='") + (c.interpolation ? "1" : "0") + "'")));
        level.setValue (nullptr, {}, true, c.value);
        SkinGUI page (&skin, 1.0);
        MessagePump::run (10);

        auto* view = pictureOf (page, "level");
        ASSERT_NE (view, nullptr);
        // Pixel 20,20 is the centre of the 40 × 40 view at scale 1.0.
        const auto image = snapshot (*view);
        EXPECT_TRUE (paint::near (image.getPixelAt (20, 20), juce::Colour ((juce::uint8) c.expectedRed, 0, 0, (juce::uint8) 255)))
            << image.getPixelAt (20, 20).toDisplayString (true) << " expected red " << c.expectedRed;
        // The frame fills the whole view.
        EXPECT_TRUE (paint::near (image.getPixelAt (1, 38), image.getPixelAt (20, 20)));
    }

    // With type 1 the position is value × end. For "halfway", 0.5 × 63 = 31.5 picks frame 31, and
    // interpolation adds half of frame 32. For type 2, "switchOfFour" at 0.5 picks frame 1, the
    // same frame as position 1.5, and only blends when interpolation is on.
    INSTANTIATE_TEST_SUITE_P (Skin, FrameChoice,
        ::testing::Values (FrameCase { "halfway", 1, 63, false, 0.5, SkinFolder::stripRed (31) },
                           FrameCase { "halfwayBlended", 1, 63, true, 0.5, mix (31, 32, 0.5) },
                           FrameCase { "endShowsTheLastFrameAlone", 1, 63, true, 1.0, SkinFolder::stripRed (63) },
                           FrameCase { "startShowsTheFirstFrame", 1, 63, true, 0.0, SkinFolder::stripRed (0) },
                           FrameCase { "switchOff", 2, 1, false, 0.0, SkinFolder::stripRed (0) },
                           FrameCase { "switchOn", 2, 1, false, 1.0, SkinFolder::stripRed (1) },
                           FrameCase { "switchOfFourAnyValueIsOn", 2, 3, false, 0.5, SkinFolder::stripRed (1) },
                           FrameCase { "switchOfFourBlended", 2, 3, true, 0.5, mix (1, 2, 0.5) }),
        [] (const auto& info) { return std::string (info.param.label); });

    TEST (SkinFrames, aPositionPicksItsFrameAndTheShareOfTheNext)
    {
        // Position 31.25 splits into frame 31 and a 0.25 share of frame 32.
        const auto f = SkinCompGUI::chooseFrames (31.25, 1, true);
        EXPECT_EQ (f.frame, 31);
        EXPECT_FLOAT_EQ (f.nextOpacity, 0.25f);
        // Without interpolation, the next frame's share is always 0.
        EXPECT_EQ (SkinCompGUI::chooseFrames (31.25, 1, false).nextOpacity, 0.0f);
        // For type 2, a tiny nonzero position already picks frame 1.
        EXPECT_EQ (SkinCompGUI::chooseFrames (0.001, 2, false).frame, 1);
    }

    //==============================================================================
    TEST_F (SkinPageTest, aValueFromTheHostRedrawsItsControl)
    {
        // A 64-frame strip, so value 1.0 maps to frame 63.
        folder.writeStrip ("level", 40, 40, 64);
        load (skinXml ("0,0,100,100", compXml ("level", 1, 63, "10,10,40,40")));
        level.setValue (nullptr, {}, true, 0.0);
        SkinGUI page (&skin, 1.0);
        MessagePump::run (10);

        // Point 30,30 is inside the 10,10,40,40 area at scale 1.0.
        const auto redAt = [&page] { return snapshot (page).getPixelAt (30, 30).getRed(); };
        EXPECT_EQ (redAt(), SkinFolder::stripRed (0));

        // Automation arrives on the host's thread; the picture follows on the message thread.
        std::thread host ([this] { level.setValue (nullptr, {}, true, 1.0); });
        host.join();
        EXPECT_TRUE (MessagePump::runUntil ([&] { return redAt() == SkinFolder::stripRed (63); }));
    }

    TEST_F (SkinPageTest, aReadoutWritesTheParametersTextIntoItsAreaAtTheSkinsScale)
    {
        // Three frames with end 2. Every value tested below stays under position 1, so frame 0 is
        // always shown.
        folder.writeStrip ("level", 60, 40, 3);
        load (skinXml ("0,0,100,80", compXml ("level", 1, 2, "20,10,60,40", "readoutarea='30,30,40,16'")));
        level.setValue (nullptr, {}, true, 0.25);
        SkinGUI page (&skin, 1.5);
        MessagePump::run (10);
        auto* view = pictureOf (page, "level");
        ASSERT_NE (view, nullptr);
        // The area 20,10,60,40 at 1.5 gives 30,15 with size 90 × 60.
        ASSERT_EQ (view->getBounds(), juce::Rectangle<int> (30, 15, 90, 60));

        // Frame 0 fills the view with its red; the text lies over it in the readout area,
        // taken from the control's area and scaled as the picture is.
        const juce::Rectangle<float> area (15.0f, 30.0f, 60.0f, 24.0f);
        const auto expected = [&] (const juce::String& text)
        {
            // Builds the expected picture: frame 0's red with the readout drawn by the same static
            // method the view uses.
            auto image = paint::filled (view->getWidth(), view->getHeight(), juce::Colour ((juce::uint8) SkinFolder::stripRed (0), 0, 0));
            juce::Graphics g (image);
            SkinCompGUI::drawReadout (g, text, area);
            return image;
        };
        // Three units of tolerance per channel leave room for small rendering differences.
        const auto matches = [] (const juce::Image& a, const juce::Image& b) { return paint::samePixels (a, b, 3); };

        for (const double value : { 0.25, 0.26, 0.333 })
        {
            level.setValue (nullptr, {}, true, value);
            MessagePump::run (10);
            const auto text = level.getTextForValue();
            const auto shown = snapshot (*view);
            EXPECT_TRUE (matches (shown, expected (text))) << text;
            // "0.50" is the text of the starting value. A match would mean the readout kept stale
            // text.
            EXPECT_FALSE (matches (shown, expected ("0.50"))) << text;
        }
    }

    //==============================================================================
    TEST_F (SkinPageTest, anEllipseMaskHidesTheCornersAndASoftEdgeFades)
    {
        folder.writeStrip ("level", 40, 40, 1);
        folder.writeStrip ("on", 40, 40, 2);
        // Level gets an ellipse clip. "on" gets no clip but a soft edge.
        load (skinXml ("0,0,100,100", compXml ("level", 1, 0, "0,0,40,40", "clip='1'")
                                      + compXml ("on", 1, 0, "50,50,40,40", "clip='0' gradient='0.5'")));
        SkinGUI page (&skin, 1.0);
        MessagePump::run (10);

        auto* ellipse = pictureOf (page, "level");
        auto* soft = pictureOf (page, "on");
        ASSERT_NE (ellipse, nullptr);
        ASSERT_NE (soft, nullptr);
        EXPECT_FALSE (ellipse->isOpaque());
        EXPECT_FALSE (soft->isOpaque());
        // The mask covers exactly the view.
        EXPECT_EQ (ellipse->getMask().getBounds(), ellipse->getLocalBounds());

        const auto round = snapshot (*ellipse);
        // Pixel 1,1 is outside the inscribed ellipse, so it is fully transparent. The centre stays
        // opaque.
        EXPECT_EQ (round.getPixelAt (1, 1).getAlpha(), 0);
        EXPECT_EQ (round.getPixelAt (20, 20).getAlpha(), 255);

        const auto faded = snapshot (*soft);
        EXPECT_EQ (faded.getPixelAt (20, 20).getAlpha(), 255);
        // Pixel 2 rows from the top falls inside the soft edge, so it is partly transparent: above
        // 0 but below half.
        EXPECT_LT (faded.getPixelAt (20, 2).getAlpha(), 128);
        EXPECT_GT (faded.getPixelAt (20, 2).getAlpha(), 0);

        // On the page, the background shows through the hidden corner.
        const auto whole = snapshot (page);
        EXPECT_TRUE (paint::near (whole.getPixelAt (1, 1), backgroundColour, 3));
    }

    TEST_F (SkinPageTest, aViewWithoutAreaHasNoMaskUntilItGetsASize)
    {
        folder.writeStrip ("level", 40, 40, 1);
        // A zero-size graphic area gives the view empty bounds.
        load (skinXml ("0,0,100,100", compXml ("level", 1, 0, "10,10,0,0", "clip='1'")));
        SkinGUI page (&skin, 1.0);
        MessagePump::run (10);

        auto* view = pictureOf (page, "level");
        ASSERT_NE (view, nullptr);
        EXPECT_TRUE (view->getLocalBounds().isEmpty());
        // An empty view has no mask, and the page shows its background there.
        EXPECT_TRUE (view->getMask().isNull());
        EXPECT_TRUE (paint::near (snapshot (page).getPixelAt (10, 10), backgroundColour, 3));

        // Changing the comp's area in place is expected to reach the view through the message
        // loop.
        skin.getCompList().getItem (0)->getGraphicArea().setBounds (10, 10, 30, 30);
        MessagePump::run (10);
        // The mask is rebuilt at the new 30 × 30 size. Point 25,25 now lies inside the area 10 to
        // 40.
        EXPECT_EQ (view->getMask().getBounds(), juce::Rectangle<int> (30, 30));
        EXPECT_EQ (snapshot (page).getPixelAt (25, 25).getRed(), SkinFolder::stripRed (0));
    }

    //==============================================================================
    struct LoadingOverlay : ::testing::Test
    {
        LoadingOverlay()
        {
            // Three one-frame strips, each counted as a picture by the loader.
            for (auto id : { "a", "b", "c" })
                folder.writeStrip (id, 40, 40, 1);
            SkinFolder::writePng (folder.folder.getChildFile ("background.jpg"), paint::filled (30, 20, backgroundColour));
        }

        // Opens the gate so a decode still held back can finish before the skin is destroyed.
        ~LoadingOverlay() override { gate.open = true; }

        /** Hears the loader's messages as the page does, in the same delivery. */
        struct LoaderEar : juce::ChangeListener
        {
            explicit LoaderEar (Skin& s) : skin (s) { skin.getLoader().addChangeListener (this); }
            ~LoaderEar() override { skin.getLoader().removeChangeListener (this); }
            // Records the progress when the message is handled, not when it was sent.
            void changeListenerCallback (juce::ChangeBroadcaster*) override { told = skin.getLoaderProgress(); }

            Skin& skin;
            // −1 means no message has arrived yet.
            double told = -1.0;   // the progress when the last message arrived
        };

        /** Runs the message loop until the loader's message about this progress has reached
            the page (which then acts on what was decoded). */
        bool pageToldOf (double progress)
        {
            // The small tolerance absorbs rounding in quarter steps of the progress.
            return MessagePump::runUntil ([&] { return ear.told >= progress - 1e-9; });
        }

        SkinFolder folder;
        DecodeGate gate;
        // Decoding waits on `gate`, so each test releases the background and each strip in turn.
        GatedSkin<Skin> skin { gate };
        LoaderEar ear { skin };
    };

    TEST_F (LoadingOverlay, showsTheProgressUntilTheBackgroundThenEachControlOnceItsStripIsDecoded)
    {
        ASSERT_TRUE (skin.loadFromFile (folder.writeSkinFile (skinXml ("0,0,200,100",
            compXml ("a", 1, 0, "0,0,40,40") + compXml ("b", 1, 0, "50,0,40,40") + compXml ("c", 1, 0, "100,0,40,40")))));
        SkinGUI page (&skin, 1.0);
        // Waits until decoding is held at the gate before checking the veil.
        ASSERT_TRUE (MessagePump::runUntil ([&] { return gate.entered > 0; }));

        // Nothing decoded: one veil over the whole page, and no picture read.
        ASSERT_TRUE (pageToldOf (0.0));
        EXPECT_TRUE (page.isLoading());
        EXPECT_EQ (skin.getLoaderProgress(), 0.0);
        auto image = snapshot (page);
        for (const auto corner : { juce::Point<int> (1, 1), juce::Point<int> (198, 1), juce::Point<int> (1, 90),
                                   juce::Point<int> (198, 90), juce::Point<int> (100, 20), juce::Point<int> (100, 80) })
            EXPECT_EQ (image.getPixelAt (corner.x, corner.y), SkinGUI::loadingVeilColour) << corner.toString();
        // No background pixel may show yet, anywhere on the page.
        EXPECT_EQ (paint::count (image, backgroundColour, 3), 0);

        // The background, decoded first, shows at once, also where the controls lie; their
        // strips do not, until they are decoded.
        gate.backgroundOpen = true;
        ASSERT_TRUE (MessagePump::runUntil ([&] { return ! page.isLoading(); }));
        ASSERT_TRUE (pageToldOf (0.25));
        // The background counts as one of four pictures: itself plus three strips.
        EXPECT_NEAR (skin.getLoaderProgress() * 100.0, 25.0, 1e-9); // a quarter: the background and three strips
        // The images are still unset while strips remain, yet the page already draws what has been
        // decoded.
        EXPECT_EQ (skin.getImages(), nullptr);
        image = snapshot (page);
        const juce::Point<int> controls[] = { { 20, 20 }, { 70, 20 }, { 120, 20 } };
        for (const auto& at : controls)
            EXPECT_TRUE (paint::near (image.getPixelAt (at.x, at.y), backgroundColour, 3)) << at.toString();
        EXPECT_TRUE (paint::near (image.getPixelAt (195, 95), backgroundColour, 3));

        // One strip decoded: its control shows, the two others still show the background.
        gate.step.signal();
        ASSERT_TRUE (pageToldOf (0.5));
        EXPECT_EQ (skin.getImages(), nullptr);
        image = snapshot (page);
        int shown = 0, waiting = 0;
        for (const auto& at : controls)
        {
            shown += image.getPixelAt (at.x, at.y).getRed() == SkinFolder::stripRed (0) ? 1 : 0;
            waiting += paint::near (image.getPixelAt (at.x, at.y), backgroundColour, 3) ? 1 : 0;
        }
        EXPECT_EQ (shown, 1);
        EXPECT_EQ (waiting, 2);

        // Releases everything still held.
        gate.open = true;
        ASSERT_TRUE (waitForLoader (skin));
        ASSERT_TRUE (pageToldOf (1.0));
        EXPECT_FALSE (page.isLoading());
        const auto loaded = snapshot (page);
        EXPECT_TRUE (paint::near (loaded.getPixelAt (195, 95), backgroundColour, 3));
        EXPECT_EQ (loaded.getPixelAt (20, 20).getRed(), SkinFolder::stripRed (0));
    }

    TEST_F (LoadingOverlay, theBarCoversTheShareDecodedWhenThereIsNoBackground)
    {
        // Removes the background so it cannot decode. The gate's background flag is opened so
        // nothing waits for it.
        folder.folder.getChildFile ("background.jpg").deleteFile();
        gate.backgroundOpen = true;
        ASSERT_TRUE (skin.loadFromFile (folder.writeSkinFile (skinXml ("0,0,200,100",
            compXml ("a", 1, 0, "0,0,40,40") + compXml ("b", 1, 0, "50,0,40,40") + compXml ("c", 1, 0, "100,0,40,40")))));
        SkinGUI page (&skin, 1.0);

        // The missing background counts as one of four pictures: a quarter at once.
        for (const int percent : { 25, 50, 75 })
        {
            ASSERT_TRUE (pageToldOf (percent / 100.0));
            EXPECT_TRUE (page.isLoading());
            EXPECT_NEAR (skin.getLoaderProgress() * 100.0, percent, 1e-9);
            const auto image = snapshot (page);
            // One veil over the whole page, whatever the progress: nothing looks half drawn.
            EXPECT_GT (paint::count (image, SkinGUI::loadingVeilColour, 0), 200 * 100 * 8 / 10);
            // The progress: a slim bar along the bottom edge, the decoded share of its width.
            const int bar = page.getLoadingBarHeight();
            EXPECT_EQ (bar, 2);
            // The bar spans the page's 200 pixels, so the share covers 2 × percent pixels. At 25%,
            // pixel 47 is lit and pixel 53 is not, both on the bottom row 99.
            const auto lit = image.getPixelAt (2 * percent - 3, 99), unlit = image.getPixelAt (2 * percent + 3, 99);
            EXPECT_GT (lit.getBrightness(), SkinGUI::loadingVeilColour.getBrightness() + 0.2f) << percent;
            EXPECT_EQ (unlit, SkinGUI::loadingVeilColour) << percent;
            // The row just above the 2-pixel bar stays veil colour.
            EXPECT_EQ (image.getPixelAt (2 * percent - 3, 99 - bar), SkinGUI::loadingVeilColour) << percent;
            // Lets one more strip decode for the next quarter.
            gate.step.signal();
        }
        gate.open = true;
        ASSERT_TRUE (waitForLoader (skin));
    }

    TEST (LoadingText, givesThePercentageInItsShortestForm)
    {
        EXPECT_EQ (SkinGUI::getLoadingText (0.0), "loading 0%");
        EXPECT_EQ (SkinGUI::getLoadingText (0.25), "loading 25%");
        EXPECT_EQ (SkinGUI::getLoadingText (0.375), "loading 37.5%");
        // One third prints with as many digits as shown. Only trailing zeros are dropped, as the
        // 0% and 25% cases show.
        EXPECT_EQ (SkinGUI::getLoadingText (1.0 / 3.0), "loading 33.3333%");
    }

    //==============================================================================
    TEST_F (SkinPageTest, readoutsFollowTheSkinsSetting)
    {
        load (skinXml ("0,0,100,100", compXml ("level", 1, 0, "10,10,40,40")));
        SkinGUI page (&skin, 1.0);

        // The control inside the first holder, whose group reports the skin's readout setting.
        auto* control = page.getCompControls()[0]->getControl();
        ASSERT_NE (control, nullptr);
        // The flag is read again on each query; no message loop runs between the change and the
        // check.
        skin.showReadouts = false;
        EXPECT_FALSE (ParameterGroup::findParameterGroup (control)->isShowingReadouts());
        skin.showReadouts = true;
        EXPECT_TRUE (ParameterGroup::findParameterGroup (control)->isShowingReadouts());
    }

    TEST_F (SkinPageTest, theChooserOffersSkinFilesAndHandsTheChoiceOn)
    {
        load (skinXml ("0,0,100,100", ""));
        juce::File offered;
        // The callback receives the chosen file and returns true. The page leaves reading the file
        // to it.
        SkinGUI page (&skin, 1.0, [&offered] (const juce::File& f) { offered = f; return true; });

        EXPECT_TRUE (page.getFileChooser().isVisible());

        SkinFolder other ("other");
        const auto chosen = other.writeSkinFile (skinXml ("0,0,100,100", compXml ("level", 1, 0, "10,10,40,40")));
        // A synchronous notification, so the callback has run before the next line.
        page.getFileChooser().setCurrentFile (chosen, false, juce::sendNotificationSync);
        EXPECT_EQ (offered, chosen);
        // The page itself reads nothing: the choice decides.
        EXPECT_EQ (skin.getFile(), folder.folder.getChildFile ("skin.vexoskin"));
    }

    TEST_F (SkinPageTest, withoutAChoiceOnlySkinsBesideTheCurrentOneAreRead)
    {
        load (skinXml ("0,0,100,100", ""));
        SkinGUI page (&skin, 1.0);

        // Outside the skins folder: refused.
        SkinFolder elsewhere ("other");
        const auto outside = elsewhere.writeSkinFile (skinXml ("0,0,300,100", compXml ("level", 1, 0, "10,10,40,40")));
        // Without a callback, a file outside the skins folder is refused, and the skin keeps its
        // file.
        page.getFileChooser().setCurrentFile (outside, false, juce::sendNotificationSync);
        EXPECT_EQ (skin.getFile(), folder.folder.getChildFile ("skin.vexoskin"));

        // A folder in the same skins folder: read, its controls built, the chooser hidden.
        const auto beside = folder.skins.getChildFile ("beside");
        beside.createDirectory();
        const auto file = beside.getChildFile ("skin.vexoskin");
        file.replaceWithText (skinXml ("0,0,300,100", compXml ("level", 1, 0, "10,10,40,40")));
        page.getFileChooser().setCurrentFile (file, false, juce::sendNotificationSync);
        EXPECT_EQ (skin.getFile(), file);
        // The controls are built through the message loop, so the test waits for them.
        EXPECT_TRUE (MessagePump::runUntil ([&] { return page.getCompGUIs().size() == 1; }));
        EXPECT_FALSE (page.getFileChooser().isVisible());
        // The page takes the new skin's width, 300, at whatever scale the skin settled on.
        EXPECT_EQ (page.getWidth(), (int) (300 * skin.getScale()));
    }
}
