// A user's drag with the real pointer: from the preset bar over drop targets, which show
// whether they want the preset list and which zone is under the pointer, and onto one.
#include "ScreenPointer.h"

#include "../MessagePump.h"
#include "../toolkit/PaintSupport.h"
#include "../views/PresetViewSupport.h"

#include "model/SimpleParameter.h"
#include "toolkit/TarnyLook.h"
#include "toolkit/ToolbarSlider.h"
#include "views/PresetListGUI.h"

#include <gtest/gtest.h>

namespace
{
    /** A window with the preset bar on top and two targets under it: the left one wants
        whatever is dragged and has two zones, the right one wants nothing, as a toolbar
        slider. */
    struct DragUnderXvfb : PresetViewFixture
    {
        DragUnderXvfb()
        {
            window.setSize (480, 120);
            window.addAndMakeVisible (bar);
            bar.setBounds (10, 10, 400, 28);
            window.addAndMakeVisible (wanting);
            wanting.setBounds (10, 60, 200, 40);
            wanting.addDropZone (&before);
            wanting.addDropZone (&after);
            wanting.interest = true;
            window.addAndMakeVisible (refusing);
            refusing.setBounds (260, 60, 200, 40);
            refusing.interest = false;

            window.addToDesktop (0);
            window.setTopLeftPosition (100, 100);
            window.setVisible (true);
            window.addMouseListener (&seen, true);
        }

        ~DragUnderXvfb() override
        {
            window.removeMouseListener (&seen);
            pointer.release();
            MessagePump::runUntil ([this] { return ! window.isDragAndDropActive(); }, 3000);
            wanting.removeDropZone (&before);
            wanting.removeDropZone (&after);
            window.removeFromDesktop();
        }

        juce::Component& child (const juce::String& id) { return *bar.findChildWithID (id); }

        static juce::Point<int> centreOf (juce::Component& c) { return c.localPointToGlobal (c.getLocalBounds().getCentre()); }

        /** Moves the pointer in small steps, as a hand would, each seen by JUCE before the
            next is made; false if one is not. */
        bool glideTo (juce::Point<int> to)
        {
            const auto from = juce::Desktop::getMousePosition();
            for (int i = 1; i <= 8; ++i)
            {
                const auto step = from + (to - from) * i / 8;
                pointer.moveTo (step);
                if (! MessagePump::runUntil ([&] { return seen.at == step; }, 10000))
                    return false;
            }
            return true;
        }

        /** The screen under the component, once it shows what the check wants. */
        juce::Image screenOf (juce::Component& c, std::function<bool (const juce::Image&)> check)
        {
            juce::Image shot;
            MessagePump::runUntil ([&]
            {
                shot = pointer.grab (c.getScreenBounds());
                return check (shot);
            }, 10000);
            return shot;
        }

        void saveIfAsked (const juce::Image& image, const juce::String& name)
        {
            const auto folder = juce::SystemStats::getEnvironmentVariable ("ETORK_SCREENSHOTS", {});
            if (folder.isEmpty())
                return;
            juce::File file (juce::File (folder).getChildFile (name + ".png"));
            file.deleteFile();
            juce::FileOutputStream out (file);
            juce::PNGImageFormat().writeImageToStream (image, out);
        }

        /** Where JUCE last delivered a move or a drag inside the window. */
        struct SeenPointer : juce::MouseListener
        {
            void mouseMove (const juce::MouseEvent& e) override { at = e.getScreenPosition(); }
            void mouseDrag (const juce::MouseEvent& e) override { at = e.getScreenPosition(); }
            juce::Point<int> at;
        };

        PresetListGUI bar { &list };
        RecordingTarget wanting, refusing;
        DropZone before { "drop before", { 0, 0, 200, 20 } };
        DropZone after { "drop after", { 0, 20, 200, 20 } };
        ScreenPointer pointer;
        SeenPointer seen;
    };

    /** Lets JUCE take in the pointer's events until the condition holds (a loaded machine
        may take a while; a condition that holds ends the wait at once). */
    template <typename Condition>
    bool settles (Condition condition) { return MessagePump::runUntil (condition, 10000); }

    juce::Colour overBlack (juce::Colour c, float alpha) { return juce::Colours::black.overlaidWith (c.withAlpha (alpha)); }

    TEST_F (DragUnderXvfb, aPresetDragHighlightsTheTargetsFollowsTheZonesAndDrops)
    {
        ASSERT_TRUE (pointer.isConnected());
        auto& name = child ("PresetBrowser");
        ASSERT_TRUE (pointer.pointAt (name));

        pointer.press();
        ASSERT_TRUE (settles ([&] { return name.isMouseButtonDown(); }));
        pointer.moveTo (centreOf (name) + juce::Point<int> (3, 2));
        ASSERT_TRUE (settles ([&] { return window.isDragAndDropActive(); }));

        // The drag carries the preset list and this window's history.
        auto* holder = TarnwellTreeItemDragAndDropComponent::getInstance();
        ASSERT_EQ (holder->getDraggedObjects().size(), 1);
        EXPECT_EQ (holder->getDraggedObjects()[0], static_cast<DraggableObject*> (&list));
        EXPECT_EQ (holder->getHistory(), &window.history);

        // Every target knows at once whether it is a candidate; the bar does not take its
        // own list, which is no preset item.
        EXPECT_TRUE (wanting.isDragActive() && wanting.isInterestedInDrag());
        EXPECT_TRUE (refusing.isDragActive() && ! refusing.isInterestedInDrag());
        EXPECT_TRUE (bar.isDragActive() && ! bar.isInterestedInDrag());

        // Over the upper zone: it is tinted strongly, the lower one lightly, and the target
        // that wants nothing is veiled.
        ASSERT_TRUE (glideTo (wanting.localPointToGlobal (juce::Point<int> (100, 10))));
        ASSERT_TRUE (settles ([&] { return wanting.getHoverZone() == &before; }));

        const auto strong = overBlack (TarnyLook::accentColour, 0.666f);
        const auto light = overBlack (TarnyLook::accentColour, 0.333f);
        const auto wantingShot = screenOf (wanting, [&] (const juce::Image& s)
        {
            return paint::near (s.getPixelAt (4, 4), strong, 4) && paint::near (s.getPixelAt (4, 36), light, 4);
        });
        EXPECT_TRUE (paint::near (wantingShot.getPixelAt (4, 4), strong, 4)) << wantingShot.getPixelAt (4, 4).toString();
        EXPECT_TRUE (paint::near (wantingShot.getPixelAt (4, 36), light, 4)) << wantingShot.getPixelAt (4, 36).toString();

        const auto veiled = juce::Colours::black.overlaidWith (TarnyLook::shadeColour);
        const auto refusingShot = screenOf (refusing, [&] (const juce::Image& s) { return paint::near (s.getPixelAt (100, 20), veiled, 4); });
        EXPECT_TRUE (paint::near (refusingShot.getPixelAt (100, 20), veiled, 4)) << refusingShot.getPixelAt (100, 20).toString();

        // The drag image, the list's icon in white, follows the pointer.
        const auto around = juce::Rectangle<int> (48, 48).withCentre (juce::Desktop::getMousePosition());
        MessagePump::runUntil ([&] { return paint::count (pointer.grab (around), TarnyLook::textColour, 8) > 0; });
        EXPECT_GT (paint::count (pointer.grab (around), TarnyLook::textColour, 8), 0);
        saveIfAsked (pointer.grab (window.getScreenBounds()), "drag-over-upper-zone");

        // Into the lower zone, and drop there.
        ASSERT_TRUE (glideTo (wanting.localPointToGlobal (juce::Point<int> (150, 30))));
        ASSERT_TRUE (settles ([&] { return wanting.getHoverZone() == &after; }));

        pointer.release();
        ASSERT_TRUE (settles ([&] { return ! window.isDragAndDropActive(); }));
        ASSERT_EQ (wanting.drops.size(), 1u);
        EXPECT_TRUE (after.area.contains (wanting.drops[0].x, wanting.drops[0].y));
        EXPECT_EQ (wanting.drops[0].history, &window.history);
        EXPECT_TRUE (refusing.drops.empty());
        for (auto* target : std::initializer_list<AudioDragAndDropTarget*> { &wanting, &refusing, &bar })
        {
            EXPECT_FALSE (target->isDragActive());
            EXPECT_FALSE (target->isInterestedInDrag());
        }

        // With the drag over, nothing is highlighted any more.
        const auto settled = screenOf (wanting, [] (const juce::Image& s) { return paint::near (s.getPixelAt (4, 36), juce::Colours::black, 4); });
        EXPECT_TRUE (paint::near (settled.getPixelAt (4, 36), juce::Colours::black, 4));
    }

    TEST_F (DragUnderXvfb, aDropWhereNothingWantsItChangesNothing)
    {
        ASSERT_TRUE (pointer.isConnected());
        auto& snapshot = child ("SnapShotButton");
        ASSERT_TRUE (snapshot.isVisible());
        ASSERT_TRUE (pointer.pointAt (snapshot));

        pointer.press();
        ASSERT_TRUE (settles ([&] { return snapshot.isMouseButtonDown(); }));
        ASSERT_TRUE (glideTo (centreOf (refusing)));
        ASSERT_TRUE (window.isDragAndDropActive());

        pointer.release();
        ASSERT_TRUE (settles ([&] { return ! window.isDragAndDropActive(); }));
        EXPECT_TRUE (refusing.drops.empty());
        EXPECT_TRUE (wanting.drops.empty());
        // A drag that began on the snapshot button takes no snapshot.
        EXPECT_EQ (list.getNumSnapshots(), 0);
        EXPECT_FALSE (window.history.canUndo());
    }

    /** The stage above with a toolbar slider right of the preset bar. */
    struct DragOntoToolbarSlider : DragUnderXvfb
    {
        DragOntoToolbarSlider()
        {
            window.addAndMakeVisible (slider);
            slider.setBounds (420, 10, 50, 28);
        }

        SimpleParameter ceiling { "ceiling", -24.0, 0.0, -1.0 };
        ToolbarSlider slider { &ceiling, {}, false };
    };

    TEST_F (DragOntoToolbarSlider, aPresetOverAToolbarSliderIsVeiledWithoutZonesAndItsDropChangesNothing)
    {
        ASSERT_TRUE (pointer.isConnected());
        auto& name = child ("PresetBrowser");
        ASSERT_TRUE (pointer.pointAt (name));

        // A spot at the slider's left edge, clear of its text, as it shows before the drag
        // (once the window's paint has reached the screen).
        const juce::Point<int> spot (3, 14);
        ASSERT_TRUE (settles ([&] { return pointer.showsAsPainted (window); }));
        const auto plain = pointer.grab (slider.getScreenBounds()).getPixelAt (spot.x, spot.y);

        pointer.press();
        ASSERT_TRUE (settles ([&] { return name.isMouseButtonDown(); }));
        pointer.moveTo (centreOf (name) + juce::Point<int> (3, 2));
        ASSERT_TRUE (settles ([&] { return window.isDragAndDropActive(); }));
        EXPECT_TRUE (slider.isDragActive());
        EXPECT_FALSE (slider.isInterestedInDrag());

        // Told at the start, the slider veils itself at once.
        const auto veiled = plain.overlaidWith (TarnyLook::shadeColour);
        const auto during = screenOf (slider, [&] (const juce::Image& s) { return paint::near (s.getPixelAt (spot.x, spot.y), veiled, 4); });
        EXPECT_TRUE (paint::near (during.getPixelAt (spot.x, spot.y), veiled, 4)) << during.getPixelAt (spot.x, spot.y).toString();
        saveIfAsked (pointer.grab (window.getScreenBounds()), "drag-over-toolbar-slider");

        // Over it no zone lights up, and the drop there does nothing.
        ASSERT_TRUE (glideTo (centreOf (slider)));
        EXPECT_EQ (slider.getHoverZone(), nullptr);

        pointer.release();
        ASSERT_TRUE (settles ([&] { return ! window.isDragAndDropActive(); }));
        EXPECT_FALSE (slider.isDragActive());
        EXPECT_DOUBLE_EQ (ceiling.getValue(), -1.0);
        EXPECT_TRUE (ceiling.getTargetConnections().isEmpty());
        EXPECT_FALSE (window.history.canUndo());
        EXPECT_EQ (list.getCurrentPreset(), nullptr);

        // The veil goes with the drag (seen with the pointer elsewhere).
        pointer.moveTo (centreOf (refusing));
        const auto after = screenOf (slider, [&] (const juce::Image& s) { return paint::near (s.getPixelAt (spot.x, spot.y), plain, 4); });
        EXPECT_TRUE (paint::near (after.getPixelAt (spot.x, spot.y), plain, 4)) << after.getPixelAt (spot.x, spot.y).toString();
    }
}
