/*
 * Tests LayoutStore together with LayoutSlotProvider. The store owns at most one overlay and keeps
 * registered slot components, and restoreInto puts them into a window's provider. The overlay
 * shows centred on the provider's backdrop, and panels take the bounds of the slot whose name they
 * were registered under. Window builds the one-slot window the tests restore into, and Panel sets
 * a flag when it is deleted.
 */
#include "../MessagePump.h"

#include "frame/LayoutStore.h"
#include "toolkit/LayoutSlotProvider.h"
#include "toolkit/OverLayComponent.h"

#include <gtest/gtest.h>

namespace
{
    /** Tells when it is deleted. */
    struct Panel : OverLayComponent
    {
        // With no flag given, deletion is not reported; a given flag must outlive the panel, since
        // the destructor writes through it.
        explicit Panel (bool* deletedFlag = nullptr) : deleted (deletedFlag) {}
        ~Panel() override
        {
            if (deleted != nullptr)
                *deleted = true;
        }
        bool* deleted;
    };

    /** A window with one slot "product" at (10, 20, 300, 200). */
    struct Window
    {
        // The provider is made from the store and the owner, which already exists here because
        // members are built in declaration order.
        explicit Window (LayoutStore& store) : provider (&store, owner)
        {
            owner.setSize (400, 300);
            owner.addAndMakeVisible (slot);
            slot.setBounds (10, 20, 300, 200);
            provider.addSlot (slot, "product");
        }

        // owner and slot are declared before provider, so they are built before it and destroyed
        // after it.
        juce::Component owner, slot;
        LayoutSlotProvider provider;
    };

    TEST (LayoutStore, holdingAnotherOverlayDeletesThePreviousOne)
    {
        LayoutStore store;
        bool firstGone = false, secondGone = false;
        auto* first = new Panel (&firstGone);
        store.setOverlay (first);
        // Handing over the overlay the store already holds must not delete it.
        store.setOverlay (first);
        EXPECT_FALSE (firstGone);

        store.setOverlay (new Panel (&secondGone));
        EXPECT_TRUE (firstGone);
        // Clearing the overlay deletes the one held and leaves getOverlay() null.
        store.setOverlay (nullptr);
        EXPECT_TRUE (secondGone);
        EXPECT_EQ (store.getOverlay(), nullptr);
    }

    TEST (LayoutStore, restoringWithoutAnOverlayChangesNothingInTheWindow)
    {
        LayoutStore store;
        Window window (store);
        const int children = window.owner.getNumChildComponents();

        store.restoreInto (window.provider);
        EXPECT_FALSE (window.provider.getBackdrop().isVisible());
        EXPECT_EQ (window.provider.getBackdrop().getNumChildComponents(), 0);
        EXPECT_EQ (window.owner.getNumChildComponents(), children);
    }

    TEST (LayoutStore, theOverlayOutlivesItsWindowAndShowsInTheNextOne)
    {
        bool gone = false;   // the store's overlay writes it when the store deletes it
        LayoutStore store;
        auto* panel = new Panel (&gone);
        panel->setSize (100, 50);
        store.setOverlay (panel);
        // Naming a slot makes the backdrop cover that slot instead of the whole owner, hence the
        // slot's bounds expected below.
        store.overlaySlot = "product";
        store.overlayOwner = &store;

        {
            Window window (store);
            store.restoreInto (window.provider);
            auto& backdrop = window.provider.getBackdrop();
            EXPECT_TRUE (backdrop.isVisible());
            // The backdrop fades in, so messages are pumped until its alpha reaches shownAlpha.
            EXPECT_TRUE (MessagePump::runUntil ([&] { return backdrop.getAlpha() == LayoutSlotProvider::ModalBackdrop::shownAlpha; }));
            EXPECT_EQ (panel->getParentComponent(), &backdrop);
            EXPECT_EQ (backdrop.getBounds(), juce::Rectangle<int> (10, 20, 300, 200));
            // Centred in the 300 x 200 backdrop: x = (300 - 100) / 2 = 100, y = (200 - 50) / 2 =
            // 75.
            EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (100, 75, 100, 50));   // centred
        }
        // The window's end takes the panel off its backdrop but does not delete it; the store
        // still owns it.
        EXPECT_FALSE (gone);
        EXPECT_EQ (panel->getParentComponent(), nullptr);

        Window next (store);
        store.restoreInto (next.provider);
        EXPECT_EQ (panel->getParentComponent(), &next.provider.getBackdrop());
        EXPECT_TRUE (next.provider.getBackdrop().isVisible());
    }

    TEST (LayoutStore, anOverlayDeletedElsewhereIsForgottenAndTheBackdropHides)
    {
        LayoutStore store;
        Window window (store);
        auto* panel = new Panel();
        store.setOverlay (panel);
        store.restoreInto (window.provider);
        ASSERT_TRUE (window.provider.getBackdrop().isVisible());

        // The panel was deleted without going through the store, yet the store reports no overlay
        // and the backdrop hides.
        delete panel;
        EXPECT_EQ (store.getOverlay(), nullptr);
        EXPECT_FALSE (window.provider.getBackdrop().isVisible());
    }

    TEST (LayoutStore, registeredPanelsArePlacedInSlotsTheWindowHas)
    {
        LayoutStore store;
        Window window (store);
        Panel inSlot, elsewhere;
        store.setSlotComponent ("product", &inSlot);
        store.setSlotComponent ("sidebar", &elsewhere);

        store.restoreInto (window.provider);
        // A placed panel becomes a child of the owner, beside the slot component, taking the
        // slot's bounds rather than becoming the slot's child.
        EXPECT_EQ (inSlot.getParentComponent(), &window.owner);
        EXPECT_EQ (inSlot.getBounds(), window.slot.getBounds());
        EXPECT_EQ (inSlot.getProvider(), &window.provider);
        // "sidebar" has no slot in this window, so its panel stays unparented and gets no
        // provider.
        EXPECT_EQ (elsewhere.getParentComponent(), nullptr);
        EXPECT_EQ (elsewhere.getProvider(), nullptr);
    }

    TEST (LayoutStore, aRegisteredComponentThatIsNoPanelIsLeftWhereItIs)
    {
        LayoutStore store;
        Window window (store);
        juce::Component plain;
        store.setSlotComponent ("product", &plain);

        store.restoreInto (window.provider);
        // Only OverLayComponents are placed; a plain component registered under a slot stays
        // unparented.
        EXPECT_EQ (plain.getParentComponent(), nullptr);
    }

    TEST (LayoutStore, findsOnlyLivePanels)
    {
        LayoutStore store;
        auto panel = std::make_unique<Panel>();
        store.setSlotComponent ("product", panel.get());
        EXPECT_EQ (store.findOverlayComponent ("product"), panel.get());
        EXPECT_EQ (store.findOverlayComponent ("other"), nullptr);

        panel.reset();
        // Once the panel is destroyed, the lookup returns null rather than the stale pointer.
        EXPECT_EQ (store.findOverlayComponent ("product"), nullptr);
    }

    TEST (LayoutSlots, aSlotWhoseComponentIsGoneIsNoSlot)
    {
        LayoutStore store;
        juce::Component owner;
        LayoutSlotProvider provider (&store, owner);
        {
            juce::Component slot;
            owner.addAndMakeVisible (slot);
            provider.addSlot (slot, "product");
            EXPECT_TRUE (provider.hasSlot ("product"));
        }
        // The slot component went out of scope, so the name no longer counts as a slot.
        EXPECT_FALSE (provider.hasSlot ("product"));
        EXPECT_FALSE (provider.hasSlot ("never"));

        Panel panel;
        // Placing into a slot whose component is gone leaves the panel unparented.
        provider.placeInSlot (panel, "product");
        EXPECT_EQ (panel.getParentComponent(), nullptr);
    }

    TEST (LayoutSlots, theBackdropFollowsTheOwnerUntilAnOverlayCoversASlot)
    {
        LayoutStore store;
        Window window (store);
        auto& backdrop = window.provider.getBackdrop();
        window.owner.setSize (500, 350);
        EXPECT_EQ (backdrop.getBounds(), juce::Rectangle<int> (0, 0, 500, 350));

        // Only the slot name is set here, with no overlay; from then on the backdrop follows the
        // slot's bounds, not the owner's.
        store.overlaySlot = "product";
        window.slot.setBounds (5, 5, 100, 100);
        EXPECT_EQ (backdrop.getBounds(), juce::Rectangle<int> (5, 5, 100, 100));
    }
}
