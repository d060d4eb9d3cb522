// Overlays shown, toggled, replaced and closed over a window's layout slots.
#include "../MessagePump.h"

#include "frame/LayoutStore.h"
#include "toolkit/LayoutSlotProvider.h"
#include "toolkit/TarnyLook.h"

#include <gtest/gtest.h>

namespace
{
    /** Tells when it is deleted. */
    struct Panel : juce::Component
    {
        // Holds a reference to a flag owned by the test, so the flag must be declared before
        // whatever ends up deleting the panel.
        explicit Panel (bool& deletedFlag) : deleted (deletedFlag) {}
        ~Panel() override { deleted = true; }
        bool& deleted;
    };

    /** A window 400 × 300 with one slot "product" at (10, 20, 300, 200) and a button in it. */
    struct Window
    {
        explicit Window (LayoutStore& store) : provider (&store, owner)
        {
            // The owner is made visible because JUCE's hit test skips invisible components, and
            // the margin checks rely on getComponentAt.
            owner.setSize (400, 300);
            owner.setVisible (true);
            owner.addAndMakeVisible (slot);
            slot.setBounds (10, 20, 300, 200);
            slot.addAndMakeVisible (button);
            // The button covers the whole slot. A hit at (15, 25) in the owner is (5, 5) in the
            // slot, inside the 10-pixel margin, and lands on the button unless the backdrop is on
            // top.
            button.setBounds (slot.getLocalBounds());
            // Only "product" is registered, which is why a case asking for "nowhere" finds no
            // slot.
            provider.addSlot (slot, "product");
        }

        /** Lets the animator finish its fades and deliver its change messages. */
        void settle()
        {
            auto& animator = juce::Desktop::getInstance().getAnimator();
            // Fails the test if the wait ends with the backdrop still animating. The pending
            // messages are flushed afterwards so that what the checks read is final.
            EXPECT_TRUE (MessagePump::runUntil ([&] { return ! animator.isAnimating (&provider.getBackdrop()); }));
            animator.dispatchPendingMessages();
        }

        juce::Component owner, slot;
        juce::TextButton button;
        LayoutSlotProvider provider;
    };

    int keyA = 1, keyB = 2;   // their addresses serve as two keys
    // Ten pixels on every side, so in the 300 × 200 slot the overlay is expected at (10, 10, 280,
    // 180).
    const juce::BorderSize<int> margin (10);

    enum class Given { none, fresh };
    enum class Held { none, first, given };

    struct SlotCase
    {
        const char* name;
        bool firstShown;       // an overlay with key A is shown before the call
        Given given;           // what the call passes
        const void* key;
        const char* slot;
        Held held;             // what the store holds afterwards
        const void* keyAfter;
        bool taken;            // the caller no longer owns what it passed
        bool backdropShown;    // after the animator has finished
    };

    std::ostream& operator<< (std::ostream& os, const SlotCase& c) { return os << c.name; }

    struct ShowInSlot : ::testing::TestWithParam<SlotCase> {};

    TEST_P (ShowInSlot, showsTogglesReplacesAndClosesOverlays)
    {
        const auto& c = GetParam();
        bool firstDeleted = false, givenDeleted = false; // outlive the store, which deletes its overlay
        LayoutStore store;
        Window window (store);
        auto& backdrop = window.provider.getBackdrop();

        Panel* first = nullptr;
        if (c.firstShown)
        {
            first = new Panel (firstDeleted);
            ASSERT_TRUE (window.provider.showInSlot (first, &keyA, "product", margin));
            window.settle();
        }

        // The unique_ptr keeps ownership until the provider reports that it took the panel. In
        // sameKeyToggles and missingSlot the refused panel is therefore deleted when the test
        // ends.
        auto given = c.given == Given::fresh ? std::make_unique<Panel> (givenDeleted) : nullptr;
        const bool taken = window.provider.showInSlot (given.get(), c.key, c.slot, margin);
        EXPECT_EQ (taken, c.taken);
        if (taken)
            (void) given.release();

        // Read before settling. When a first overlay was shown and the backdrop stays, an alpha
        // under one half right after the call means the fade restarted from transparent.
        const bool fadesAgain = c.firstShown && c.backdropShown && backdrop.getAlpha() < 0.5f;
        EXPECT_FALSE (fadesAgain) << "switching overlays fades the backdrop again";
        window.settle();

        switch (c.held)
        {
            case Held::none:  EXPECT_EQ (store.getOverlay(), nullptr); break;
            case Held::first: EXPECT_EQ (store.getOverlay(), first); break;
            // The given panel's pointer was released, so the panel is found as the store's
            // non-null overlay that is not the first one and was not deleted.
            case Held::given:
                ASSERT_NE (store.getOverlay(), nullptr);
                EXPECT_NE (store.getOverlay(), first);
                EXPECT_FALSE (givenDeleted);
                break;
        }
        EXPECT_EQ (window.provider.getOverlayKey(), c.keyAfter);
        // The first panel is deleted exactly when it was shown and is no longer held, whether it
        // was toggled off, replaced or closed.
        EXPECT_EQ (firstDeleted, c.firstShown && c.held != Held::first);
        EXPECT_EQ (backdrop.isVisible(), c.backdropShown);

        if (c.backdropShown)
        {
            auto* overlay = store.getOverlay();
            EXPECT_EQ (overlay->getParentComponent(), &backdrop);
            EXPECT_EQ (backdrop.getBounds(), window.slot.getBounds());
            EXPECT_EQ (overlay->getBounds(), backdrop.getLocalBounds().reduced (10));
            EXPECT_EQ (backdrop.getAlpha(), 1.0f);

            // The margin takes the click; the button beneath gets none.
            EXPECT_EQ (window.owner.getComponentAt (15, 25), &backdrop);
        }
        else
        {
            EXPECT_EQ (window.owner.getComponentAt (15, 25), &window.button);
        }
    }

    // Each row gives the setup, the call and the outcome. The setup is whether key A is shown
    // first; the call is what is passed with which key and slot. The outcome is what the store
    // holds, the reported key, whether ownership passed and whether the backdrop stays.
    INSTANTIATE_TEST_SUITE_P (LayoutSlots, ShowInSlot, ::testing::Values (
        //        name                   first  given         key    slot        held          key after  taken  shown
        SlotCase { "show",               false, Given::fresh, &keyA, "product",  Held::given,  &keyA,     true,  true },
        SlotCase { "sameKeyToggles",     true,  Given::fresh, &keyA, "product",  Held::none,   nullptr,   false, false },
        SlotCase { "otherKeyReplaces",   true,  Given::fresh, &keyB, "product",  Held::given,  &keyB,     true,  true },
        SlotCase { "nullCloses",         true,  Given::none,  &keyB, "product",  Held::none,   nullptr,   false, false },
        SlotCase { "nullOnEmptyCloses",  false, Given::none,  &keyA, "product",  Held::none,   nullptr,   false, false },
        SlotCase { "missingSlot",        true,  Given::fresh, &keyB, "nowhere",  Held::first,  &keyA,     false, true }),
        [] (const auto& info) { return std::string (info.param.name); });

    TEST (LayoutSlots, theStoresOwnOverlayHandedInWithItsKeyIsClosedAndDeleted)
    {
        bool deleted = false; // outlives the store, which deletes its overlay
        LayoutStore store;
        Window window (store);
        auto* panel = new Panel (deleted);
        window.provider.showInSlot (panel, &keyA, "product", margin);

        // Passing the panel the store already holds under the same key toggles it off. The call
        // reports it as taken because the provider deletes it, so the caller must not delete it.
        EXPECT_TRUE (window.provider.showInSlot (panel, &keyA, "product", margin));
        EXPECT_TRUE (deleted);
        EXPECT_EQ (store.getOverlay(), nullptr);
    }

    TEST (LayoutSlots, anOverlayShownRightAfterClosingStaysShown)
    {
        bool firstDeleted = false, secondDeleted = false; // outlive the store, which deletes its overlay
        LayoutStore store;
        Window window (store);
        window.provider.showInSlot (new Panel (firstDeleted), &keyA, "product", margin);
        window.settle();

        // Closing starts the fade-out, and the second overlay is shown before that can finish. The
        // fade's end must neither hide the new overlay nor leave it dimmed.
        window.provider.showInSlot (nullptr, &keyA, "product", margin);
        window.provider.showInSlot (new Panel (secondDeleted), &keyA, "product", margin);
        window.settle();

        EXPECT_TRUE (firstDeleted);
        EXPECT_FALSE (secondDeleted);
        EXPECT_TRUE (window.provider.getBackdrop().isVisible());
        EXPECT_EQ (window.provider.getBackdrop().getAlpha(), 1.0f);
    }

    /** Fills itself with one colour. */
    struct OpaquePanel : Panel
    {
        using Panel::Panel;
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::blue); }
    };

    TEST (LayoutSlots, anOpaqueOverlayHidesTheSlotAndTheVeilDimsItAround)
    {
        bool deleted = false; // outlives the store, which deletes its overlay
        LayoutStore store;
        Window window (store);
        window.button.setColour (juce::TextButton::buttonColourId, juce::Colours::white);
        auto* panel = new OpaquePanel (deleted);
        panel->setOpaque (true);
        window.provider.showInSlot (panel, &keyA, "product", margin);
        window.settle();

        // In owner coordinates the overlay spans (20, 30) to (300, 210). So (160, 120) lies inside
        // it, and (15, 120), at x = 5 in the slot, lies in the margin.
        const auto picture = window.owner.createComponentSnapshot (window.owner.getLocalBounds());
        // Inside the overlay nothing of the slot's white button shows through.
        EXPECT_EQ (picture.getPixelAt (160, 120), juce::Colours::blue);
        // In the margin the veil dims the button to a tenth.
        const auto margin = picture.getPixelAt (15, 120);
        EXPECT_LT (margin.getBrightness(), 0.4f) << margin.toDisplayString (true);
        // The lower bound means some of the white button must still show through the veil rather
        // than being covered by the dark colour.
        EXPECT_GT (margin.getBrightness(), TarnyLook::darkColour.getBrightness()) << margin.toDisplayString (true);
    }

    struct BackdropLayoutCase
    {
        const char* name;
        int inset;
        juce::Rectangle<int> overlaySize;
        juce::Rectangle<int> expected;   // in the backdrop, which is 300 × 200
    };

    std::ostream& operator<< (std::ostream& os, const BackdropLayoutCase& c) { return os << c.name; }

    struct BackdropLayout : ::testing::TestWithParam<BackdropLayoutCase> {};

    // The bounds are read right after the call without settling, so the layout must happen inside
    // showInSlot itself.
    TEST_P (BackdropLayout, insetsCentresOrFillsTheOverlay)
    {
        const auto& c = GetParam();
        bool deleted = false; // outlives the store, which deletes its overlay
        LayoutStore store;
        Window window (store);
        auto* panel = new Panel (deleted);
        panel->setBounds (c.overlaySize);
        window.provider.showInSlot (panel, &keyA, "product", juce::BorderSize<int> (c.inset));
        EXPECT_EQ (panel->getBounds(), c.expected);
    }

    // In centredAtOwnSize a 50 × 40 panel in the 300 × 200 backdrop goes to ((300 − 50) / 2, (200
    // − 40) / 2) = (125, 80). With an inset of 10 the same panel fills the inset area instead, and
    // an empty one fills the whole backdrop.
    INSTANTIATE_TEST_SUITE_P (LayoutSlots, BackdropLayout, ::testing::Values (
        BackdropLayoutCase { "inset",        10, { 0, 0, 50, 40 }, { 10, 10, 280, 180 } },
        BackdropLayoutCase { "centredAtOwnSize", 0, { 0, 0, 50, 40 }, { 125, 80, 50, 40 } },
        BackdropLayoutCase { "fillsWithoutSize", 0, {},             { 0, 0, 300, 200 } }),
        [] (const auto& info) { return std::string (info.param.name); });
}
