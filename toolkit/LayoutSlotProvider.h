#pragma once

#include "frame/LayoutStore.h"

#include <juce_gui_basics/juce_gui_basics.h>

class OverLayComponent;

/** The named layout slots of a window and the dimming backdrop under its overlay. Any view
    inside the window can lay a panel over a slot (showInSlot); the backdrop under it darkens
    the slot and takes the clicks meant for what lies beneath. The overlay itself, its key,
    slot and insets live in the frame's LayoutStore, so they outlive the window and the next
    one shows them again (restoreLayout). Message thread only. */
class LayoutSlotProvider : public juce::ComponentListener,
                           public LayoutStore::Provider
{
public:
    /** The backdrop: a hidden child of the window until an overlay shows; then it covers
        the overlay's slot (or the whole window) with a dark veil of opacity veilAlpha,
        fades in and holds the overlay. The fade ends at full opacity, so that an opaque
        overlay hides what lies beneath it. Closing fades it to 0, after which it hides
        itself. */
    class ModalBackdrop : public juce::Component,
                          public juce::ChangeListener,
                          public juce::ComponentListener
    {
    public:
        explicit ModalBackdrop (LayoutSlotProvider& provider);
        ~ModalBackdrop() override;

        void paint (juce::Graphics&) override;
        /** Insets the overlay by the store's insets; without insets centres an overlay
            that has a size of its own, else lets it fill the backdrop. */
        void resized() override;
        /** From the animator: a backdrop faded out to alpha 0 hides itself. */
        void changeListenerCallback (juce::ChangeBroadcaster*) override;
        /** The overlay is being deleted by someone else: the store forgets it and the
            backdrop hides. */
        void componentBeingDeleted (juce::Component&) override;

        /** Starts fading out; the backdrop hides once the animator is done. */
        void fadeOut();
        /** Starts fading in (a backdrop fading out is taken back). */
        void fadeIn();
        /** True while shown and not fading out. */
        bool isShowing() const noexcept { return isVisible() && ! fadingOut; }

        /** The backdrop's own opacity once faded in. */
        static constexpr float shownAlpha = 1.0f;
        /** The opacity of the veil it paints over the slot. */
        static constexpr float veilAlpha = 0.9f;

    private:
        juce::ComponentAnimator& animator();
        /** Hidden at once, no fade under way, no longer listening to the animator. */
        void hide();

        LayoutSlotProvider& provider;
        bool fadingOut = false;
        bool listeningToAnimator = false;
    };

    /** A provider for `owner` (the editor) that keeps its overlay in `store`. */
    LayoutSlotProvider (LayoutStore* store, juce::Component& owner);
    ~LayoutSlotProvider() override;

    /** Registers (or replaces) the component of a slot and lays the backdrop out. */
    void addSlot (juce::Component& component, const juce::String& slotName);

    /** True when the slot exists and its component still exists. */
    bool hasSlot (const juce::String& slotName) const override;

    /** Shows `overlay` over the slot, keyed by `key`, inset by `insets`; or closes the
        overlay shown: a null overlay always closes, and so does the key of the overlay
        shown now (a toggle). Another key replaces the shown overlay by the new one. A slot
        that does not exist (or whose component is gone) changes nothing.

        Returns true when the caller no longer owns `overlay` (the store took it, or it was
        the store's own and closing deleted it); false when the caller still owns it. */
    bool showInSlot (juce::Component* overlay, const void* key, const juce::String& slotName,
                     juce::BorderSize<int> insets);

    /** The key of the overlay shown now; null when none. */
    const void* getOverlayKey() const;

    /** Shows the store's kept overlay again (a re-opened window calls this). */
    void restoreLayout();

    /** Tells the panel (an OverLayComponent; anything else is left alone) about this
        provider and adds it to the parent of the slot's component at the slot's bounds;
        nothing for a missing slot. */
    void placeInSlot (juce::Component& panel, const juce::String& slotName) override;

    /** Puts the overlay into the backdrop: the backdrop takes `area` when it is at least
        1 × 1 (else keeps its bounds) and fades in unless it shows already. The overlay
        stays owned by the store. */
    void showOverlay (juce::Component& overlay, juce::Rectangle<int> area) override;

    ModalBackdrop& getBackdrop() noexcept { return backdrop; }
    juce::ComponentListener& getOverlayListener() override { return backdrop; }
    LayoutStore* getStore() const;

    /** The nearest provider among the component and its parents, or null. */
    static LayoutSlotProvider* findLayoutSlotProvider (juce::Component* component);

    /** The backdrop covers the owner, or the slot the store's overlay is shown over. */
    void componentMovedOrResized (juce::Component&, bool, bool) override;
    void componentBeingDeleted (juce::Component&) override {}

private:
    juce::Component* findSlot (const juce::String& slotName) const;

    juce::Component& owner;
    juce::StringArray slotNames;   // every name ever registered, each once
    juce::HashMap<juce::String, juce::Component::SafePointer<juce::Component>> slots { 101 };
    juce::WeakReference<LayoutStore> store;
    ModalBackdrop backdrop;

    JUCE_DECLARE_WEAK_REFERENCEABLE (LayoutSlotProvider)
    JUCE_DECLARE_NON_COPYABLE (LayoutSlotProvider)
};
