#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

class LayoutStore;
class OverLayComponent;

/** The named layout slots of a window and the dimming backdrop under its overlay. The
    overlay itself lives in the frame's LayoutStore, so it outlives the window and is shown
    again by the next one (LayoutStore::restoreInto). Message thread only. */
class LayoutSlotProvider : public juce::ComponentListener
{
public:
    /** The backdrop: covers a slot (or the whole window) while an overlay shows and takes
        the clicks meant for what lies under it. */
    class ModalBackdrop : public juce::Component,
                          public juce::ComponentListener
    {
    public:
        explicit ModalBackdrop (LayoutSlotProvider& provider);
        ~ModalBackdrop() override;

        void paint (juce::Graphics&) override;
        /** Centres an overlay that has a size of its own, else lets it fill the backdrop. */
        void resized() override;
        /** The overlay is being deleted: the store forgets it and the backdrop hides. */
        void componentBeingDeleted (juce::Component&) override;

        static constexpr float shownAlpha = 0.9f;

    private:
        LayoutSlotProvider& provider;
    };

    /** A provider for `owner` (the editor) that keeps its overlay in `store`. */
    LayoutSlotProvider (LayoutStore* store, juce::Component& owner);
    ~LayoutSlotProvider() override;

    /** Registers (or replaces) the component of a slot. */
    void addSlot (juce::Component& component, const juce::String& slotName);

    /** True when the slot exists and its component still exists. */
    bool hasSlot (const juce::String& slotName) const;

    /** Tells the panel about this provider and adds it to the parent of the slot's
        component at the slot's bounds; nothing for a missing slot. */
    void placeInSlot (OverLayComponent& component, const juce::String& slotName);

    /** Shows the overlay in the backdrop: the backdrop takes `area` when it is at least
        1 × 1 (else keeps its bounds), comes to the front and shows at alpha 0.9. The
        overlay stays owned by the store. */
    void showOverlay (juce::Component& overlay, juce::Rectangle<int> area);

    ModalBackdrop& getBackdrop() noexcept { return backdrop; }
    LayoutStore* getStore() const;

    /** The nearest provider among the component and its parents, or null. */
    static LayoutSlotProvider* findLayoutSlotProvider (juce::Component* component);

    void componentMovedOrResized (juce::Component&, bool, bool) override;

private:
    juce::Component& owner;
    juce::WeakReference<LayoutStore> store;
    std::map<juce::String, juce::Component::SafePointer<juce::Component>> slots;
    ModalBackdrop backdrop;

    JUCE_DECLARE_WEAK_REFERENCEABLE (LayoutSlotProvider)
    JUCE_DECLARE_NON_COPYABLE (LayoutSlotProvider)
};
