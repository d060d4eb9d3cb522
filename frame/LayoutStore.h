#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>

class LayoutSlotProvider;
class OverLayComponent;

/** What the editor's layout slots must find again when the editor is closed and opened
    anew: the overlay now shown (owned here), who opened it, over which slot and where.
    The frame is one; the editor's LayoutSlotProvider reads and writes the fields. */
class LayoutStore
{
public:
    LayoutStore();
    ~LayoutStore();

    /** Holds the overlay (or none) and deletes the one held before, unless it is the same. */
    void setOverlay (juce::Component* newOverlay);
    juce::Component* getOverlay() const noexcept { return overlay.get(); }

    /** Forgets the overlay without deleting it (it is being deleted by someone else). */
    void releaseOverlay() noexcept { (void) overlay.release(); }

    /** Registers a panel to be placed in the named slot of every new provider. */
    void setSlotComponent (const juce::String& slotName, OverLayComponent* component);

    /** The panel registered for the slot when it is still alive, else null. */
    OverLayComponent* findOverlayComponent (const juce::String& slotName) const;

    /** Places every live registered panel whose slot the provider has, then shows the held
        overlay (at its present bounds) in the provider. */
    void restoreInto (LayoutSlotProvider& provider);

    /** Lets the held overlay report its deletion to the provider's backdrop (only while a
        key is set). */
    void addProviderListener (LayoutSlotProvider& provider);
    void removeProviderListener (LayoutSlotProvider& provider);

    const void* overlayOwner = nullptr;         // key of whoever opened the overlay; null for none
    juce::String overlaySlot;                   // the slot the overlay covers
    juce::Rectangle<int> overlayBounds;         // where the overlay is shown, in the editor
    juce::BorderSize<int> overlayInsets;        // the overlay's margin inside its slot

private:
    std::unique_ptr<juce::Component> overlay;
    std::map<juce::String, juce::Component::SafePointer<juce::Component>> slotComponents;

    JUCE_DECLARE_WEAK_REFERENCEABLE (LayoutStore)
    JUCE_DECLARE_NON_COPYABLE (LayoutStore)
};
